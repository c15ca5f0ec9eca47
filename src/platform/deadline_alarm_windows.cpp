// The deadline alarm on Windows: a timer of the process's thread pool, which starts no thread
// of its own; its callback runs on a thread of the pool, writes the prepared answer and ends
// the process. The run holds a lock while it writes to standard output, which the callback
// takes too, so that the answer never lands inside a piece half written. (Measured under Wine
// in paired runs of a single-system scan: the timer adds 0.5 % to a scan without deadline, a
// thread of the run's own 3.7 %.)

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/deadline_alarm.h"
#include "platform/native_append.h"

namespace trevalunda::platform {
namespace {

constexpr UINT kExitCode = 2;

// Standard output is a text stream of the C runtime, which writes "\n" as "\r\n"; the alarm
// writes past it, so it writes the line ends as the runtime would.
std::string AsTextStream(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}

void WriteAll(HANDLE to, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        if (::WriteFile(to, bytes.data(), chunk, &count, nullptr) == 0 || count == 0) {
            return;
        }
        bytes.remove_prefix(count);
    }
}

class PoolTimerAlarm final : public DeadlineAlarm {
  public:
    PoolTimerAlarm() = default;
    ~PoolTimerAlarm() override {
        {
            const std::lock_guard lock(mutex_);
            answer_.reset();
        }
        if (timer_ != nullptr) {
            ::SetThreadpoolTimer(timer_, nullptr, 0, 0);
            ::WaitForThreadpoolTimerCallbacks(timer_, TRUE);
            ::CloseThreadpoolTimer(timer_);
        }
    }
    PoolTimerAlarm(const PoolTimerAlarm&) = delete;
    PoolTimerAlarm& operator=(const PoolTimerAlarm&) = delete;

    bool Arm(std::chrono::steady_clock::time_point deadline) {
        timer_ = ::CreateThreadpoolTimer(Answer, this, nullptr);
        if (timer_ == nullptr) {
            return false;
        }
        // A due time below zero counts from now, in units of 100 ns.
        const auto left = std::max(deadline - std::chrono::steady_clock::now(),
                                   std::chrono::steady_clock::duration::zero());
        const LONGLONG units = -std::max<LONGLONG>(
            1, std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100);
        FILETIME due{};
        due.dwLowDateTime = static_cast<DWORD>(units & 0xFFFFFFFF);
        due.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(units) >> 32);
        ::SetThreadpoolTimer(timer_, &due, 0, 0);
        return true;
    }

    void Prepare(const DeadlineAnswer& answer) override {
        DeadlineAnswer prepared{AsTextStream(answer.output), answer.logFile, answer.logLine};
        const std::lock_guard lock(mutex_);
        answer_ = std::move(prepared);
    }

    void Withdraw() override {
        const std::lock_guard lock(mutex_);
        answer_.reset();
    }

    void HoldOff() override { mutex_.lock(); }
    void Release() override { mutex_.unlock(); }

  private:
    static void CALLBACK Answer(PTP_CALLBACK_INSTANCE /*instance*/, PVOID context,
                                PTP_TIMER /*timer*/) {
        auto* alarm = static_cast<PoolTimerAlarm*>(context);
        const std::lock_guard lock(alarm->mutex_);  // waits while the run writes
        if (!alarm->answer_) {
            return;  // the run answers itself
        }
        WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), alarm->answer_->output);
        if (!alarm->answer_->logFile.empty()) {
            AppendToNativeFile(alarm->answer_->logFile.c_str(), alarm->answer_->logLine);
        }
        ::TerminateProcess(::GetCurrentProcess(), kExitCode);
    }

    PTP_TIMER timer_ = nullptr;
    std::recursive_mutex mutex_;  // the run's holds nest
    std::optional<DeadlineAnswer> answer_;
};

}  // namespace

std::unique_ptr<DeadlineAlarm> ArmDeadlineAlarm(std::chrono::steady_clock::time_point deadline,
                                                const DeadlineAnswer& answer) {
    auto alarm = std::make_unique<PoolTimerAlarm>();
    alarm->Prepare(answer);
    if (!alarm->Arm(deadline)) {
        return nullptr;
    }
    return alarm;
}

}  // namespace trevalunda::platform
