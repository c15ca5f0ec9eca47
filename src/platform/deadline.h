#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/mutex.h"

namespace trevalunda::platform {

// A thread beside the run that waits for the run's deadline and, when the deadline passes before
// it is stopped, calls the expiry action, which answers in the run's place and ends the process:
// the run may be waiting inside a library call that never returns. The thread runs before Start
// returns: on Windows a thread that has not started yet cannot start while a library that is
// loading holds the loader's lock, so a thread started later could not answer for a library
// whose loading waits.
class DeadlineThread {
  public:
    // What becomes of the thread when it is stopped: the owner waits for it to end (Join), or
    // lets it go and never waits for it (LetGo; its action must then need nothing of the
    // owner's).
    enum class Ending { Join, LetGo };

    explicit DeadlineThread(Ending ending) : ending_(ending) {}
    ~DeadlineThread() { Stop(); }
    DeadlineThread(const DeadlineThread&) = delete;
    DeadlineThread& operator=(const DeadlineThread&) = delete;

    // Starts the thread and returns once it runs; throws std::system_error, as std::thread does,
    // when no thread can be started. At most once.
    void Start(std::chrono::steady_clock::time_point deadline, std::function<void()> onExpiry);
    // The thread ends without acting, unless it acts already; with Join, Stop waits for it.
    void Stop();

  private:
    // What the thread shares with its owner; a thread let go keeps it alive.
    struct Shared {
        Mutex mutex;
        std::condition_variable changed;  // the thread runs, or it is to stop
        bool running GUARDED_BY(mutex) = false;
        bool stopping GUARDED_BY(mutex) = false;
    };
    static void Wait(const std::shared_ptr<Shared>& shared,
                     std::chrono::steady_clock::time_point deadline,
                     const std::function<void()>& onExpiry);

    Ending ending_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread thread_;  // with Join, until Stop
};

// What goes out in the run's place when the deadline passes: the bytes for standard output
// (with "\n" line ends, as the run writes them) and a line appended to the run log as
// FileSystem::Append appends it (none when logFile is empty).
struct DeadlineAnswer {
    std::string output;
    std::string logFile;  // a path of the form that FileSystem takes
    std::string logLine;
};

// An alarm that answers at the deadline in the run's place, from wherever the run waits (a
// library call that never returns), and ends the process with exit code 2 at once. It needs no
// thread of its own where the system offers a timer that interrupts the run (POSIX: a timer
// signal to the thread that armed it). The answer is prepared beforehand, whenever what it
// would say changes; the alarm itself only writes it.
class DeadlineAlarm {
  public:
    virtual ~DeadlineAlarm() = default;

    // The answer from now on, in place of the one before; none prepared: the alarm does nothing.
    virtual void Prepare(const DeadlineAnswer& answer) = 0;
    // The run answers itself from now on: the alarm does nothing any more.
    virtual void Withdraw() = 0;
    // While held, the alarm waits: the run writes to standard output, and an answer must never
    // land inside a piece half written. Holds nest.
    virtual void HoldOff() = 0;
    virtual void Release() = 0;
};

// Holds the alarm off while it lives; does nothing without an alarm.
class AlarmHoldOff {
  public:
    explicit AlarmHoldOff(DeadlineAlarm* alarm) : alarm_(alarm) {
        if (alarm_ != nullptr) {
            alarm_->HoldOff();
        }
    }
    ~AlarmHoldOff() {
        if (alarm_ != nullptr) {
            alarm_->Release();
        }
    }
    AlarmHoldOff(const AlarmHoldOff&) = delete;
    AlarmHoldOff& operator=(const AlarmHoldOff&) = delete;

  private:
    DeadlineAlarm* alarm_;
};

// Arms the process's one alarm for the deadline with its first answer; disarmed when the object
// goes. Null when it cannot be armed. Only one alarm may be armed at a time.
std::unique_ptr<DeadlineAlarm> ArmDeadlineAlarm(std::chrono::steady_clock::time_point deadline,
                                                const DeadlineAnswer& answer);

}  // namespace trevalunda::platform
