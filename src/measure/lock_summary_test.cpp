/*
 * Tests the lock figures, the way repeated holders are counted across compaction, the text and
 * document forms of the lock result, and the Oracle name check. Every test builds its own objects,
 * so the cases share no state.
 */
#include "measure/lock_summary.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "measure/measure_system.h"
#include "output/result_document.h"

namespace trevalunda {

namespace {

// Builds a line whose holder has the given SID and host. The waiter is the same in every line, so
// only holder, host and times vary between cases.
LockWaiter Line(std::string object, std::int32_t holder, std::string host, std::uint32_t held,
                std::uint32_t waited) {
    LockWaiter line;
    line.object = std::move(object);
    line.holder = {holder, std::move(host), 4000 + holder};
    line.waiter = {300, "w", 5000};
    line.heldSeconds = held;
    line.waitedSeconds = waited;
    return line;
}

// Feeds the lines in order to a fresh summary and reads the figures once, as a caller would.
LockFigures FiguresOf(const std::vector<LockWaiter>& lines) {
    LockSummary summary;
    for (const LockWaiter& line : lines) {
        summary.Take(line);
    }
    return summary.Figures();
}

// The tie case expects blockers 2 because lines B and C share SID 2 on host h. The expected
// longest is A because a later equal wait does not replace it.
TEST(LockSummaryTest, LongestWaitOldestLockAndBlockers) {
    struct Case {
        const char* name;
        std::vector<LockWaiter> lines;
        std::uint32_t longestWait;
        std::uint32_t oldestLock;
        std::uint32_t blockers;
        std::string longestObject;  // empty: no line
    } cases[] = {
        {"no waiters", {}, 0, 0, 0, ""},
        {"one", {Line("A", 1, "h", 10, 5)}, 5, 10, 1, "A"},
        {"the longest wait holds not the oldest lock",
         {Line("A", 1, "h", 500, 5), Line("B", 2, "h", 20, 90), Line("C", 3, "h", 30, 40)},
         90,
         500,
         3,
         "B"},
        {"a tie goes to the first line",
         {Line("A", 1, "h", 1, 7), Line("B", 2, "h", 2, 7), Line("C", 2, "h", 9, 3)},
         7,
         9,
         2,
         "A"},
        {"every wait 0: the first line",
         {Line("A", 1, "h", 0, 0), Line("B", 1, "h", 0, 0)},
         0,
         0,
         1,
         "A"},
        {"one holder blocks many",
         {Line("A", 7, "h", 1, 1), Line("B", 7, "h", 2, 2)},
         2,
         2,
         1,
         "B"},
        {"the same SID on two hosts is two sessions",
         {Line("A", 7, "h1", 1, 1), Line("B", 7, "h2", 1, 1), Line("C", 7, "?", 1, 1)},
         1,
         1,
         3,
         "A"},
        {"host and SID tell apart, not the process",
         {Line("A", 7, "h", 1, 1), Line("B", 8, "h", 1, 1)},
         1,
         1,
         2,
         "A"},
        {"largest times",
         {Line("A", 1, "h", 2147483647, 2147483647)},
         2147483647,
         2147483647,
         1,
         "A"},
    };
    // For the empty case there is no longest line, so the comparison uses an empty object name.
    for (const Case& c : cases) {
        const LockFigures figures = FiguresOf(c.lines);
        EXPECT_EQ(figures.longestWait, c.longestWait) << c.name;
        EXPECT_EQ(figures.oldestLock, c.oldestLock) << c.name;
        EXPECT_EQ(figures.blockers, c.blockers) << c.name;
        EXPECT_EQ(figures.longest ? figures.longest->object : "", c.longestObject) << c.name;
    }
}

// Many lines of few holders, and many holders each seen twice, cross the points where repeats
// are dropped.
TEST(LockSummaryTest, BlockersAmongManyLines) {
    // The SIDs i % 3 and the hosts i % 2 give all six pairs, because 3 and 2 share no factor. With
    // only six distinct holders, the vector is compacted each time it grows back to 4096.
    LockSummary few;
    for (int i = 0; i < 100000; ++i) {
        few.Take(Line("A", i % 3, i % 2 == 0 ? "h1" : "h2", 1, 1));
    }
    EXPECT_EQ(few.Figures().blockers, 6u);
    // The second round repeats each of the 30000 holders, so the 60000 keys cross thresholds that
    // grow with the distinct count. The count must still come out at 30000.
    LockSummary many;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 30000; ++i) {
            many.Take(Line("A", i, "h", 1, 1));
        }
    }
    EXPECT_EQ(many.Figures().blockers, 30000u);
    // A SID of -1 seen twice counts once, and it stays apart from SID 1.
    LockSummary negative;
    negative.Take(Line("A", -1, "h", 1, 1));
    negative.Take(Line("A", -1, "h", 1, 1));
    negative.Take(Line("A", 1, "h", 1, 1));
    EXPECT_EQ(negative.Figures().blockers, 2u);
}

