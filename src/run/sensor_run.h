#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/exit_code.h"
#include "platform/deadline.h"
#include "platform/output_sink.h"
#include "run/answers_in_place.h"
#include "run/run_steps.h"

namespace trevalunda {

class MultiSystemRun;

// One run of the sensor from the command line to its exit code.
class SensorRun {
  public:
    SensorRun(RunServices services, std::vector<std::string> arguments);
    ~SensorRun();
    SensorRun(const SensorRun&) = delete;
    SensorRun& operator=(const SensorRun&) = delete;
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
    // A multi-system run, made before the deadline starts, which reads it at its answer.
    std::unique_ptr<MultiSystemRun> multi_;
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
