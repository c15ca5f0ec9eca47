/*
 * Tests DeadlineThread: the action runs once the deadline passes, nothing runs when the owner
 * stops first, and an owner of a thread let go leaves its scope while the action still runs.
 */
#include "platform/deadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace trevalunda::platform {
namespace {

using std::chrono::steady_clock;

TEST(DeadlineThreadTest, ActsWhenTheDeadlinePassesBeforeTheRunEnds) {
    std::promise<void> acted;
    DeadlineThread deadline(DeadlineThread::Ending::Join);
    deadline.Start(steady_clock::now() + std::chrono::milliseconds(20),
                   [&acted] { acted.set_value(); });
    // The 30-second wait only bounds a failure; the 20 ms deadline should pass long before it.
    EXPECT_EQ(acted.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(DeadlineThreadTest, ARunThatEndsInTimeStopsIt) {
    std::atomic<bool> acted = false;
    {
        DeadlineThread deadline(DeadlineThread::Ending::Join);
        deadline.Start(steady_clock::now() + std::chrono::hours(1), [&acted] { acted = true; });
        deadline.Stop();
    }
    DeadlineThread neverStarted(DeadlineThread::Ending::Join);
    // Stop without Start finds no joinable thread and returns.
    neverStarted.Stop();
    EXPECT_FALSE(acted);
}

// The owner of a thread let go never waits for it, not even while its action runs.
TEST(DeadlineThreadTest, AnOwnerNeverWaitsForAThreadLetGo) {
    std::promise<void> acting;
    std::promise<void> proceed;
    std::shared_future<void> proceeding = proceed.get_future().share();
    // The promise is held through a shared pointer that the action captures, so it outlives this
    // scope while the let-go thread still runs.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> actionDone = done->get_future();
    {
        DeadlineThread deadline(DeadlineThread::Ending::LetGo);
        deadline.Start(steady_clock::now() + std::chrono::milliseconds(1),
                       [&acting, proceeding, done] {
                           acting.set_value();
                           proceeding.wait();
                           done->set_value();
                       });
        ASSERT_EQ(acting.get_future().wait_for(std::chrono::seconds(30)),
                  std::future_status::ready);
    }
    // The action may finish only after the owner is destroyed; a destructor that waited for the
    // thread would block forever.
    proceed.set_value();
    EXPECT_EQ(actionDone.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

}  // namespace
}  // namespace trevalunda::platform
