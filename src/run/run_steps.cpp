/*
 * Holds the steps both kinds of run share: opening the run log when ",SYSLOG" asks, opening the
 * RFC client once per run, composing a system's logon data, and bounding logon values from outside
 * the profiles for the NetWeaver library. StartRfcClient marks the library's loading in rfcStep,
 * so a deadline that passes meanwhile names the loading. NativeRunServices wires the run to the
 * machine and the process.
 */
#include "run/run_steps.h"

#include <utility>

#include "config/system_profile.h"
#include "platform/crash_guard.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "rfc/rfc_client_factory.h"
#include "run/command_line.h"
#include "run/lock_channels.h"

namespace trevalunda {

void OpenRunLogWhenAsked(RunRecords& records, RunServices& services) {
    // The IsOpen test lets the step run again after a listing's parameter text replaces the
    // command line's, without opening a second log.
    if (records.context.Keywords.callTrace && !records.log.IsOpen()) {
        records.log = OpenRunLog(services.files, RunLogFileName(services.executablePath));
    }
}

Status StartRfcClient(RunRecords& records, RunServices& services) {
    // Once opened, the client serves every later system, and the lock-waiter check below is made
    // only once.
    if (records.rfc) {
        return std::nullopt;
    }
    // Loading may wait (a library on a share, or one that waits for an answer nobody gives):
    // the deadline then names the loading.
    records.rfcStep.Enter("", kLoadingStep);
    Result<std::unique_ptr<RfcClient>> opened = services.rfcClients->Open(
        records.settings.rfcLibrary, {services.files, services.out, records.log});
    // Leave comes before the result is tested, so a failed opening does not leave the loading
    // marked as under way.
    records.rfcStep.Leave();
    if (!opened.ok()) {
        return opened.fatal();
    }
    records.rfc = std::move(opened.value());
    // A run that reads the lock waiters' lines cannot do without the functions that read them:
    // it ends before any system is served.
    const std::string_view missing = records.rfc->MissingForLockWaiterLines();
    // Every client is asked what it lacks, but the run fails only when its context reads lock
    // waiter lines.
    if (RunReadsLockWaiterLines(records.context) && !missing.empty()) {
        return MissingLockWaiterFunction(missing, records.rfc->LibraryName());
    }
    return std::nullopt;
}

Status CheckOutsideLogonValues(RfcLibraryKind kind, const ParameterKeywords& asked,
                               const SystemProfile* fromPrtg) {
    // Only the NetWeaver library is checked; every other kind returns no fault.
    if (kind != RfcLibraryKind::NetWeaver) {
        return std::nullopt;
    }
    struct OutsideValue {
        std::string_view field;
        std::string_view source;
        std::string_view label;  // of the profile's field that bounds it
        const std::string* value;
    };
    // User and password are null when PRTG gave none, and are skipped; host and system number
    // always point at the keywords, whose empty value fits any capacity.
    const OutsideValue values[] = {
        {"User", "PRTG", "User.......:", fromPrtg != nullptr ? &fromPrtg->User : nullptr},
        {"Password", "PRTG", "Password...:", fromPrtg != nullptr ? &fromPrtg->Password : nullptr},
        {"Host", ",HOST=", "Hostname...:", &asked.host},
        {"System number", ",NO=", "Sysnr......:", &asked.systemNumber},
    };
    for (const OutsideValue& outside : values) {
        // The bound is the capacity of the profile field with this label, so each value is held to
        // the same length a profile allows.
        const std::size_t capacity = FindProfileField(outside.label)->capacity;
        // Values are checked in table order, so the first too long is named, user before password
        // before host before system number; the message gives field, source and bound, never the
        // value.
        if (outside.value != nullptr && outside.value->size() > capacity) {
            return Fatal::Numbered(1063, std::string(outside.field) + " from " +
                                             std::string(outside.source) +
                                             " is too long for the NetWeaver RFC library (at "
                                             "most " +
                                             std::to_string(capacity) + " characters)...");
        }
    }
    return std::nullopt;
}

LogonData LogonDataFor(const SystemProfile& profile, const ParameterKeywords& asked) {
    LogonData system;
    system.destination = profile.Destination;
    system.client = profile.Client;
    system.user = profile.User;
    system.password = profile.Password;
    system.language = profile.Language;
    system.mode = profile.Mode;
    // An empty keyword keeps the profile's value: ",HOST= ,NO=" yields empty keywords and so
    // "sapc11" and "07".
    system.host = asked.host.empty() ? profile.Hostname : asked.host;
    system.systemNumber = asked.systemNumber.empty() ? profile.Sysnr : asked.systemNumber;
    system.gatewayHost = profile.Gwhost;
    system.gatewayService = profile.Gwservice;
    // Progress lines follow verboseConsole, which any of "#", "@", "$" or "%" sets.
    system.progressLines = asked.verboseConsole;
    return system;
}

RunServices NativeRunServices(platform::FileSystem& files, platform::OutputSink& out) {
    // The process's one guard, installed with the first services and kept until its end.
    static const std::unique_ptr<platform::CrashGuard> crashGuard = platform::CrashGuard::Install();
    const std::string executablePath = platform::ExecutablePath();
    // The values follow RunServices' field order: no observer, answers by the alarm, and no crash
    // report.
    return {files,
            out,
            platform::LocalTimeOfDay,
            executablePath,
            std::make_unique<LibraryRfcClients>(executablePath),
            platform::EndProcess,
            platform::EnvironmentVariable,
            nullptr,
            true,
            crashGuard.get()};
}

}  // namespace trevalunda
