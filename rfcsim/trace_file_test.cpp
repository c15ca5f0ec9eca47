/*
 * Tests the trace file helpers: the two default failure lines put the reason at the thirteenth
 * character, the timestamp has eight digits, a space and six digits, and AppendTraceLines adds
 * each line with a newline to Dev_Rfc.Trc without overwriting what is there.
 */
#include "rfcsim/trace_file.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/temporary_folder.h"

namespace trevalunda::rfcsim {
namespace {

TEST(TraceFileTest, DefaultLinesPutTheReasonAtTheThirteenthCharacter) {
    const std::vector<std::string> lines =
        DefaultFailureLines("Name or password is incorrect", "20240131 142501");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "**** ERROR file opened at 20240131 142501, rfcsim");
    EXPECT_EQ(lines[1], "ERROR       Name or password is incorrect");
    // "ERROR" and seven spaces make twelve characters, so the reason starts at index 12.
    EXPECT_EQ(lines[1].substr(12), "Name or password is incorrect");
}

TEST(TraceFileTest, TimestampIsDateAndTime) {
    EXPECT_TRUE(std::regex_match(TraceTimestamp(), std::regex("[0-9]{8} [0-9]{6}")))
        << TraceTimestamp();
}

TEST(TraceFileTest, AppendsToTheFile) {
    trevalunda::testing::TemporaryFolder folder;
    AppendTraceLines(folder.Path(), {"a", "b"});
    AppendTraceLines(folder.Path(), {"c"});
    EXPECT_EQ(folder.Read("Dev_Rfc.Trc"), "a\nb\nc\n");
}

}  // namespace
}  // namespace trevalunda::rfcsim
