/*
 * Runs each job on a thread of its own, while the run's thread waits on one condition variable for
 * news: a job answered, one ended, or one passed its limit. The threads share a block held by
 * shared_ptr, so a thread that was given up can still report after the pool is gone. holding lists
 * the indexes in the order the jobs started. Because each limit is its start time plus the same
 * limit_, the first index in holding always has the earliest limit. Joins and cancels happen
 * outside the lock.
 */
#include "run/worker_pool.h"

#include <utility>

namespace trevalunda {

void WorkerPool::Shared::Answered(std::size_t index) {
    {
        const MutexLock guard(lock);
        // Once answered, a job is skipped by later cancels.
        workers[index].answered = true;
        hasNews = true;
    }
    news.notify_all();
}

void WorkerPool::Shared::Ended(std::size_t index) {
    {
        const MutexLock guard(lock);
        Worker& worker = workers[index];
        worker.ended = true;
        // A given-up thread was detached, so it must not be queued for joining.
        if (!worker.givenUp) {
            holding.erase(index);
            toJoin.push_back(index);
        }
        hasNews = true;
    }
    news.notify_all();
}

WorkerPool::WorkerPool(std::size_t width, std::chrono::seconds limit)
    : width_(width), limit_(limit) {}

WorkerPool::~WorkerPool() {
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();  // every thread not given up has ended once the pool is idle
        }
    }
}

bool WorkerPool::HasRoom() const {
    const MutexLock guard(shared_->lock);
    return shared_->holding.size() < width_;
}

bool WorkerPool::Idle() const {
    const MutexLock guard(shared_->lock);
    return shared_->holding.empty();
}

void WorkerPool::Start(std::shared_ptr<PoolJob> job) {
    std::size_t index = 0;
    {
        const MutexLock guard(shared_->lock);
        index = shared_->workers.size();
        // The limit is set even when limit_ is 0; EarliestLimit then ignores it.
        shared_->workers.push_back({job, std::chrono::steady_clock::now() + limit_});
        shared_->holding.insert(index);
    }
    // The lambda holds its own copy of the shared_ptr, so the shared block outlives the pool for
    // detached threads.
    threads_.emplace_back([shared = shared_, index, job = std::move(job)] {
        job->Work();
        // Answered comes before Release, so the run can go on while the job closes its connection.
        shared->Answered(index);
        job->Release();
        shared->Ended(index);
    });
}

std::optional<WorkerPool::TimePoint> WorkerPool::EarliestLimit() const {
    if (limit_.count() == 0 || shared_->holding.empty()) {
        return std::nullopt;
    }
    // The lowest index started first and so reaches its limit first.
    return shared_->workers[*shared_->holding.begin()].limit;
}

void WorkerPool::GiveUp(std::size_t index) {
    shared_->workers[index].givenUp = true;
    shared_->holding.erase(index);
    ++shared_->givenUp;
    // threads_ and workers share each index, since Start pushes to both on the run's thread.
    threads_[index].detach();
}

void WorkerPool::ToCancel(std::size_t index, std::vector<std::shared_ptr<PoolJob>>& toCancel) {
    Worker& worker = shared_->workers[index];
    if (!worker.answered && !worker.cancelled) {
        worker.cancelled = true;
        toCancel.push_back(worker.job);
    }
}

void WorkerPool::GiveUpOverdue(std::vector<std::shared_ptr<PoolJob>>& toCancel) {
    const auto now = std::chrono::steady_clock::now();
    // Overdue jobs are given up in start order, stopping at the first one not yet due.
    while (const auto earliest = EarliestLimit()) {
        if (now < *earliest) {
            break;
        }
        const std::size_t index = *shared_->holding.begin();
        GiveUp(index);
        shared_->hasNews = true;  // a place is free again
        ToCancel(index, toCancel);
    }
}

void WorkerPool::WaitForNews(std::optional<TimePoint> until) {
    std::vector<std::shared_ptr<PoolJob>> overdue;
    {
        const MutexLock guard(shared_->lock);
        while (!shared_->hasNews) {
            std::optional<TimePoint> wake = EarliestLimit();
            // The wait ends at the earlier of `until` and the first job's limit.
            if (until && (!wake || *until < *wake)) {
                wake = until;
            }
            if (wake) {
                shared_->lock.WaitUntil(shared_->news, *wake);
            } else {
                shared_->lock.Wait(shared_->news);
            }
            // GiveUpOverdue sets hasNews when it gives a job up, which ends the loop.
            GiveUpOverdue(overdue);
            // Once `until` has passed the wait ends even without news.
            if (until && std::chrono::steady_clock::now() >= *until) {
                break;
            }
        }
        // The flag is reset, so the next wait needs fresh news.
        shared_->hasNews = false;
    }
    JoinEnded();
    // Outside the lock: a cancel may call the library, whose thread then reports to the pool.
    for (const std::shared_ptr<PoolJob>& job : overdue) {
        job->Cancel();
    }
}

void WorkerPool::JoinEnded() {
    std::vector<std::size_t> ended;
    {
        const MutexLock guard(shared_->lock);
        // The swap empties the queue under the lock; the joins run outside it, so threads still in
        // Ended can take the lock.
        ended.swap(shared_->toJoin);
    }
    for (const std::size_t index : ended) {
        threads_[index].join();
    }
}

void WorkerPool::CancelAll() {
    std::vector<std::shared_ptr<PoolJob>> unanswered;
    {
        const MutexLock guard(shared_->lock);
        // Answered jobs still in their release are given up too, but only unanswered ones are
        // cancelled.
        while (!shared_->holding.empty()) {
            const std::size_t index = *shared_->holding.begin();
            GiveUp(index);
            ToCancel(index, unanswered);
        }
    }
    for (const std::shared_ptr<PoolJob>& job : unanswered) {
        job->Cancel();
    }
}

void WorkerPool::CancelUnanswered() {
    std::vector<std::shared_ptr<PoolJob>> unanswered;
    {
        const MutexLock guard(shared_->lock);
        for (const std::size_t index : shared_->holding) {
            ToCancel(index, unanswered);
        }
    }
    for (const std::shared_ptr<PoolJob>& job : unanswered) {
        job->Cancel();
    }
}

void WorkerPool::Finish(std::optional<TimePoint> until) {
    while (!Idle()) {
        if (until && std::chrono::steady_clock::now() >= *until) {
            // When `until` passes before the pool is idle, the rest is cancelled and given up,
            // which empties holding.
            CancelAll();
            break;
        }
        WaitForNews(until);
    }
    JoinEnded();
}

bool WorkerPool::LeavesThreadsBehind() const {
    const MutexLock guard(shared_->lock);
    return shared_->givenUp > 0;
}

}  // namespace trevalunda
