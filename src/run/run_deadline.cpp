#include "run/run_deadline.h"

#include <utility>

#include "rfc/rfc_client.h"

namespace trevalunda {

RunDeadline::~RunDeadline() {
    Stop();
}

// The run goes on only once the thread runs: on Windows a thread that has not started yet
// cannot start while a library that is loading holds the loader's lock, and the deadline's
// answer would wait for the library.
void RunDeadline::Start(std::chrono::steady_clock::time_point deadline,
                        std::function<void()> onExpiry) {
    std::unique_lock lock(mutex_);
    bool running = false;
    thread_ = std::thread([this, deadline, &running, action = std::move(onExpiry)] {
        std::unique_lock waiting(mutex_);
        running = true;
        stopped_.notify_all();
        if (!stopped_.wait_until(waiting, deadline, [this] { return stopping_; })) {
            waiting.unlock();
            action();
        }
    });
    stopped_.wait(lock, [&running] { return running; });
}

void RunDeadline::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string DeadlineMessage(int seconds, const std::optional<RfcStep>& step) {
    const std::string within = " within " + std::to_string(seconds) + " s";
    if (step && step->step == kLoadingStep) {
        return "Error 1060: The RFC library did not load" + within + "...";
    }
    if (step) {
        return "Error 1060: " + step->destination + " did not answer" + within + " (" + step->step +
               ")...";
    }
    return "Error 1060: The run did not end" + within + "...";
}

}  // namespace trevalunda
