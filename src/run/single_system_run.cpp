/*
 * Measures the one system of the run from start to answer. It reads the located profile, putting
 * PRTG's user and password in when the settings take credentials from there, then starts the RFC
 * client and checks the logon values. It then measures the lock waiters, closes the connection,
 * and turns the measurement's ending into either a lock count or the fatal result that ends the
 * run. The observer hears of the profile read, success or fault, before any failure returns, and
 * hears of the system starting at index 0. Console progress lines appear only with VerboseConsole,
 * and the result document is written only on success.
 */
#include "run/single_system_run.h"

#include "config/system_profile.h"
#include "measure/lock_summary.h"
#include "measure/measure_system.h"
#include "output/console_lines.h"
#include "platform/file_system.h"
#include "rfc/trace_scan.h"
#include "run/lock_channels.h"
#include "run/run_observer.h"
#include "run/run_steps.h"

namespace trevalunda {
namespace {

void PrintProgress(RunServices& services, const std::string& line) {
    services.out.Write(line + "\n");
}

// The lines that show a person who started the sensor by hand what it is about to do.
void PrintStartLines(RunRecords& records, RunServices& services, const SystemProfile& profile) {
    const RunContext& run = records.context;
    PrintProgress(services, run.startLine);
    // The line ends in State=Processing; the multi-system state line ends in Processed or Rfc
    // Failure instead.
    PrintProgress(services, SystemLine(services.timeOfDay(),
                                       {records.location.ProfileName, profile.Hostname,
                                        profile.Destination, profile.Sysnr, profile.Client}) +
                                " State=Processing");
    PrintProgress(services,
                  SingleExecutingLine(services.timeOfDay(),
                                      SingleRunParameterText(run.ParameterString.Text())));
}

// The lock count of the measured system, or the failure that ends the run.
Result<std::uint32_t> CountOf(RunRecords& records, const SystemProfile& profile,
                              const SystemMeasurement& measured) {
    // Every ending except Measured becomes a fatal result, so only a measured system yields its
    // count.
    switch (measured.ending) {
        case SystemEnding::LogonFailed: {
            // With Destination "ABC" and failure text "timeout" this gives "RFC-Open for ABC
            // failed ! - timeout". An empty failure text leaves "RFC-Open for ABC failed !".
            std::string text = "RFC-Open for " + profile.Destination + " failed !";
            if (!measured.failureText.empty()) {
                text += " - " + measured.failureText;
            }
            return Fatal::Numbered(1011, text);
        }
        case SystemEnding::LogonRefused:
            return Fatal{measured.failureText};
        case SystemEnding::NotOracle:
            return DatabaseMismatch();
        case SystemEnding::LockWaitersFailed:
            // The RFC client's own failure finding is appended directly to the measurement's
            // failure text.
            return Fatal{measured.failureText + records.rfc->FailureFinding()};
        case SystemEnding::Measured:
            break;
    }
    return measured.count;
}

// The located profile as the run reads it; when the installation takes the credentials from
// PRTG, with PRTG's user and password in place of any that the profile gives.
Result<SystemProfile> ReadProfileOfTheRun(const RunRecords& records, const RunServices& services) {
    const CredentialSource source = records.settings.credentials;
    // With any source other than Profile the profile is read as not holding the credentials
    // itself.
    const ProfileCredentials credentials = source == CredentialSource::Profile
                                               ? ProfileCredentials::InProfile
                                               : ProfileCredentials::FromElsewhere;
    Result<SystemProfile> read =
        ReadSystemProfile(records.location.content, records.location.ProfileName,
                          ReadPolicy::Strict, records.profileKey, credentials);
    // A failed read is returned unchanged. With credentials from the profile nothing is replaced.
    if (!read.ok() || source == CredentialSource::Profile) {
        return read;
    }
    // A failure here ends the run even though the profile itself was read without fault.
    Result<LogonCredentials> prtg = ReadPrtgCredentials(source, services.environment);
    if (!prtg.ok()) {
        return prtg.fatal();
    }
    read.value().User = std::move(prtg.value().user);
    read.value().Password = std::move(prtg.value().password);
    return read;
}

// The profile as the run read it, for its observer.
ProfileSeen Seen(const RunRecords& records, const Result<SystemProfile>& read) {
    ProfileSeen seen;
    seen.entry = records.location.ProfileName;
    seen.path = records.location.ProfilePath;
    // The observer gets either the profile with its logon data or the read's fault, never both.
    if (read.ok()) {
        seen.profile = read.value();
        seen.logon = LogonDataFor(read.value(), records.context.Keywords);
    } else {
        seen.fault = read.fatal();
    }
    return seen;
}

}  // namespace

Result<ExitCode> SingleSystemRun(RunRecords& records, RunServices& services) {
    RunContext& run = records.context;
    Result<SystemProfile> read = ReadProfileOfTheRun(records, services);
    // The observer is told before the fault check, so it also sees a profile that could not be
    // read.
    TellObserver(services,
                 [&](RunObserver& observer) { observer.ProfileRead(Seen(records, read)); });
    if (!read.ok()) {
        return read.fatal();
    }
    const SystemProfile& profile = read.value();
    records.log.WriteTraceLine(0, "program started", run.programPath);
    if (Status failed = StartRfcClient(records, services)) {
        return *failed;
    }
    const bool fromPrtg = records.settings.credentials != CredentialSource::Profile;
    // The profile is passed for the check only when the credentials came from PRTG; otherwise the
    // check gets nullptr.
    if (Status refused = CheckOutsideLogonValues(records.rfc->Kind(), run.Keywords,
                                                 fromPrtg ? &profile : nullptr)) {
        return *refused;
    }
    records.log.WriteTraceLine(0, "RfcEnvironment called", "");
    // The document is cleared before measuring, so the answer holds only this run's lock result.
    records.document.ClearDocument();
    if (run.VerboseConsole) {
        PrintStartLines(records, services, profile);
    }

    TellObserver(services, [&](RunObserver& observer) { observer.SystemStarts(0, *records.rfc); });
    Result<SystemMeasurement> measured =
        MeasureSystem(*records.rfc, LogonDataFor(profile, run.Keywords), records.rfcStep,
                      RunReadsLockWaiterLines(run));
    // After a library error the connection stays open for the library's own report.
    if (measured.ok() || !measured.fatal().libraryError) {
        // The guard spans the Close call, tying it to the close step and the destination.
        const WatchedLibraryCall closing(records.rfcStep.Watch(), profile.Destination, kCloseStep);
        records.rfc->Close();
    }
    // The fatal check comes after the close, so a failed measurement that was no library error
    // still closes its connection.
    if (!measured.ok()) {
        return measured.fatal();
    }
    Result<std::uint32_t> count = CountOf(records, profile, measured.value());
    if (!count.ok()) {
        return count.fatal();
    }
    // With lock figures the wait channels are written too, with their own limits. Without figures
    // only the lock channels are written.
    if (const std::optional<LockFigures>& figures = measured.value().figures) {
        WriteLockResult(records.document, profile.Destination, count.value(), *figures,
                        LockChannelLimits(records.settings), WaitChannelLimits(records.settings));
    } else {
        WriteLockResult(records.document, profile.Destination, count.value(),
                        LockChannelLimits(records.settings));
    }
    // The hold lasts until the function returns, covering the answer, the trace file removal and
    // the end line.
    const platform::OutputHold answer = services.out.BeginAnswer();
    services.out.Write(records.document.Text());
    // The RFC trace file is removed only on this success path; any earlier return leaves it in
    // place.
    services.files.Remove(std::string(kRfcTraceFile));
    if (run.VerboseConsole) {
        PrintProgress(services, EndLine(services.timeOfDay()));
    }
    return ExitCode::Success;
}

}  // namespace trevalunda
