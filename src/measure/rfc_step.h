#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/mutex.h"

namespace trevalunda {

// A step of the RFC library that the run waits for.
struct RfcStep {
    std::string destination;  // empty while the library loads
    // kLoadingStep, kLogonStep, kSystemInfoStep or kLockWaitersStep (rfc/rfc_client.h); the
    // library calls outside the steps: kCloseStep
    std::string step;
};

// Told on the calling thread whenever it enters and leaves the RFC library, so that the run can
// answer for a crash inside (the run's crash answers).
class LibraryCallWatch {
  public:
    virtual ~LibraryCallWatch() = default;
    virtual void Entering(const RfcStep& step) = 0;
    virtual void Left() = 0;
};

// A call of the library outside the remote steps (a close, a cancel), known to the watch alone:
// the deadline does not name it. Does nothing without a watch.
class WatchedLibraryCall {
  public:
    WatchedLibraryCall(LibraryCallWatch* watch, std::string_view destination, std::string_view step)
        : watch_(watch) {
        if (watch_ != nullptr) {
            watch_->Entering(RfcStep{std::string(destination), std::string(step)});
        }
    }
    ~WatchedLibraryCall() {
        if (watch_ != nullptr) {
            watch_->Left();
        }
    }
    WatchedLibraryCall(const WatchedLibraryCall&) = delete;
    WatchedLibraryCall& operator=(const WatchedLibraryCall&) = delete;

  private:
    LibraryCallWatch* watch_;
};

// The remote step under way, kept by the measuring path and read by the run's deadline from
// another thread, so that a system that does not answer can be named with the step it hangs
// in.
class RfcStepTracker {
  public:
    void Enter(std::string_view destination, std::string_view step) {
        RfcStep entered{std::string(destination), std::string(step)};
        {
            const MutexLock lock(mutex_);
            current_ = entered;
        }
        Changed();
        if (watch_ != nullptr) {
            watch_->Entering(entered);
        }
    }
    void Leave() {
        if (watch_ != nullptr) {
            watch_->Left();
        }
        {
            const MutexLock lock(mutex_);
            current_.reset();
        }
        Changed();
    }
    std::optional<RfcStep> Current() const {
        const MutexLock lock(mutex_);
        return current_;
    }

    // Called after each change of the step, on the thread that changed it: set before the
    // steps begin.
    void OnChange(std::function<void()> observer) { observer_ = std::move(observer); }

    // Told when the thread of a step enters and leaves the library: set before the steps begin.
    void WatchCallsWith(LibraryCallWatch* watch) { watch_ = watch; }
    LibraryCallWatch* Watch() const { return watch_; }

  private:
    void Changed() const {
        if (observer_) {
            observer_();
        }
    }

    mutable Mutex mutex_;
    std::optional<RfcStep> current_ GUARDED_BY(mutex_);
    std::function<void()> observer_;
    LibraryCallWatch* watch_ = nullptr;
};

}  // namespace trevalunda
