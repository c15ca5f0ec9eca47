// The deadline alarm on Windows: a thread of its own, started when the alarm is armed, waits for
// the deadline, writes the prepared answer and ends the process. The run holds a lock while it
// writes to standard output, which the thread takes too, so that the answer never lands inside
// a piece half written. Windows has no timer that interrupts the run's own thread, and a timer
// of the thread pool runs its callback on a thread of the pool, which Windows may start only at
// the deadline: a library whose loading waits holds the loader's lock then, without which no
// thread can start, and the answer would never come. (Measured under Wine in paired runs of a
// single-system scan: a timer of the pool added 0.5 % to a scan without deadline, a thread
// 3.7 %; the run lets the thread go without waiting for it to end.)

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/deadline_alarm.h"
#include "platform/native_append.h"
#include "platform/native_files_windows.h"

namespace trevalunda::platform {
namespace {

constexpr UINT kExitCode = 2;

// The state that the alarm's thread shares with the run; the thread keeps it alive, since the
// run lets the thread go without waiting for it.
struct AlarmState {
    std::recursive_mutex mutex;  // the run's holds nest; the thread takes it to answer
    std::optional<DeadlineAnswer> answer;
    std::mutex waitMutex;
    std::condition_variable changed;
    bool running = false;   // under waitMutex: the thread has started
    bool disarmed = false;  // under waitMutex
};

void AnswerAtDeadline(const std::shared_ptr<AlarmState>& state,
                      std::chrono::steady_clock::time_point deadline) {
    {
        std::unique_lock wait(state->waitMutex);
        state->running = true;
        state->changed.notify_all();
        if (state->changed.wait_until(wait, deadline, [&] { return state->disarmed; })) {
            return;
        }
    }
    const std::lock_guard lock(state->mutex);  // waits while the run writes
    if (!state->answer) {
        return;  // the run answers itself
    }
    WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), state->answer->output);
    if (!state->answer->logFile.empty()) {
        AppendToNativeFile(state->answer->logFile.c_str(), state->answer->logLine);
    }
    ::TerminateProcess(::GetCurrentProcess(), kExitCode);
}

class ThreadAlarm final : public DeadlineAlarm {
  public:
    ThreadAlarm() = default;
    // Disarmed: the thread ends when it next wakes; nobody waits for it.
    ~ThreadAlarm() override {
        Withdraw();
        {
            const std::lock_guard wait(state_->waitMutex);
            state_->disarmed = true;
        }
        state_->changed.notify_all();
    }
    ThreadAlarm(const ThreadAlarm&) = delete;
    ThreadAlarm& operator=(const ThreadAlarm&) = delete;

    // Returns once the thread runs: a thread that has not started yet cannot start while a
    // library that is loading holds the loader's lock.
    bool Arm(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock wait(state_->waitMutex);
        try {
            std::thread(AnswerAtDeadline, state_, deadline).detach();
        } catch (const std::system_error&) {
            return false;
        }
        state_->changed.wait(wait, [this] { return state_->running; });
        return true;
    }

    void Prepare(const DeadlineAnswer& answer) override {
        DeadlineAnswer prepared{AsTextStream(answer.output), answer.logFile, answer.logLine};
        const std::lock_guard lock(state_->mutex);
        state_->answer = std::move(prepared);
    }

    void Withdraw() override {
        const std::lock_guard lock(state_->mutex);
        state_->answer.reset();
    }

    void HoldOff() override { state_->mutex.lock(); }
    void Release() override { state_->mutex.unlock(); }

  private:
    std::shared_ptr<AlarmState> state_ = std::make_shared<AlarmState>();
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
