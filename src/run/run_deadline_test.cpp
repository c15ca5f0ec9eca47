/*
 * Tests that RunDeadline acts once its time passes and never after Stop, that DeadlineMessage
 * names the system and step, and that SharedOutput keeps the deadline from answering once the run
 * has begun its own answer.
 */
#include "run/run_deadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "platform/output_sink.h"
#include "rfc/rfc_client.h"

namespace trevalunda {
namespace {

using std::chrono::steady_clock;

TEST(RunDeadlineTest, ActsWhenTheDeadlinePassesBeforeTheRunEnds) {
    std::promise<void> acted;
    RunDeadline deadline;
    // The deadline is 20 ms away; the 30 s wait only bounds the test, should the action never run.
    deadline.Start(steady_clock::now() + std::chrono::milliseconds(20),
                   [&acted] { acted.set_value(); });
    EXPECT_EQ(acted.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(RunDeadlineTest, ARunThatEndsInTimeStopsIt) {
    std::atomic<bool> acted = false;
    {
        RunDeadline deadline;
        deadline.Start(steady_clock::now() + std::chrono::hours(1), [&acted] { acted = true; });
        // Stopped long before its hour is up, the action must not run; leaving the scope after
        // Stop, and Stop on a deadline never started, must not run it either.
        deadline.Stop();
    }
    RunDeadline neverStarted;
    neverStarted.Stop();
    EXPECT_FALSE(acted);
}

TEST(RunDeadlineTest, MessageNamesTheSystemAndTheStep) {
    EXPECT_EQ(DeadlineMessage(50, RfcStep{"PRD", "logon"}),
              "Error 1060: PRD did not answer within 50 s (logon)...");
    EXPECT_EQ(DeadlineMessage(1, RfcStep{"QAS", "S_DB_EXCLUSIVE_LOCK_WAITERS"}),
              "Error 1060: QAS did not answer within 1 s (S_DB_EXCLUSIVE_LOCK_WAITERS)...");
    EXPECT_EQ(DeadlineMessage(3600, std::nullopt),
              "Error 1060: The run did not end within 3600 s...");
    EXPECT_EQ(DeadlineMessage(50, RfcStep{"", std::string(kLoadingStep)}),
              "Error 1060: The RFC library did not load within 50 s...");
}

TEST(SharedOutputTest, TheDeadlineMayNotAnswerOnceTheRunAnswers) {
    platform::StringSink target;
    platform::SharedOutput output(target);
    bool runAnswers = true;
    // No answer has begun, so TakeOver reports false and the deadline may write.
    output.TakeOver(runAnswers);
    EXPECT_FALSE(runAnswers);

    platform::SharedOutput answered(target);
    answered.BeginAnswer();
    // After BeginAnswer, TakeOver reports true: the run answers, and the deadline must leave the
    // output to it.
    answered.TakeOver(runAnswers);
    EXPECT_TRUE(runAnswers);
}

}  // namespace
}  // namespace trevalunda
