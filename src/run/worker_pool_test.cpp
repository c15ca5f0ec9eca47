#include "run/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace trevalunda {
namespace {

// A job whose work and release each wait until the test lets them go on, or the job is
// cancelled.
class GateJob final : public PoolJob {
  public:
    void Work() override { WaitFor(worked_); }
    void Release() override { WaitFor(released_); }
    void Cancel() override {
        Open(cancelled_);
        Open(worked_);
    }

    void LetWork() { Open(worked_); }
    void LetRelease() { Open(released_); }
    bool Cancelled() {
        const std::lock_guard guard(lock_);
        return cancelled_;
    }

  private:
    void WaitFor(bool& gate) {
        std::unique_lock guard(lock_);
        opened_.wait(guard, [&] { return gate; });
    }
    void Open(bool& gate) {
        {
            const std::lock_guard guard(lock_);
            gate = true;
        }
        opened_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable opened_;
    bool worked_ = false;
    bool released_ = false;
    bool cancelled_ = false;
};

std::vector<std::shared_ptr<GateJob>> Jobs(int count) {
    std::vector<std::shared_ptr<GateJob>> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.push_back(std::make_shared<GateJob>());
    }
    return jobs;
}

TEST(WorkerPoolTest, AJobHoldsItsPlaceUntilItsThreadEnds) {
    const auto jobs = Jobs(3);
    WorkerPool pool(2, std::chrono::seconds(0));
    pool.Start(jobs[0]);
    pool.Start(jobs[1]);
    EXPECT_FALSE(pool.HasRoom());
    jobs[1]->LetWork();
    pool.WaitForNews();
    EXPECT_FALSE(pool.HasRoom()) << "answered, but still releasing";
    jobs[1]->LetRelease();
    while (!pool.HasRoom()) {
        pool.WaitForNews();
    }
    pool.Start(jobs[2]);
    for (const auto& job : {jobs[0], jobs[2]}) {
        job->LetWork();
        job->LetRelease();
    }
    while (!pool.Idle()) {
        pool.WaitForNews();
    }
    EXPECT_FALSE(pool.LeavesThreadsBehind());
    for (const auto& job : jobs) {
        EXPECT_FALSE(job->Cancelled());
    }
}

TEST(WorkerPoolTest, JobPastItsLimitIsCancelledAndLeavesItsPlace) {
    const auto jobs = Jobs(2);
    {
        WorkerPool pool(1, std::chrono::seconds(1));
        pool.Start(jobs[0]);
        while (!pool.HasRoom()) {
            pool.WaitForNews();  // the limit passes: the job is given up
        }
        EXPECT_TRUE(jobs[0]->Cancelled());
        EXPECT_TRUE(pool.LeavesThreadsBehind()) << "its release still waits";

        // A job that answered in time but whose release outlasts the limit leaves its place
        // without being cancelled.
        pool.Start(jobs[1]);
        jobs[1]->LetWork();
        while (!pool.Idle()) {
            pool.WaitForNews();
        }
        EXPECT_FALSE(jobs[1]->Cancelled());
    }
    // The pool is gone; the threads it left behind end on their own.
    for (const auto& job : jobs) {
        job->LetRelease();
    }
}

TEST(WorkerPoolTest, EndOfTheRunCancelsTheJobsThatHaveNotAnswered) {
    const auto jobs = Jobs(3);
    {
        WorkerPool pool(3, std::chrono::seconds(0));
        for (const auto& job : jobs) {
            pool.Start(job);
        }
        jobs[0]->LetWork();
        jobs[0]->LetRelease();
        pool.CancelAll();
        EXPECT_TRUE(pool.Idle());
        EXPECT_TRUE(jobs[1]->Cancelled());
        EXPECT_TRUE(jobs[2]->Cancelled());
    }
    for (const auto& job : jobs) {
        job->LetRelease();
    }
}

// A fatal verdict ends the run while one job still releases and one has not answered: the latter
// is cancelled at once, and the run waits for both threads once it has answered.
TEST(WorkerPoolTest, EndOfTheRunWaitsForTheReleasesOfItsJobs) {
    const auto jobs = Jobs(2);
    WorkerPool pool(2, std::chrono::seconds(0));
    for (const auto& job : jobs) {
        pool.Start(job);
    }
    jobs[0]->LetWork();
    pool.WaitForNews();
    pool.CancelUnanswered();
    EXPECT_FALSE(jobs[0]->Cancelled()) << "it has answered";
    EXPECT_TRUE(jobs[1]->Cancelled());
    EXPECT_FALSE(pool.Idle()) << "both still hold their places";
    std::thread releasing([&] {
        for (const auto& job : jobs) {
            job->LetRelease();
        }
    });
    pool.Finish(std::chrono::steady_clock::now() + std::chrono::minutes(10));
    releasing.join();
    EXPECT_TRUE(pool.Idle());
    EXPECT_FALSE(pool.LeavesThreadsBehind());
}

// What outlasts the time left is given up: a release past the job's own limit, or past the end
// that the run sets (its deadline); a job that has not answered by then is cancelled.
TEST(WorkerPoolTest, EndOfTheRunGivesUpWhatOutlastsTheTimeLeft) {
    const struct {
        const char* name;
        int limitSeconds;
        bool bounded;  // the run ends the wait, else the job's limit
        bool answered;
    } cases[] = {
        {"release past the limit", 1, false, true},
        {"release past the run's end", 0, true, true},
        {"no answer by the run's end", 0, true, false},
    };
    for (const auto& c : cases) {
        const auto job = std::make_shared<GateJob>();
        {
            WorkerPool pool(1, std::chrono::seconds(c.limitSeconds));
            pool.Start(job);
            if (c.answered) {
                job->LetWork();
            }
            std::optional<WorkerPool::TimePoint> until;
            if (c.bounded) {
                until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            }
            pool.Finish(until);
            EXPECT_TRUE(pool.Idle()) << c.name;
            EXPECT_TRUE(pool.LeavesThreadsBehind()) << c.name;
            EXPECT_EQ(job->Cancelled(), !c.answered) << c.name;
        }
        job->LetRelease();  // the thread left behind ends on its own
    }
}

}  // namespace
}  // namespace trevalunda
