/*
 * Checks that call endings map to the sensor's messages and numbers, both for the classic
 * library's numeric outcome codes and for each ending directly.
 */
#include "measure/measure_system.h"

#include <gtest/gtest.h>

#include <string>

#include "rfc/classic/remote_calls.h"

namespace trevalunda {
namespace {

// The classic library's outcome codes, each to its message.
TEST(CallFailureTest, ClassicOutcomeCodesGiveTheSensorsMessages) {
    // Turns a classic code into an ending first, so each case tests the code-to-ending mapping and
    // the message together.
    const auto text = [](int code, const char* exception) {
        return CallFailureText(ClassicCallEnding(code), exception);
    };
    EXPECT_EQ(ClassicCallEnding(0), CallEnding::Answered);
    EXPECT_EQ(text(1, ""), "Error 1014: RFC-Failure raised !");
    EXPECT_EQ(text(2, "NOT_FOUND"), "Error 1012: Exception.: NOT_FOUND");
    // The system-exception message leaves out the exception text it is given.
    EXPECT_EQ(text(3, "ignored"), "Error 1013: Sys-Exception raised !");
    EXPECT_EQ(text(7, ""), "Error 1015: Other Failure raised !");
    // Codes with no ending of their own, such as 7 and -1, give the 1015 message.
    EXPECT_EQ(text(-1, ""), "Error 1015: Other Failure raised !");
}

TEST(CallFailureTest, EachEndingHasItsMessage) {
    const struct {
        CallEnding ending;
        const char* text;
    } cases[] = {
        {CallEnding::Exception, "Error 1012: Exception.: NOT_FOUND"},
        {CallEnding::SystemException, "Error 1013: Sys-Exception raised !"},
        {CallEnding::CommunicationFailure, "Error 1014: RFC-Failure raised !"},
        {CallEnding::OtherFailure, "Error 1015: Other Failure raised !"},
    };
    for (const auto& c : cases) {
        // The same exception is passed to every ending, but only the Exception ending includes it
        // in its text.
        EXPECT_EQ(CallFailureText(c.ending, "NOT_FOUND"), c.text);
        // The number of the message is the one its text begins with.
        EXPECT_TRUE(std::string(c.text).starts_with(
            "Error " + std::to_string(CallFailureNumber(c.ending)) + ": "))
            << c.text;
    }
}

}  // namespace
}  // namespace trevalunda
