// The deadline alarm on Linux: a timer that sends a real-time signal to the thread that armed
// it (the run's), whose handler writes the prepared answer and ends the process. No thread is
// started; the signal interrupts whatever the run waits in. The answer is prepared beforehand,
// so that the handler only writes bytes (write(), open(), _exit() are safe there); while the run
// writes to standard output the signal is blocked, and it arrives once the piece is written.
// The signal to one thread (SIGEV_THREAD_ID, gettid()) is Linux's: the build takes this file only
// where the system has it, and deadline_alarm_absent.cpp elsewhere.

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <vector>

#include "base/exit_code.h"
#include "platform/deadline.h"
#include "platform/file_system.h"
#include "platform/native_append.h"
#include "platform/native_files_posix.h"

namespace trevalunda::platform {
namespace {

// The answer as the handler writes it: the log file named as the system names it.
struct PreparedAnswer {
    std::string output;
    std::string nativeLogFile;
    std::string logLine;
};

// The answer that the handler writes; null: none. The handler runs on the run's thread, so a
// change is never seen half made; each answer stays in memory until the alarm is disarmed.
std::atomic<const PreparedAnswer*> preparedAnswer{nullptr};
static_assert(std::atomic<const PreparedAnswer*>::is_always_lock_free);

// A real-time signal: libraries take SIGALRM for timers of their own, rarely one of these.
int DeadlineSignal() {
    return SIGRTMAX - 1;
}

void AnswerAtDeadline(int /*signal*/, siginfo_t* info, void* /*context*/) {
    const PreparedAnswer* answer = preparedAnswer.load(std::memory_order_acquire);
    if (info->si_code != SI_TIMER || answer == nullptr) {
        return;  // not the alarm's timer, or the run answers itself
    }
    WriteAll(STDOUT_FILENO, answer->output);
    if (!answer->nativeLogFile.empty()) {
        AppendToNativeFile(answer->nativeLogFile.c_str(), answer->logLine);
    }
    ::_exit(ExitStatus(ExitCode::Fatal));
}

sigset_t DeadlineSignalSet() {
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, DeadlineSignal());
    return set;
}

class SignalAlarm final : public DeadlineAlarm {
  public:
    SignalAlarm() = default;
    // Disarmed: a signal still pending while the alarm is held arrives to no answer before the
    // signal's handling goes back to what it was.
    ~SignalAlarm() override {
        if (armed_) {
            ::timer_delete(timer_);
        }
        preparedAnswer.store(nullptr);
        if (holds_ > 0) {
            const sigset_t set = DeadlineSignalSet();
            ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        }
        ::sigaction(DeadlineSignal(), &previousAction_, nullptr);
    }
    SignalAlarm(const SignalAlarm&) = delete;
    SignalAlarm& operator=(const SignalAlarm&) = delete;

    bool Arm(std::chrono::steady_clock::time_point deadline) {
        struct sigaction action {};
        action.sa_sigaction = AnswerAtDeadline;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        ::sigfillset(&action.sa_mask);
        if (::sigaction(DeadlineSignal(), &action, &previousAction_) != 0) {
            return false;
        }
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = DeadlineSignal();
        event._sigev_un._tid = ::gettid();  // the thread that receives it: the run's
        // The steady clock is the system's monotonic clock, on which the timer counts.
        if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
            return false;
        }
        armed_ = true;
        const auto since = deadline.time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        itimerspec at{};
        at.it_value.tv_sec = static_cast<time_t>(seconds.count());
        at.it_value.tv_nsec = static_cast<long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
        return ::timer_settime(timer_, TIMER_ABSTIME, &at, nullptr) == 0;
    }

    void Prepare(const DeadlineAnswer& answer) override {
        kept_.push_back(std::make_unique<PreparedAnswer>(PreparedAnswer{
            answer.output, answer.logFile.empty() ? "" : NativePathOf(answer.logFile),
            answer.logLine}));
        preparedAnswer.store(kept_.back().get(), std::memory_order_release);
    }

    void Withdraw() override { preparedAnswer.store(nullptr, std::memory_order_release); }

    void HoldOff() override {
        if (holds_++ == 0) {
            const sigset_t set = DeadlineSignalSet();
            ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
        }
    }

    void Release() override {
        if (--holds_ == 0) {
            const sigset_t set = DeadlineSignalSet();
            ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        }
    }

  private:
    timer_t timer_{};
    bool armed_ = false;
    struct sigaction previousAction_ {};
    int holds_ = 0;
    std::vector<std::unique_ptr<PreparedAnswer>> kept_;
};

}  // namespace

std::unique_ptr<DeadlineAlarm> ArmDeadlineAlarm(std::chrono::steady_clock::time_point deadline,
                                                const DeadlineAnswer& answer) {
    auto alarm = std::make_unique<SignalAlarm>();
    alarm->Prepare(answer);
    if (!alarm->Arm(deadline)) {
        return nullptr;
    }
    return alarm;
}

}  // namespace trevalunda::platform
