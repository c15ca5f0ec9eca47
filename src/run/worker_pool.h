#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "base/mutex.h"

namespace trevalunda {

// Work that the pool does on a thread of its own.
class PoolJob {
  public:
    virtual ~PoolJob() = default;
    // On the job's thread: the work whose answer the run waits for.
    virtual void Work() = 0;
    // On the job's thread, once the answer is known: what is left to do (closing a
    // connection), which no longer holds up the run.
    virtual void Release() = 0;
    // From the run's thread: the job passed its time limit, or the run ends before it is done;
    // whatever it waits for is to end now, and its answer no longer counts.
    virtual void Cancel() = 0;
};

// Runs jobs side by side, each on a thread of its own, at most `width` at a time. A job that
// has not answered within the time limit is cancelled and given up: it leaves its place to the
// next job, and its thread is left to end on its own; so is the thread of a job whose release
// outlasts the limit. The pool never waits for a thread that it gave up.
class WorkerPool {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // A limit of 0 means none.
    WorkerPool(std::size_t width, std::chrono::seconds limit);
    // Joins the threads that have ended and leaves the others to themselves.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // True while fewer than `width` jobs hold a place.
    bool HasRoom() const EXCLUDES(shared_->lock);
    // True when no job holds a place any more: every thread ended or was given up.
    bool Idle() const EXCLUDES(shared_->lock);
    void Start(std::shared_ptr<PoolJob> job) EXCLUDES(shared_->lock);

    // Waits until a job answered or ended since the last wait, or the limit of one passed,
    // which gives that job up; at `until` at the latest.
    void WaitForNews(std::optional<TimePoint> until = std::nullopt) EXCLUDES(shared_->lock);

    // The run ends: every job that has not answered is cancelled and given up.
    void CancelAll() EXCLUDES(shared_->lock);

    // The run ends before every job has answered: each that has not is cancelled, and keeps its
    // place until its thread ends (Finish).
    void CancelUnanswered() EXCLUDES(shared_->lock);
    // The run has answered: waits for the threads of the jobs that hold a place to end (their
    // releases close their connections), each until its limit and all of them until `until` at
    // the latest (none: no bound); what outlasts that is cancelled, where it has not answered,
    // and given up.
    void Finish(std::optional<TimePoint> until) EXCLUDES(shared_->lock);

    // True when a thread was given up: it may still run, even in its last steps after its job,
    // so that the process must end without waiting for it.
    bool LeavesThreadsBehind() const EXCLUDES(shared_->lock);

  private:
    struct Worker {
        std::shared_ptr<PoolJob> job;
        TimePoint limit;
        bool answered = false;
        bool ended = false;
        bool givenUp = false;
        bool cancelled = false;
    };
    // What the threads share with the pool; it outlives the pool for threads left behind.
    struct Shared {
        Mutex lock;
        std::condition_variable news;
        bool hasNews GUARDED_BY(lock) = false;
        std::vector<Worker> workers GUARDED_BY(lock);
        // The workers that hold a place, by their index: the order they started in, which is
        // the order of their limits.
        std::set<std::size_t> holding GUARDED_BY(lock);
        std::vector<std::size_t> toJoin GUARDED_BY(lock);  // ended threads to be joined
        std::size_t givenUp GUARDED_BY(lock) = 0;          // threads left to end on their own
        void Answered(std::size_t index) EXCLUDES(lock);
        void Ended(std::size_t index) EXCLUDES(lock);
    };

    // When the first job that holds a place reaches its limit; nothing without a limit. Under
    // the lock.
    std::optional<TimePoint> EarliestLimit() const REQUIRES(shared_->lock);
    // Gives up the jobs whose limit has passed, which is news; adds the ones that have not
    // answered yet to those to be cancelled. Under the lock.
    void GiveUpOverdue(std::vector<std::shared_ptr<PoolJob>>& toCancel) REQUIRES(shared_->lock);
    // Notes the job to be cancelled, unless it has answered or was cancelled before. Under the
    // lock.
    void ToCancel(std::size_t index, std::vector<std::shared_ptr<PoolJob>>& toCancel)
        REQUIRES(shared_->lock);
    // Gives the worker up: its place is free and its thread is left to end on its own. Under
    // the lock.
    void GiveUp(std::size_t index) REQUIRES(shared_->lock);
    // Joins the threads that ended, outside the lock.
    void JoinEnded() EXCLUDES(shared_->lock);

    std::size_t width_;
    std::chrono::seconds limit_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::vector<std::thread> threads_;  // by the index of their worker; only the run's thread
};

}  // namespace trevalunda
