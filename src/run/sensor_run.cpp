#include "run/sensor_run.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/crash_guard.h"
#include "run/command_line.h"
#include "run/multi_system_run.h"
#include "run/run_observer.h"
#include "run/single_system_run.h"

namespace trevalunda {

SensorRun::SensorRun(RunServices services, std::vector<std::string> arguments)
    : output_(services.out),
      services_{services.files,
                output_,
                std::move(services.timeOfDay),
                std::move(services.executablePath),
                std::move(services.rfcClients),
                std::move(services.endProcess),
                std::move(services.environment),
                services.observer,
                services.answerByAlarm,
                services.crashGuard,
                std::move(services.crashReport)},
      arguments_(std::move(arguments)) {
    if (services_.crashGuard != nullptr) {
        crashAnswers_ =
            std::make_unique<CrashAnswers>(*services_.crashGuard, records_, services_.crashReport);
        records_.rfcStep.WatchCallsWith(crashAnswers_.get());
        outputGuarded_ = !services_.crashReport;
        if (outputGuarded_) {
            output_.GuardedBy(services_.crashGuard);
        }
    }
}

SensorRun::~SensorRun() = default;

ExitCode SensorRun::Execute() {
    Result<ExitCode> outcome = Run();
    const ExitCode code = outcome.ok() ? outcome.value() : Fail(outcome.fatal());
    answeredWith_.store(ExitStatus(code));
    if (outputGuarded_) {
        services_.crashGuard->Answered(ExitStatus(code));
    }
    const bool threadsLeftBehind = CloseAfterAnswer();
    TellObserver(services_, [&](RunObserver& observer) {
        observer.RunEnded(code, outcome.ok() ? Status() : outcome.fatal());
    });
    deadline_.Stop();
    output_.AnswerBy(nullptr);
    alarm_.reset();
    services_.out.Flush();
    if (threadsLeftBehind) {
        services_.endProcess(ExitStatus(code));
    }
    return services_.out.Failed() ? ExitCode::Fatal : code;
}

Result<ExitCode> SensorRun::Run() {
    if (const auto answered = AnswerInformationRequest(arguments_, services_.out)) {
        return *answered;
    }
    if (Status failed = Prepare()) {
        return *failed;
    }
    if (multi_) {
        return multi_->Execute();
    }
    return SingleSystemRun(records_, services_);
}

// Command line, installation settings and profile location: everything before the kind of
// run takes over.
Status SensorRun::Prepare() {
    records_.profileKey = MakeProfileKey();
    Result<RunContext> context = ReadCommandLine(arguments_);
    TellObserver(services_, [&](RunObserver& observer) { observer.CommandLineRead(context); });
    if (!context.ok()) {
        return context.fatal();
    }
    records_.context = std::move(context.value());
    RunContext& run = records_.context;
    if (run.VerboseConsole) {
        SetStartTime(run, services_.timeOfDay());
    }

    const ProfileNaming naming = NameProfile(run.ProfileName, run.itemRun);
    run.MultiSystemRun = naming.MultiSystemRun;
    const ParameterKeywords& asked = run.Keywords;

    if (services_.executablePath.empty()) {
        return Fatal::Numbered(1047, "The path of trevalunda cannot be found...");
    }
    const std::string settingsPath = SettingsPathFor(services_.executablePath);
    bool settingsThere = false;
    Result<InstallationSettings> settings =
        ReadInstallationSettings(services_.files, settingsPath, &settingsThere);
    TellObserver(services_, [&](RunObserver& observer) {
        observer.SettingsRead(settingsPath, settingsThere, settings);
    });
    if (!settings.ok()) {
        return settings.fatal();
    }
    records_.settings = std::move(settings.value());
    records_.document.SetOutputMode(records_.settings.outputMode);
    records_.document.SelectChannel(asked.selectedChannel);
    OpenRunLogWhenAsked(records_, services_);

    const LocatePolicy policy = LocatePolicyFor(records_.settings.outputMode, asked.noSearch);
    SearchTrail trail;
    Result<ProfileLocation> location = LocateProfile(
        naming, policy, services_.files, services_.observer != nullptr ? &trail : nullptr);
    TellObserver(services_,
                 [&](RunObserver& observer) { observer.ProfileSearched(policy, trail, location); });
    if (!location.ok()) {
        return location.fatal();
    }
    records_.location = std::move(location.value());
    if (run.MultiSystemRun) {
        multi_ = std::make_unique<MultiSystemRun>(records_, services_);
    }
    StartDeadline();
    return std::nullopt;
}

// A single-system run answers at its deadline through the alarm where it can, which costs no
// thread; a multi-system run, whose systems may be served on threads of their own, through a
// thread of its own.
void SensorRun::StartDeadline() {
    if (records_.settings.timeoutSeconds <= 0) {
        return;
    }
    const auto deadline = start_ + std::chrono::seconds(records_.settings.timeoutSeconds);
    if (services_.answerByAlarm && !records_.context.MultiSystemRun && ArmAlarm(deadline)) {
        return;
    }
    deadline_.Start(deadline, [this] { AnswerAtDeadline(); });
}

// The alarm answers as AnswerAtDeadline does: its answer is prepared for the step under way
// whenever the step changes, and it only writes it.
bool SensorRun::ArmAlarm(std::chrono::steady_clock::time_point deadline) {
    alarm_ = platform::ArmDeadlineAlarm(deadline, AnswerForTheStepUnderWay());
    if (!alarm_) {
        return false;
    }
    output_.AnswerBy(alarm_.get());
    records_.rfcStep.OnChange([this] { alarm_->Prepare(AnswerForTheStepUnderWay()); });
    return true;
}

platform::DeadlineAnswer SensorRun::AnswerForTheStepUnderWay() const {
    const std::string message =
        DeadlineMessage(records_.settings.timeoutSeconds, records_.rfcStep.Current());
    return {records_.document.FailurePiece(message), records_.log.FilePath(),
            TraceLineText(0, message, "")};
}

// The connections still open once the run has answered, closed within the time left: each
// system's own limit, and the run's deadline over all.
bool SensorRun::CloseAfterAnswer() {
    if (!multi_) {
        return false;
    }
    std::optional<std::chrono::steady_clock::time_point> until;
    if (records_.settings.timeoutSeconds > 0) {
        until = start_ + std::chrono::seconds(records_.settings.timeoutSeconds);
    }
    return multi_->CloseAfterAnswer(until);
}

// The run has answered, and may still close its connections: at the deadline the process ends
// with the run's own exit code, which the run notes as soon as its answer is out.
void SensorRun::EndOnceAnswered() {
    int code = answeredWith_.load();
    while (code < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        code = answeredWith_.load();
    }
    services_.endProcess(code);
}

// The deadline passed while the run waits: the answer goes out in the run's place, naming
// the system and the step that did not answer, and the process ends, whatever the library
// call under way still does.
void SensorRun::AnswerAtDeadline() {
    bool runAnswers = false;
    platform::OutputHold hold = output_.TakeOver(runAnswers);
    if (runAnswers) {
        hold.unlock();
        EndOnceAnswered();
        return;
    }
    std::optional<RfcStep> waitingFor;
    if (multi_) {
        waitingFor = multi_->WriteDoneAtDeadline();
    }
    if (!waitingFor) {
        waitingFor = records_.rfcStep.Current();  // a single system's step, or the loading
    }
    const std::string message = DeadlineMessage(records_.settings.timeoutSeconds, waitingFor);
    output_.Write(records_.document.FailurePiece(message));
    output_.Flush();
    records_.log.WriteTraceLine(0, message, "");
    services_.endProcess(ExitStatus(ExitCode::Fatal));
}

// The one place where a failure becomes the error document and the exit code.
ExitCode SensorRun::Fail(const Fatal& fatal) {
    const platform::OutputHold answer = services_.out.BeginAnswer();
    if (fatal.libraryError) {
        services_.out.Write(fatal.libraryReport);
        services_.out.Flush();
        return ExitCode::RfcError;
    }
    services_.out.Write(records_.document.FailurePiece(fatal.message));
    return ExitCode::Fatal;
}

}  // namespace trevalunda
