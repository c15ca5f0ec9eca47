/*
 * Start runs Wait on a new thread that holds its own reference to the shared state, and blocks
 * until Wait reports that it runs. Stop marks stopping under the mutex and wakes Wait, which then
 * returns without acting. Stop joins only a thread kept with Join.
 */
#include "platform/deadline.h"

#include <utility>

namespace trevalunda::platform {

void DeadlineThread::Start(std::chrono::steady_clock::time_point deadline,
                           std::function<void()> onExpiry) {
    std::thread thread(Wait, shared_, deadline, std::move(onExpiry));
    if (ending_ == Ending::LetGo) {
        thread.detach();
    } else {
        thread_ = std::move(thread);
    }
    const MutexLock lock(shared_->mutex);
    while (!shared_->running) {
        shared_->mutex.Wait(shared_->changed);
    }
}

void DeadlineThread::Stop() {
    {
        const MutexLock lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->changed.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void DeadlineThread::Wait(const std::shared_ptr<Shared>& shared,
                          std::chrono::steady_clock::time_point deadline,
                          const std::function<void()>& onExpiry) {
    {
        const MutexLock lock(shared->mutex);
        shared->running = true;
        shared->changed.notify_all();
        while (!shared->stopping) {
            // A false return means the deadline passed; a true one, any wake, loops back to check
            // stopping again.
            if (!shared->mutex.WaitUntil(shared->changed, deadline)) {
                break;
            }
        }
        if (shared->stopping) {
            return;
        }
    }
    onExpiry();
}

}  // namespace trevalunda::platform
