// The deadline alarm on Windows: a thread of its own (DeadlineThread), started when the alarm is
// armed, waits for the deadline, writes the prepared answer and ends the process. The run holds a
// lock while it writes to standard output, which the thread takes too, so that the answer never
// lands inside a piece half written. Windows has no timer that interrupts the run's own thread, and
// a timer of the thread pool runs its callback on a thread of the pool, which Windows may start
// only at the deadline: a library whose loading waits holds the loader's lock then, without which
// no thread can start, and the answer would never come. (Measured under Wine in paired runs of a
// single-system scan: a timer of the pool added 0.5 % to a scan without deadline, a thread
// 3.7 %; the run lets the thread go without waiting for it to end.)

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "base/exit_code.h"
#include "base/mutex.h"
#include "platform/deadline.h"
#include "platform/native_append.h"
#include "platform/native_files_windows.h"

namespace trevalunda::platform {
namespace {

// The answer that the alarm's thread writes; the thread keeps it alive, since the run lets the
// thread go without waiting for it.
struct AlarmState {
    RecursiveMutex mutex;  // the run's holds nest; the thread takes it to answer
    std::optional<DeadlineAnswer> answer GUARDED_BY(mutex);
};

void AnswerAtDeadline(AlarmState& state) {
    const RecursiveMutexLock lock(state.mutex);  // waits while the run writes
    if (!state.answer) {
        return;  // the run answers itself
    }
    WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), state.answer->output);
    if (!state.answer->logFile.empty()) {
        AppendToNativeFile(state.answer->logFile.c_str(), state.answer->logLine);
    }
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(ExitStatus(ExitCode::Fatal)));
}

class ThreadAlarm final : public DeadlineAlarm {
  public:
    ThreadAlarm() = default;
    // Disarmed: the thread ends when it next wakes; nobody waits for it.
    ~ThreadAlarm() override { Withdraw(); }
    ThreadAlarm(const ThreadAlarm&) = delete;
    ThreadAlarm& operator=(const ThreadAlarm&) = delete;

    bool Arm(std::chrono::steady_clock::time_point deadline) {
        try {
            thread_.Start(deadline, [state = state_] { AnswerAtDeadline(*state); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void Prepare(const DeadlineAnswer& answer) override {
        DeadlineAnswer prepared{AsTextStream(answer.output), answer.logFile, answer.logLine};
        const RecursiveMutexLock lock(state_->mutex);
        state_->answer = std::move(prepared);
    }

    void Withdraw() override {
        const RecursiveMutexLock lock(state_->mutex);
        state_->answer.reset();
    }

    // Holds nest, and last beyond the call: the analysis cannot follow them.
    void HoldOff() override NO_THREAD_SAFETY_ANALYSIS { state_->mutex.Lock(); }
    void Release() override NO_THREAD_SAFETY_ANALYSIS { state_->mutex.Unlock(); }

  private:
    std::shared_ptr<AlarmState> state_ = std::make_shared<AlarmState>();
    // Started when the alarm is armed, before the run goes on.
    DeadlineThread thread_{DeadlineThread::Ending::LetGo};
};

}  // namespace

std::unique_ptr<DeadlineAlarm> ArmDeadlineAlarm(std::chrono::steady_clock::time_point deadline,
                                                const DeadlineAnswer& answer) {
    auto alarm = std::make_unique<ThreadAlarm>();
    alarm->Prepare(answer);
    if (!alarm->Arm(deadline)) {
        return nullptr;
    }
    return alarm;
}

}  // namespace trevalunda::platform
