/*
 * Tests the trace scan through its three public entries. TraceFinding is given a text directly,
 * while DescribeRfcTrace and ScanRfcTrace read Dev_Rfc.Trc from a fake file system. The cases pin
 * down the chunk rules: a block start clears the message, an error line or arrow line replaces it,
 * and the last one wins. They also cover the three outcomes of no file, no message and a message,
 * and the reading of only the end of a large file.
 */
#include "rfc/trace_scan.h"

#include <gtest/gtest.h>

#include "support/fake_file_system.h"
#include "support/windows_text.h"

namespace trevalunda {
namespace {

// "ERROR short\n" is 12 characters, not more than the message column, so its message is empty. A
// long error line gives 87 characters because chunks are 99 long and the message starts at 12: 99
// − 12 = 87. The line's later chunks match no rule.
TEST(TraceScanTest, FindsTheLastErrorMessage) {
    struct Case {
        const char* name;
        std::optional<std::string> trace;
        std::string finding;
    } cases[] = {
        {"no trace file", std::nullopt, " - Look for Trace-File"},
        {"no matching chunk", "hello\nworld\n", " - Please Check Trace-File !"},
        {"error line", "ERROR       abc\n", " - abc"},
        {"arrow line", "T:00001======> abc\r\n", " - abc"},
        {"short error line", "ERROR short\n", " - Please Check Trace-File !"},
        {"block start resets", "ERROR       abc\n**** ERROR file opened\n",
         " - Please Check Trace-File !"},
        {"message after block start", "**** ERROR file opened\nxxxxxxx======> partner down\n",
         " - partner down"},
        {"last message wins", "ERROR       first\nERROR       second\n", " - second"},
        {"later non-matching lines keep it", "ERROR       abc\nother text\n", " - abc"},
        {"error line that is also an arrow line", "ERROR x======> arrow\n", " - arrow"},
        {"message of a long line is its first chunk", "ERROR       " + std::string(120, 'm') + "\n",
         " - " + std::string(87, 'm')},
        {"UTF-16 trace", testing::Utf16WithMark(u"ERROR       Verbindung f\u00FCr \u4E2D\r\n"),
         " - Verbindung f\xFCr ?"},
        {"UTF-8 mark before an arrow line", testing::Utf8WithMark("T:00001======> abc\r\n"),
         " - abc"},
    };
    for (const Case& c : cases) {
        // The case name is streamed into the failure so a failing row names itself.
        EXPECT_EQ(TraceFinding(c.trace), c.finding) << c.name;
    }
}

TEST(TraceScanTest, DescribesTheTraceFileInWords) {
    struct Case {
        const char* name;
        std::optional<std::string> trace;
        std::string description;
    } cases[] = {
        {"no trace file", std::nullopt, "Dev_Rfc.Trc: not in the working folder"},
        {"no error message", "hello\n", "Dev_Rfc.Trc: no error message in it"},
        {"error message", "ERROR       partner down\n", "Dev_Rfc.Trc: partner down"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh fake file system, and the trace file is added only when the case
        // has one, so "not in the working folder" comes from its absence.
        testing::FakeFileSystem files;
        if (c.trace) {
            files.Add("Dev_Rfc.Trc", *c.trace);
        }
        EXPECT_EQ(DescribeRfcTrace(files), c.description) << c.name;
    }
}

// A trace file that nobody removes grows for ever: its end alone is read, and the finding is
// the same as the whole file's when the last failure stands at the end.
TEST(TraceScanTest, LargeTraceFileGivesTheFindingOfItsEnd) {
    // This old failure lies more than the 1 MiB read window before the end, so a correct scan
    // never reports it.
    const std::string earlier = "**** ERROR file opened\nERROR       old failure\n";
    std::string filler;
    // The filler grows past 3 MiB, three read windows, with line lengths that vary with its size.
    while (filler.size() < 3 * 1024 * 1024) {
        filler += "T:00001 an ordinary line of the library's trace, " +
                  std::string(filler.size() % 150, 'x') + "\r\n";
    }
    // The UTF-16 case widens each filler character to two bytes, and its mark stands only at the
    // file's beginning, so the end read must carry the mark over to decode.
    struct Case {
        const char* name;
        std::string trace;
        std::string finding;
    } cases[] = {
        {"last failure at the end",
         earlier + filler + "**** ERROR file opened\nxxxxxxx======> partner down\r\n",
         " - partner down"},
        {"block start at the end", earlier + filler + "**** ERROR file opened\n",
         " - Please Check Trace-File !"},
        {"UTF-16 with its mark at the beginning",
         testing::Utf16WithMark(std::u16string(filler.begin(), filler.end()) +
                                u"ERROR       Verbindung f\u00FCr PRD\r\n"),
         " - Verbindung f\xFCr PRD"},
        {"one line of megabytes ending in a message",
         std::string(3 * 1024 * 1024 + 7, 'y') + "\nERROR       abc\n", " - abc"},
    };
    // In the last case the window begins inside the single long line, so its first part is skipped
    // up to the newline and only the error line after it counts.
    for (const Case& c : cases) {
        testing::FakeFileSystem files;
        files.Add("Dev_Rfc.Trc", c.trace);
        EXPECT_EQ(ScanRfcTrace(files), c.finding) << c.name;
    }
}

}  // namespace
}  // namespace trevalunda
