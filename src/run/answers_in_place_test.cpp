/*
 * Checks the Error 1060 wording for a remote step, for no step and for the loading step. It also
 * checks that TakeOver clears the run's permission to answer, except when BeginAnswer has already
 * been called.
 */
#include "run/answers_in_place.h"

#include <gtest/gtest.h>

#include "platform/output_sink.h"
#include "rfc/rfc_client.h"

namespace trevalunda {
namespace {

TEST(RunDeadlineTest, MessageNamesTheSystemAndTheStep) {
    EXPECT_EQ(DeadlineMessage(50, RfcStep{"PRD", "logon"}),
              "Error 1060: PRD did not answer within 50 s (logon)...");
    EXPECT_EQ(DeadlineMessage(1, RfcStep{"QAS", "S_DB_EXCLUSIVE_LOCK_WAITERS"}),
              "Error 1060: QAS did not answer within 1 s (S_DB_EXCLUSIVE_LOCK_WAITERS)...");
    EXPECT_EQ(DeadlineMessage(3600, std::nullopt),
              "Error 1060: The run did not end within 3600 s...");
    // The loading step is recognised by the step alone, and its empty destination is never quoted.
    EXPECT_EQ(DeadlineMessage(50, RfcStep{"", std::string(kLoadingStep)}),
              "Error 1060: The RFC library did not load within 50 s...");
}

TEST(SharedOutputTest, TheDeadlineMayNotAnswerOnceTheRunAnswers) {
    platform::StringSink target;
    platform::SharedOutput output(target);
    bool runAnswers = true;
    output.TakeOver(runAnswers);
    EXPECT_FALSE(runAnswers);

    platform::SharedOutput answered(target);
    answered.BeginAnswer();
    answered.TakeOver(runAnswers);
    EXPECT_TRUE(runAnswers);
}

}  // namespace
}  // namespace trevalunda
