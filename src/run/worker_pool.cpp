#include "run/worker_pool.h"

#include <utility>

namespace trevalunda {

void WorkerPool::Shared::Tell(std::size_t index, bool Worker::*what) {
    {
        const std::lock_guard guard(lock);
        workers[index].*what = true;
        hasNews = true;
    }
    news.notify_all();
}

WorkerPool::WorkerPool(std::size_t width, std::chrono::seconds limit)
    : width_(width), limit_(limit) {}

WorkerPool::~WorkerPool() {
    const std::lock_guard guard(shared_->lock);
    for (std::size_t i = 0; i < threads_.size(); ++i) {
        if (shared_->workers[i].ended) {
            threads_[i].join();
        } else {
            threads_[i].detach();
        }
    }
}

std::size_t WorkerPool::Places() const {
    std::size_t places = 0;
    for (const Worker& worker : shared_->workers) {
        places += worker.HoldsPlace() ? 1U : 0U;
    }
    return places;
}

bool WorkerPool::HasRoom() const {
    const std::lock_guard guard(shared_->lock);
    return Places() < width_;
}

bool WorkerPool::Idle() const {
    const std::lock_guard guard(shared_->lock);
    return Places() == 0;
}

void WorkerPool::Start(std::shared_ptr<PoolJob> job) {
    std::size_t index = 0;
    {
        const std::lock_guard guard(shared_->lock);
        index = shared_->workers.size();
        shared_->workers.push_back({job, std::chrono::steady_clock::now() + limit_});
    }
    threads_.emplace_back([shared = shared_, index, job = std::move(job)] {
        job->Work();
        shared->Tell(index, &Worker::answered);
        job->Release();
        shared->Tell(index, &Worker::ended);
    });
}

std::optional<std::chrono::steady_clock::time_point> WorkerPool::EarliestLimit() const {
    std::optional<std::chrono::steady_clock::time_point> earliest;
    if (limit_.count() == 0) {
        return earliest;
    }
    for (const Worker& worker : shared_->workers) {
        if (worker.HoldsPlace() && (!earliest || worker.limit < *earliest)) {
            earliest = worker.limit;
        }
    }
    return earliest;
}

std::vector<std::shared_ptr<PoolJob>> WorkerPool::GiveUpOverdue() {
    std::vector<std::shared_ptr<PoolJob>> overdue;
    if (limit_.count() == 0) {
        return overdue;
    }
    const auto now = std::chrono::steady_clock::now();
    for (Worker& worker : shared_->workers) {
        if (worker.HoldsPlace() && now >= worker.limit) {
            worker.givenUp = true;
            shared_->hasNews = true;  // a place is free again
            if (!worker.answered) {
                overdue.push_back(worker.job);
            }
        }
    }
    return overdue;
}

void WorkerPool::WaitForNews() {
    std::vector<std::shared_ptr<PoolJob>> overdue;
    {
        std::unique_lock guard(shared_->lock);
        while (!shared_->hasNews) {
            if (const auto earliest = EarliestLimit()) {
                shared_->news.wait_until(guard, *earliest);
            } else {
                shared_->news.wait(guard);
            }
            overdue = GiveUpOverdue();
        }
        shared_->hasNews = false;
    }
    // Outside the lock: a cancel may call the library, whose thread then reports to the pool.
    for (const std::shared_ptr<PoolJob>& job : overdue) {
        job->Cancel();
    }
}

void WorkerPool::CancelAll() {
    std::vector<std::shared_ptr<PoolJob>> unanswered;
    {
        const std::lock_guard guard(shared_->lock);
        for (Worker& worker : shared_->workers) {
            if (worker.HoldsPlace()) {
                worker.givenUp = true;
                if (!worker.answered) {
                    unanswered.push_back(worker.job);
                }
            }
        }
    }
    for (const std::shared_ptr<PoolJob>& job : unanswered) {
        job->Cancel();
    }
}

bool WorkerPool::LeavesThreadsBehind() const {
    const std::lock_guard guard(shared_->lock);
    for (const Worker& worker : shared_->workers) {
        if (!worker.ended) {
            return true;
        }
    }
    return false;
}

}  // namespace trevalunda