TEST(LockSummaryTest, TextOfTheFigures) {
    // Default figures have no longest line, so the text has no parenthesis.
    EXPECT_EQ(LockFiguresText({}), "Longest_Wait=0 s Blockers=0 ");
    LockFigures figures;
    figures.longestWait = 90;
    figures.oldestLock = 600;
    figures.blockers = 3;
    figures.longest = Line("SAPSR3.NRIV", 203, "sapprd01", 180, 90);
    EXPECT_EQ(LockFiguresText(figures),
              "Longest_Wait=90 s (SAPSR3.NRIV, held by session 203 on sapprd01 for 180 s) "
              "Blockers=3 ");
}

TEST(LockSummaryTest, DetailedResultInTheXmlForm) {
    LockFigures figures;
    figures.longestWait = 1234567;
    figures.oldestLock = 7;
    figures.blockers = 1;
    figures.longest = Line("<A&B>", -3, "?", 7, 1234567);
    ResultDocument document;
    // {10, 100} gives both a warning and an error limit on No_of_Locks. {nullopt, 600} gives only
    // an error limit on Longest_Wait. Oldest_Lock and Blockers are given no limits, so their
    // results have no LimitMode.
    WriteLockResult(document, "C11", 1234, figures, {10, 100}, {std::nullopt, 600});
    // The object name <A&B> appears escaped in the text. The count shows as 1.234 in the text but
    // stays 1234 in the Value element.
    EXPECT_EQ(document.Text(),
              "\n<Prtg>\n\n<Text>(C11) Oracle-Locks: No_of_Locks=1.234 Longest_Wait=1234567 s "
              "(&lt;A&amp;B&gt;, held by session -3 on ? for 7 s) Blockers=1 </Text>\n"
              "\n<Result><Channel>No_of_Locks</Channel>\n<Value>1234</Value>"
              "\n<LimitMode>1</LimitMode>\n<LimitMaxWarning>10</LimitMaxWarning>"
              "\n<LimitMaxError>100</LimitMaxError></Result>\n"
              "\n<Result><Channel>Longest_Wait</Channel>\n<Unit>TimeSeconds</Unit>"
              "\n<Value>1234567</Value>\n<LimitMode>1</LimitMode>"
              "\n<LimitMaxError>600</LimitMaxError></Result>\n"
              "\n<Result><Channel>Oldest_Lock</Channel>\n<Unit>TimeSeconds</Unit>"
              "\n<Value>7</Value></Result>\n"
              "\n<Result><Channel>Blockers</Channel>\n<Value>1</Value></Result>\n"
              "\n</Prtg>\n");
}

}  // namespace

namespace {

// Grouping starts at four digits, with a dot every three digits from the right: 999 stays as it is
// and 1000 becomes 1.000.
TEST(LockResultTest, TextIsGroupedChannelIsNot) {
    struct Case {
        std::uint32_t count;
        std::string text;
        std::string value;
    } cases[] = {{0, "No_of_Locks=0 ", "0"},
                 {999, "No_of_Locks=999 ", "999"},
                 {1000, "No_of_Locks=1.000 ", "1000"},
                 {1234567, "No_of_Locks=1.234.567 ", "1234567"}};
    for (const Case& c : cases) {
        ResultDocument document;
        WriteLockResult(document, "C11", c.count);
        EXPECT_EQ(document.Text(),
                  "\n<Prtg>\n\n<Text>(C11) Oracle-Locks: " + c.text +
                      "</Text>\n\n<Result><Channel>No_of_Locks</Channel>\n<Value>" + c.value +
                      "</Value></Result>\n\n</Prtg>\n");
    }
}

TEST(SystemIdentityTest, OnlyOracleIsMeasured) {
    for (const char* name : {"ORACLE", "ORA"}) {
        EXPECT_TRUE(RunsOnOracle(name)) << name;
    }
    // The check is a case-sensitive prefix match, so "ora" fails, and so do "OR" and the empty
    // name, which are shorter than the prefix.
    for (const char* name : {"ora", "MSSQL", "DB6", "OR", ""}) {
        EXPECT_FALSE(RunsOnOracle(name)) << name;
    }
}

}  // namespace

}  // namespace trevalunda
