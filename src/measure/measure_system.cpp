/*
 * Serves one system in three remote steps: logon, identity, then the lock-waiter count. InStep
 * names each step on the tracker while it runs. A Fatal result ends the whole run, while a
 * SystemMeasurement records how this system ended so that the caller can go on. The identity step
 * can mark the measurement NotOracle, and the lock step is then skipped. CallFailureText and
 * CallFailureNumber turn a non-answered call ending into the sensor's message and its number.
 */
#include "measure/measure_system.h"

#include "measure/rfc_step.h"
#include "rfc/rfc_client.h"

namespace trevalunda {

namespace {

// Runs one remote step of the library with the tracker naming it meanwhile.
template <typename Step>
auto InStep(RfcStepTracker& steps, const LogonData& system, std::string_view name, Step step) {
    // Enter and Leave bracket the call so that the deadline thread sees the step while the call
    // runs, and not after it.
    steps.Enter(system.destination, name);
    auto outcome = step();
    steps.Leave();
    return outcome;
}

// The identity check of the reached system: it must answer and run on Oracle.
Status CheckIdentity(RfcClient& client, const LogonData& system, RfcStepTracker& steps,
                     SystemMeasurement& measurement) {
    Result<IdentityOutcome> identity =
        InStep(steps, system, kSystemInfoStep, [&] { return client.AskIdentity(); });
    // A library error is returned unchanged as fatal.
    if (!identity.ok()) {
        return identity.fatal();
    }
    // An identity call that was not answered is fatal. Its message gets whatever the client has
    // found about the failure appended.
    if (identity.value().ending != CallEnding::Answered) {
        return Fatal{CallFailureText(identity.value().ending, identity.value().exception) +
                     client.FailureFinding()};
    }
    // The host is recorded before the Oracle check, so a NotOracle measurement still carries it.
    measurement.reportedHost = identity.value().hostName;
    if (!RunsOnOracle(identity.value().databaseSystem)) {
        measurement.ending = SystemEnding::NotOracle;
        measurement.databaseSystem = identity.value().databaseSystem;
    }
    return std::nullopt;
}

}  // namespace

Result<SystemMeasurement> MeasureSystem(RfcClient& client, const LogonData& system,
                                        RfcStepTracker& steps, bool readLines) {
    SystemMeasurement measurement;
    Result<LogonOutcome> logon =
        InStep(steps, system, kLogonStep, [&] { return client.LogOn(system); });
    if (!logon.ok()) {
        return logon.fatal();
    }
    // If the logon did not open a connection, the ending stays LogonFailed unless the refusal is
    // set, in which case it becomes LogonRefused.
    if (!logon.value().opened) {
        measurement.failureText = logon.value().reason;
        if (logon.value().refusal != LogonRefusal::None) {
            measurement.ending = SystemEnding::LogonRefused;
        }
        return measurement;
    }
    if (Status failed = CheckIdentity(client, system, steps, measurement)) {
        return *failed;
    }
    // A system on another database gets no lock-waiter call.
    if (measurement.ending == SystemEnding::NotOracle) {
        return measurement;
    }
    LockSummary lines;
    // Without readLines the client is passed nullptr and no sink, so no figures are gathered.
    Result<LockWaitersOutcome> locks = InStep(steps, system, kLockWaitersStep, [&] {
        return client.CountLockWaiters(readLines ? &lines : nullptr);
    });
    if (!locks.ok()) {
        return locks.fatal();
    }
    // A failed lock-waiter call is not fatal. It ends only this system, with the message and its
    // number.
    if (locks.value().ending != CallEnding::Answered) {
        measurement.ending = SystemEnding::LockWaitersFailed;
        measurement.failureText = CallFailureText(locks.value().ending, locks.value().exception);
        measurement.failureNumber = CallFailureNumber(locks.value().ending);
        return measurement;
    }
    measurement.ending = SystemEnding::Measured;
    measurement.count = locks.value().count;
    // Figures are read only after the call was answered, and only when lines were asked for.
    if (readLines) {
        measurement.figures = lines.Figures();
    }
    return measurement;
}

// The match is case-sensitive: "ORACLE" and "ORA" pass, while "ora" and "OR" fail.
bool RunsOnOracle(std::string_view databaseSystem) {
    return databaseSystem.starts_with("ORA");
}

Fatal DatabaseMismatch() {
    return Fatal::Numbered(1018, "DataBase mismatch !");
}

std::string CallFailureText(CallEnding ending, std::string_view exception) {
    switch (ending) {
        case CallEnding::Exception:
            return "Error 1012: Exception.: " + std::string(exception);
        case CallEnding::SystemException:
            return "Error 1013: Sys-Exception raised !";
        case CallEnding::CommunicationFailure:
            return "Error 1014: RFC-Failure raised !";
        // An Answered ending, which callers do not normally pass, falls through to the 1015
        // message just as OtherFailure does.
        case CallEnding::Answered:
        case CallEnding::OtherFailure:
            break;
    }
    return "Error 1015: Other Failure raised !";
}

// Follows the same switch as CallFailureText, so each message text begins with this number.
int CallFailureNumber(CallEnding ending) {
    switch (ending) {
        case CallEnding::Exception:
            return 1012;
        case CallEnding::SystemException:
            return 1013;
        case CallEnding::CommunicationFailure:
            return 1014;
        case CallEnding::Answered:
        case CallEnding::OtherFailure:
            break;
    }
    return 1015;
}

}  // namespace trevalunda
