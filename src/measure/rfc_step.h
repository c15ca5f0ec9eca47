#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace trevalunda {

// A step of the RFC library that the run waits for.
struct RfcStep {
    std::string destination;  // empty while the library loads
    // kLoadingStep, kLogonStep, kSystemInfoStep or kLockWaitersStep (rfc/rfc_client.h)
    std::string step;
};

// The remote step under way, kept by the measuring path and read by the run's deadline from
// another thread, so that a system that does not answer can be named with the step it hangs
// in.
class RfcStepTracker {
  public:
    void Enter(std::string_view destination, std::string_view step) {
        {
            const std::lock_guard lock(mutex_);
            current_ = RfcStep{std::string(destination), std::string(step)};
        }
        Changed();
    }
    void Leave() {
        {
            const std::lock_guard lock(mutex_);
            current_.reset();
        }
        Changed();
    }
    std::optional<RfcStep> Current() const {
        const std::lock_guard lock(mutex_);
        return current_;
    }

    // Called after each change of the step, on the thread that changed it: set before the
    // steps begin.
    void OnChange(std::function<void()> observer) { observer_ = std::move(observer); }

  private:
    void Changed() const {
        if (observer_) {
            observer_();
        }
    }

    mutable std::mutex mutex_;
    std::optional<RfcStep> current_;
    std::function<void()> observer_;
};

}  // namespace trevalunda
