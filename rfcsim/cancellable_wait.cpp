/*
 * Cancel sets a flag under the mutex and then wakes every waiter, so no waiter can miss it; from
 * then on, each pending or later For returns at once.
 */
#include "rfcsim/cancellable_wait.h"

namespace trevalunda::rfcsim {

void CancellableWait::For(std::chrono::milliseconds time) {
    std::unique_lock<std::mutex> guard(lock_);
    wake_.wait_for(guard, time, [this] { return cancelled_; });
}

void CancellableWait::Cancel() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        cancelled_ = true;
    }
    wake_.notify_all();
}

}  // namespace trevalunda::rfcsim
