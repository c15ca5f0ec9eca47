/*
 * Simulates the NetWeaver RFC library's logon, close and cancel calls under one mutex. Each call
 * checks its arguments, works on the handle registry and the landscape, fills the caller's error
 * info and writes one journal line. A logon finds its system in one of two ways: from a
 * destination in sapnwrfc.ini under iniFolder_, or from a host and system number. It then waits at
 * the system's logon step and checks the credentials. WaitAtStep lets go of the lock while it
 * waits, so other threads' calls go on, and RfcCancel can end a cancellable wait. callsWaiting_
 * counts these waits, and CheckAllReleasedAtUnload refuses to check while any is pending.
 */
#include "rfcsim/netweaver_simulator.h"

#include "rfcsim/cancellable_wait.h"
#include "rfcsim/interface_checks.h"
#include "rfcsim/logon.h"
#include "rfcsim/netweaver_journal.h"
#include "rfcsim/text.h"
#include "rfcsim/trace_file.h"

namespace trevalunda::rfcsim {
namespace {

using Guard = std::lock_guard<std::mutex>;

// The system number of the logon parameters, two digits by the interface checks.
std::int64_t SystemNumberOf(const LogonParameters& logon) {
    // A missing or unparsable sysnr becomes -1, so ResolveByHost always gets a number. "01" gives
    // 1, as the failure message "system number 1" in the tests shows.
    return ParseNumber(logon.Value("sysnr")).value_or(-1);
}

}  // namespace

// iniFolder_ starts as the working folder itself. Initialising it from folder_ works because
// folder_ is declared first and so is built first.
NetWeaverSimulator::NetWeaverSimulator(std::filesystem::path folder)
    : folder_(std::move(folder)), iniFolder_(folder_), journal_(folder_), landscape_(folder_) {}

NwRfcReturnCode NetWeaverSimulator::RfcSetIniPath(const char16_t* folder,
                                                  NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcSetIniPath: error info");
    const std::string text = CheckedText(folder, "RfcSetIniPath: folder");
    // The path is taken relative to the simulator's folder. "." keeps the folder itself and "ini"
    // gives its subfolder ini. An absolute path replaces folder_, by std::filesystem's operator/
    // rules.
    iniFolder_ = folder_ / std::filesystem::path(std::u16string(folder));
    FillSuccess(*errorInfo);
    journal_.Write(SetIniPathLine(text));
    return kNwRfcOk;
}

NwRfcConnectionHandle NetWeaverSimulator::RfcOpenConnection(
    const NwRfcConnectionParameter* parameters, unsigned count, NwRfcErrorInfo* errorInfo) {
    // A unique_lock rather than a guard, because Logon may unlock and relock it while it waits.
    Lock lock(lock_);
    RequireAddress(errorInfo, "RfcOpenConnection: error info");
    const LogonParameters logon = CheckedLogonParameters(parameters, count);
    const LogonOutcome outcome = Logon(lock, logon);
    // On failure outcome.connection is 0, and the tests expect a null handle back.
    if (outcome.failure) {
        FillErrorInfo(*errorInfo, *outcome.failure);
    } else {
        FillSuccess(*errorInfo);
    }
    // The line carries the error code and the count of open connections after the call. For
    // example: "-> 1 open=1" on success, or "-> 0 code=1 open=0" for an unreached partner.
    journal_.Write(
        OpenConnectionLine(logon, outcome.connection, errorInfo->code, handles_.OpenConnections()));
    return HandleOf<NwRfcConnectionHandle>(outcome.connection);
}

NwRfcReturnCode NetWeaverSimulator::RfcCloseConnection(NwRfcConnectionHandle connection,
                                                       NwRfcErrorInfo* errorInfo) {
    Lock lock(lock_);
    RequireAddress(errorInfo, "RfcCloseConnection: error info");
    HandleEntry& entry = handles_.Checked(connection, HandleKind::Connection, "RfcCloseConnection");
    // A close that hangs marks its connection busy as "RfcCloseConnection", but passes false.
    // RfcCancel therefore finds no wait to end and only releases the connection.
    WaitAtStep(lock, CloseWait(System(entry.system).faults), {&entry, "RfcCloseConnection", false});
    // An RfcCancel during a hanging close has closed the connection already.
    handles_.Release(entry);
    FillSuccess(*errorInfo);
    journal_.Write(CloseConnectionLine(NumberOf(connection), kNwRfcOk, handles_.OpenConnections()));
    return kNwRfcOk;
}

NwRfcReturnCode NetWeaverSimulator::RfcCancel(NwRfcConnectionHandle connection,
                                              NwRfcErrorInfo* errorInfo) {
    // RfcCancel never waits itself, so a guard is enough. It gets the lock because the call it
    // cancels let the lock go in WaitAtStep.
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcCancel: error info");
    // Unlike Checked, this accepts a connection that another thread's call is still using.
    HandleEntry& entry = handles_.CheckedWhileBusy(connection, HandleKind::Connection, "RfcCancel");
    if (CancelWait(System(entry.system).faults).crash) {
        CrashAtStep(journal_, kCrashAtCancel);
    }
    // Taken before the release, so the journal tells whether a call was under way at the cancel.
    const bool idle = entry.callUnderWay.empty();
    // Only a wait registered as cancellable ends early. The waiting thread then relocks and clears
    // these fields.
    if (entry.cancellableWait != nullptr) {
        entry.cancellableWait->Cancel();
    }
    // As SAP's library does, the cancel closes the connection: the caller must not use it again.
    entry.cancelled = true;
    handles_.Release(entry);
    FillSuccess(*errorInfo);
    journal_.Write(CancelLine(NumberOf(connection), handles_.OpenConnections(), idle));
    return kNwRfcOk;
}

void NetWeaverSimulator::CheckAllReleased(std::string_view occasion) {
    if (!handles_.AllReleased()) {
        InterfaceMismatch(std::string(occasion) + ": " + handles_.FirstUnreleased().value_or(""));
    }
}

bool NetWeaverSimulator::CheckAllReleasedAtUnload() {
    // try_to_lock: if another thread holds the lock or waits at a step, it returns false at once
    // instead of blocking the unload.
    const Lock lock(lock_, std::try_to_lock);
    if (!lock.owns_lock() || callsWaiting_ > 0) {
        return false;
    }
    CheckAllReleased("unloading the library");
    return true;
}

std::size_t NetWeaverSimulator::CallsWaiting() {
    const Guard guard(lock_);
    return callsWaiting_;
}

const SapSystem& NetWeaverSimulator::System(std::size_t index) const {
    return landscape_.System(index);
}

NetWeaverSimulator::LogonOutcome NetWeaverSimulator::Logon(Lock& lock,
                                                           const LogonParameters& logon) {
    const Landscape* landscape = landscape_.Get();
    // No landscape read from the folder gives a communication failure. The tests show this as code
    // 1, group 4, message "no landscape".
    if (landscape == nullptr) {
        TraceFailure(folder_, nullptr, "no landscape");
        return {0, SystemFailure(nullptr, kNwRfcCommunicationFailure, "no landscape")};
    }
    if (!logon.Has("dest") && !logon.Has("ashost")) {
        // A logon that names no server is refused by the library, not by the network.
        constexpr std::string_view kNoServer = "no application server given (ashost or dest)";
        TraceFailure(folder_, nullptr, kNoServer);
        return {0, SystemFailure(nullptr, kNwRfcInvalidParameter, std::string(kNoServer))};
    }
    // A dest takes precedence over ashost when both are given.
    const Resolution resolution =
        logon.Has("dest") ? ResolveNetWeaverDestination(*landscape, iniFolder_, logon.Value("dest"))
                          : ResolveByHost(*landscape, logon.Value("ashost"), SystemNumberOf(logon));
    if (!resolution.system) {
        TraceFailure(folder_, nullptr, resolution.failure);
        // A problem in sapnwrfc.ini, such as "destination C12 not in sapnwrfc.ini", gives an
        // invalid parameter (20). An unreached host gives a communication failure (1).
        const NwRfcReturnCode code =
            resolution.inDestinationFile ? kNwRfcInvalidParameter : kNwRfcCommunicationFailure;
        return {0, SystemFailure(nullptr, code, resolution.failure)};
    }
    const SapSystem& system = System(*resolution.system);
    // No connection exists yet, so the logon wait marks nothing busy and cannot be cancelled. The
    // credentials are checked only after it, so a hanging logon hangs even with a wrong password.
    WaitAtStep(lock, LogonWait(system.faults), {});
    const std::string refusal = CredentialFailure(system, logon.Value("client"),
                                                  logon.Value("user"), logon.Value("passwd"));
    if (!refusal.empty()) {
        TraceFailure(folder_, &system, refusal);
        return {0, SystemFailure(&system, kNwRfcLogonFailure, refusal)};
    }
    // A handle is added only once every check has passed, so a failed logon leaves the open count
    // unchanged.
    return {handles_.Add({.kind = HandleKind::Connection, .system = *resolution.system}),
            std::nullopt};
}

void NetWeaverSimulator::WaitAtStep(Lock& lock, const StepWait& wait, CallOnConnection call) {
    if (wait.hang) {
        // The hang line comes before any waiting, so the journal shows the hang even when the
        // process later crashes or is cancelled.
        journal_.Write(HangLine(wait.step, wait.hang->count()));
    }
    // When nothing is due the lock stays held throughout. A crash fault still applies at once.
    if (!wait.Due()) {
        if (wait.crash) {
            CrashAtStep(journal_, wait.step);
        }
        return;
    }
    // pause lives on this stack. The entry's pointer to it is cleared below before the method
    // returns.
    CancellableWait pause;
    if (call.connection != nullptr) {
        call.connection->callUnderWay = call.operation;
        call.connection->cancellableWait = call.cancellable ? &pause : nullptr;
    }
    // Counted while the lock is held, so CallsWaiting and the unload check see a consistent
    // number.
    ++callsWaiting_;
    lock.unlock();
    pause.For(wait.Total());
    // Relocked before the entry and the counter are touched again.
    lock.lock();
    --callsWaiting_;
    if (call.connection != nullptr) {
        call.connection->callUnderWay = {};
        call.connection->cancellableWait = nullptr;
    }
    if (wait.crash) {
        CrashAtStep(journal_, wait.step);
    }
}

void NetWeaverSimulator::Fail(const SapSystem* system, const NetWeaverFailure& failure,
                              NwRfcErrorInfo& info) {
    // The trace gets the reason before the error info is filled.
    TraceFailure(folder_, system, failure.reason);
    FillErrorInfo(info, failure);
}

}  // namespace trevalunda::rfcsim
