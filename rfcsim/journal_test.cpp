/*
 * Checks the journal's text helpers and line builders against exact expected strings. It also
 * checks that Journal::Write appends one newline-terminated line per call, even from several
 * threads at once. The formatting tests build lines directly and compare them case by case. The
 * writing tests use a temporary folder and read the journal file back from it.
 */
#include "rfcsim/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "support/rfcsim/caller_records.h"
#include "support/temporary_folder.h"

namespace trevalunda::rfcsim {
namespace {

// Does nothing; it only gives the environment record a non-null error handler, so its line shows
// handler=set.
void Handler(char*) {}

TEST(JournalTest, TextsAreQuotedOrNull) {
    std::string text = "sap prd";
    // Blanks inside the text are kept and nothing is escaped.
    EXPECT_EQ(Quoted(text.data()), "\"sap prd\"");
    EXPECT_EQ(Quoted(nullptr), "null");
    // An empty text still gets both quotes.
    EXPECT_EQ(InQuotes(""), "\"\"");
}

TEST(JournalTest, MaskingKeepsBlanks) {
    EXPECT_EQ(Masked("secret    "), "******    ");
    EXPECT_EQ(Masked("a b"), "* *");
    EXPECT_EQ(Masked(""), "");
}

TEST(JournalTest, OpenLinesShowTheOptionsOfTheirMode) {
    // Only the fields set here differ from the request's defaults; the rest of each expected line
    // shows those defaults.
    testing::OpenRequest r3;
    r3.gatewayHost = "gwprd";
    testing::OpenRequest r2;
    r2.destination = "R2SYS";
    r2.mode = kRfcModeR2;
    r2.gatewayHost = "gw";
    r2.gatewayService = "sapgw00";
    struct Case {
        const char* name;
        std::string line;
        const char* expected;
    } cases[] = {
        {"R/3", OpenLine(*r3.Options(), 1, 1),
         "RfcOpen destination=\"PRD\" mode=0 client=\"100\" user=\"MONITOR     \" "
         "password=\"******    \" language=\"E\" trace=0 host=\"sapprd\" sysnr=0 "
         "gwhost=\"gwprd\" gwservice=null -> 1 open=1"},
        {"R/2", OpenLine(*r2.Options(), 0, 2),
         "RfcOpen destination=\"R2SYS\" mode=1 client=\"100\" user=\"MONITOR     \" "
         "password=\"******    \" language=\"E\" trace=0 gwhost=\"gw\" gwservice=\"sapgw00\" "
         "-> 0 open=2"},
    };
    // The case name goes into the failure message, so a failure shows which mode it came from.
    for (const Case& c : cases) {
        EXPECT_EQ(c.line, c.expected) << c.name;
    }
}

TEST(JournalTest, LinesOfTheOtherCalls) {
    std::string rfcsi = "RFCSI";
    std::string table = "EXCLUSIVE_LOCK_WAITERS";
    // The second member, the allocator, is left null, so the line shows allocator=null.
    RfcEnvironmentRecord environment{&Handler, nullptr};
    struct Case {
        std::string line;
        const char* expected;
    } cases[] = {
        {EnvironmentLine(environment), "RfcEnvironment handler=set allocator=null"},
        {OpenExLine("CLIENT=100 USER=MONITOR PASSWD=****** LANG=D DEST=C11", 3, 2),
         "RfcOpenEx \"CLIENT=100 USER=MONITOR PASSWD=****** LANG=D DEST=C11\" -> 3 open=2"},
        {InstallStructureLine(rfcsi.data(), 18, 101),
         "RfcInstallStructure \"RFCSI\" rows=18 -> 101"},
        {CallLine(1, "RFC_SYSTEM_INFO", 0), "RfcCall 1 \"RFC_SYSTEM_INFO\" -> 0"},
        {ReceiveLine(1, "RFC_SYSTEM_INFO", 2), "RfcReceive 1 \"RFC_SYSTEM_INFO\" -> 2"},
        {ItCreateLine(table.data(), 276), "ItCreate \"EXCLUSIVE_LOCK_WAITERS\" 276"},
        {ItFillLine(3), "ItFill -> 3"},
        {ItGetLineLine(1), "ItGetLine 1"},
        {ItDeleteLine(0), "ItDelete -> 0"},
        {CloseLine(1, 0), "RfcClose 1 open=0"},
        {LastErrorLine(), "RfcLastError"},
        {ErrorHandlerLine("RfcReceive"), "ErrorHandler \"RfcReceive\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line, c.expected);
    }
}

TEST(JournalTest, AppendsOneLineEach) {
    trevalunda::testing::TemporaryFolder folder;
    const Journal journal(folder.Path());
    journal.Write("first");
    journal.Write("second");
    // Each Write adds its own line feed, so two writes give two terminated lines in call order.
    EXPECT_EQ(folder.Read("rfcsim.journal"), "first\nsecond\n");
}

TEST(JournalTest, LinesFromSeveralThreadsStayWhole) {
    trevalunda::testing::TemporaryFolder folder;
    const Journal journal(folder.Path());
    // Longer than a file stream's buffer, so that a line leaves the stream in pieces.
    constexpr std::size_t kLineLength = 20000;
    // Four writers of 25 lines each must give exactly 100 lines.
    constexpr std::size_t kLinesEach = 25;
    const std::string letters = "abcd";
    std::vector<std::thread> writers;
    for (const char letter : letters) {
        writers.emplace_back([&journal, letter] {
            for (std::size_t i = 0; i < kLinesEach; ++i) {
                journal.Write(std::string(kLineLength, letter));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    const std::vector<std::string> lines = folder.Lines("rfcsim.journal");
    EXPECT_EQ(lines.size(), letters.size() * kLinesEach);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A line is whole when it has the full length and one letter throughout; a mix of letters
        // or a short line means two writes interleaved.
        const bool whole =
            line.size() == kLineLength &&
            std::all_of(line.begin(), line.end(), [&line](char c) { return c == line.front(); });
        EXPECT_TRUE(whole) << "line " << i + 1 << " is mixed or cut, " << line.size()
                           << " characters";
    }
}

}  // namespace
}  // namespace trevalunda::rfcsim
