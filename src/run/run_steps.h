#pragma once

// What the steps of a run share, whichever kind of run it is: the services of the world around
// it, the records that the steps fill in, and the steps that both kinds of run take (the run
// log, the RFC library's opening, a system's logon data).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "config/installation_settings.h"
#include "config/profile_location.h"
#include "config/profile_password.h"
#include "config/prtg_credentials.h"
#include "measure/rfc_step.h"
#include "output/result_document.h"
#include "output/run_log.h"
#include "platform/output_sink.h"
#include "rfc/rfc_client.h"
#include "rfc/rfc_client_factory.h"
#include "run/command_line.h"

namespace trevalunda {

namespace platform {
class CrashGuard;
class FileSystem;
}  // namespace platform
class RunObserver;
struct SystemProfile;

// What goes out when the RFC library crashes, and the exit code of the process then.
struct CrashOutcome {
    std::string output;
    int exitCode = ExitStatus(ExitCode::Fatal);
};

// What goes out given the run's own answer for the crash (diagnose's report in place of the
// document); none: the run's answer.
using CrashReport = std::function<CrashOutcome(const std::string& answer, const Fatal& crash)>;

// What a run needs of the world around it.
struct RunServices {
    platform::FileSystem& files;
    platform::OutputSink& out;
    std::function<std::string()> timeOfDay;
    std::string executablePath;
    std::unique_ptr<RfcClientFactory> rfcClients;
    // Ends the process at once with the exit code, from any thread.
    std::function<void(int)> endProcess;
    // The process's environment, where PRTG passes the device's credentials.
    EnvironmentLookup environment = [](std::string_view) { return std::optional<std::string>(); };
    // Whoever watches the run (run/run_observer.h); none in the sensor itself.
    RunObserver* observer = nullptr;
    // Whether a single-system run answers at its deadline through the process's alarm
    // (platform::ArmDeadlineAlarm), which needs no thread, rather than through a thread that
    // calls endProcess: the sensor's own services do; a caller that finishes its work in
    // endProcess (diagnose, the tests) keeps the thread.
    bool answerByAlarm = false;
    // Answers in the run's place when the RFC library crashes inside a call; none in tests.
    platform::CrashGuard* crashGuard = nullptr;
    // What goes out then in place of the run's answer (diagnose's report); none: the answer.
    CrashReport crashReport = nullptr;
};

// The services of a run on the machine itself: its file system, standard output, clock,
// the executable's own path, the RFC libraries installed there and the process's crash guard.
RunServices NativeRunServices(platform::FileSystem& files, platform::OutputSink& out);

// The records of one run, owned by the run and handed to its steps. What only a multi-system
// run needs stays in it (run/multi_system_run.h).
struct RunRecords {
    RunContext context;
    InstallationSettings settings;
    ProfileLocation location;
    ResultDocument document;
    RunLog log;
    ProfileKey profileKey{};
    std::unique_ptr<RfcClient> rfc;  // opened when the run first needs the RFC library
    RfcStepTracker rfcStep;          // the library's loading, a single system's remote step
};

// Opens the run log when the parameter text in force asks for it with ",SYSLOG": the command
// line's, and in a multi-system run also the listing's that replaces it. A log once open stays
// open.
void OpenRunLogWhenAsked(RunRecords& records, RunServices& services);

// Opens the RFC client when the run first needs it; it serves every later system too.
Status StartRfcClient(RunRecords& records, RunServices& services);

// The logon data of a system: its profile's values, with the host and system number that the
// parameter text's keywords give instead (",HOST=", ",NO="; an empty value keeps the profile's).
LogonData LogonDataFor(const SystemProfile& profile, const ParameterKeywords& asked);

// The logon values that come from outside the profiles, for the NetWeaver library, which takes
// a value of any length: the parameter text's host and system number, and the user and password
// of `fromPrtg` when PRTG gave them. Each is bounded as the profile bounds its field; Error 1063
// names the first that is longer, never its value.
Status CheckOutsideLogonValues(RfcLibraryKind kind, const ParameterKeywords& asked,
                               const SystemProfile* fromPrtg);

}  // namespace trevalunda
