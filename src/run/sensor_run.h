#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_code.h"
#include "config/installation_settings.h"
#include "config/profile_location.h"
#include "config/profile_password.h"
#include "config/prtg_credentials.h"
#include "config/sensor_listing.h"
#include "measure/rfc_step.h"
#include "output/result_document.h"
#include "output/run_log.h"
#include "platform/deadline.h"
#include "platform/output_sink.h"
#include "rfc/rfc_client.h"
#include "rfc/rfc_client_factory.h"
#include "run/crash_answers.h"
#include "run/run_context.h"
#include "run/run_deadline.h"

namespace trevalunda {

namespace platform {
class FileSystem;
}
class RunObserver;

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

// The records of one run, owned by the run and handed to its steps.
struct RunRecords {
    RunContext context;
    InstallationSettings settings;
    ProfileLocation location;
    SensorListing listing;  // what a multi-system run serves
    ResultDocument document;
    RunLog log;
    ProfileKey profileKey{};
    std::unique_ptr<RfcClient> rfc;  // opened when the run first needs the RFC library
    RfcStepTracker rfcStep;          // the library's loading, a single system's remote step
    // What a multi-system run has done, for the deadline to write when it answers.
    std::shared_ptr<PiecesInProgress> piecesInProgress;
    // What the run closes once it has answered: the connections still open of systems whose
    // verdict is out (the system that ended the run, systems served beside it), within the time
    // left, until the run's deadline at the latest (none: no deadline). True when it left
    // threads behind, which may still wait inside the library: the process then ends without
    // waiting for them.
    std::function<bool(std::optional<std::chrono::steady_clock::time_point>)> closeAfterAnswer;
    // The host that the console lines show for a system: its profile's host name until the
    // system reports its own, which stays shown for later systems whose profile names none.
    std::string shownHost;
};

// Opens the run log when the parameter text in force asks for it with ",SYSLOG": the command
// line's, and in a multi-system run also the listing's that replaces it. A log once open stays
// open.
void OpenRunLogWhenAsked(RunRecords& records, RunServices& services);

// One run of the sensor from the command line to its exit code.
class SensorRun {
  public:
    SensorRun(RunServices services, std::vector<std::string> arguments);
    ExitCode Execute();

  private:
    Result<ExitCode> Run();
    Status Prepare();
    void StartDeadline();
    bool ArmAlarm(std::chrono::steady_clock::time_point deadline);
    platform::DeadlineAnswer AnswerForTheStepUnderWay() const;
    void AnswerAtDeadline();
    ExitCode Fail(const Fatal& fatal);
    bool CloseAfterAnswer();
    void EndOnceAnswered();

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    platform::SharedOutput output_;  // the run and its deadline write through it
    RunServices services_;
    std::vector<std::string> arguments_;
    RunRecords records_;
    // Answers at the deadline where the alarm does not.
    platform::DeadlineThread deadline_{platform::DeadlineThread::Ending::Join};
    std::unique_ptr<platform::DeadlineAlarm> alarm_;
    std::unique_ptr<CrashAnswers> crashAnswers_;
    // The crash guard answers for the run's output: the answer of a crash goes where the
    // document goes.
    bool outputGuarded_ = false;
    // The exit code of the run's answer once it is out; -1 before.
    std::atomic<int> answeredWith_{-1};
};

}  // namespace trevalunda
