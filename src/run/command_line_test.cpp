/*
 * Tests, with GoogleTest tables of cases, four things: how the command line becomes a run context,
 * how the parameter text finds keywords in any letter case but returns values as written, how the
 * channel number after "CH=" is read, and how the keyword table fills ParameterKeywords. A last
 * table checks which first arguments are answered as a request for help or the version instead of
 * starting a run. Each row goes through the function under test, and a failing expectation carries
 * the parameter text or the first argument so the row can be found.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include "base/version.h"

namespace trevalunda {

namespace {

TEST(RunContextTest, ReadsTheCommandLine) {
    // Each row lists the argument words, the parameter text expected from them and what the run
    // context should then hold. The rows show that the second and third words after the program
    // join with one blank and a further word is dropped ("more" is lost, "#" is kept). The item
    // name ends at "," or a blank and has its colons blanked, so "item=a:b c" gives "a b". The
    // item name keeps at most 90 of 100 characters, and any of "#", "$", "%" or "@" turns on
    // progress lines.
    struct Case {
        std::vector<std::string> arguments;
        std::string parameters;
        std::string item;
        bool itemRun;
        bool verbose;
    } cases[] = {
        {{"s", "PRD"}, "", "", false, false},
        {{"s", "PRD", "CH=1"}, "CH=1", "", false, false},
        {{"s", "PRD", "ITEM=No_of_Locks,X", "#", "more"},
         "ITEM=No_of_Locks,X #",
         "No_of_Locks",
         true,
         true},
        {{"s", "PRD", "item=a:b c"}, "item=a:b c", "a b", true, false},
        {{"s", "PRD", "x ITEM=" + std::string(100, 'i')},
         "x ITEM=" + std::string(100, 'i'),
         std::string(90, 'i'),
         true,
         false},
        {{"s", "PRD", "ITEM="}, "ITEM=", "", true, false},
        {{"s", "PRD", "$"}, "$", "", false, true},
        {{"s", "PRD", "a", "%"}, "a %", "", false, true},
        {{"s", "PRD", "", "@"}, " @", "", false, true},
        {{"s", ""}, "", "", false, false},
    };
    for (const Case& c : cases) {
        // A fixed start time makes the composed start line comparable below.
        const Result<RunContext> read = ReadCommandLine(c.arguments, "12:00:00");
        ASSERT_TRUE(read.ok()) << c.parameters;
        const RunContext& run = read.value();
        EXPECT_EQ(run.ProfileName, c.arguments[1]);
        EXPECT_EQ(run.ParameterString.Text(), c.parameters);
        EXPECT_EQ(run.ItemName, c.item) << c.parameters;
        EXPECT_EQ(run.itemRun, c.itemRun) << c.parameters;
        EXPECT_EQ(run.VerboseConsole, c.verbose) << c.parameters;
        // The start line shows the start time handed to ReadCommandLine.
        EXPECT_EQ(run.startLine, "* 12:00:00 SAP Trevalunda Vers 4.3 / 29.08.22");
    }
}

// With only the program name there is no profile name, and the read fails with error 1001 instead
// of giving a context.
TEST(RunContextTest, ProfileNameIsRequired) {
    const Result<RunContext> read = ReadCommandLine({"s"}, "12:00:00");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.fatal().message, "Error 1001: Parameter for Profile-Name is missing !");
}

// "ch=" and ",host=" are found through the upper-cased copy, while "SapHost" keeps its letter
// case. A keyword at the very end gives an empty value, not nothing, and only an absent keyword
// gives nothing.
TEST(ParameterTextTest, KeywordsInAnyCaseValuesAsWritten) {
    const ParameterText parameters("x ch=12,y ,host=SapHost no=");
    EXPECT_TRUE(parameters.Contains("CH="));
    EXPECT_EQ(parameters.ValueAfter(",HOST=", " ,"), "SapHost");
    EXPECT_EQ(parameters.ValueAfter("NO=", " ,"), "");
    EXPECT_EQ(parameters.ValueAfter("ITEM=", " ,"), std::nullopt);
}

// At most three characters after "CH=" are read, so "12345" gives 123, and reading stops before
// ",". A leading blank and a sign are accepted, text without digits or nothing at all gives 0
// rather than nothing, and the first "CH=" wins wherever it stands.
TEST(ParameterTextTest, SelectedChannel) {
    struct Case {
        const char* parameters;
        std::optional<long> channel;
    } cases[] = {
        {"", std::nullopt}, {"CH=1", 1},      {"ch=2", 2},   {"CH=12345", 123},
        {"CH=1,5", 1},      {"CH= 7", 7},     {"CH=-2", -2}, {"CH=x", 0},
        {"CH=", 0},         {"CH=3 CH=4", 3}, {"#CH=5", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParameterText(c.parameters).SelectedChannel(), c.channel) << c.parameters;
    }
}

// Text without any keyword sets nothing; the second text sets every field, each keyword written in
// a letter case of its own.
TEST(ParameterKeywordsTest, EveryKeywordOfTheTable) {
    const ParameterKeywords none = ReadParameterKeywords(ParameterText("PRD other words"));
    EXPECT_FALSE(none.itemName);
    EXPECT_FALSE(none.verboseConsole || none.noSearch || none.callTrace);
    EXPECT_FALSE(none.selectedChannel);
    EXPECT_EQ(none.host + none.systemNumber, "");

    // ",syslog", ",Host=" and ",No=" are preceded by a comma because their keywords include it.
    const ParameterKeywords all =
        ReadParameterKeywords(ParameterText("item=No:of,x @ ,syslog ch=2 ,Host=SapH,No=07"));
    EXPECT_EQ(all.itemName, "No of");
    EXPECT_TRUE(all.verboseConsole);
    EXPECT_TRUE(all.noSearch);
    EXPECT_TRUE(all.callTrace);
    EXPECT_EQ(all.selectedChannel, 2);
    EXPECT_EQ(all.host, "SapH");
    EXPECT_EQ(all.systemNumber, "07");

    // "$" turns on progress lines but, unlike "@", leaves the profile search on.
    EXPECT_FALSE(ReadParameterKeywords(ParameterText("$")).noSearch) << "only @ stops the search";
}

}  // namespace

namespace {

// Only exact first arguments are answered, and "--version" wins even with further words after it.
// Other letter cases, prefixes, a leading blank and an empty word all stay profile names, and a
// switch after the profile name is just parameter text.
TEST(InformationRequestTest, OnlyAnExactFirstArgumentIsAnswered) {
    // The expected version line is built from the build version, so it follows the build.
    const std::string version =
        "trevalunda " + std::string(kBuildVersion) + " (Vers 4.3 / 29.08.22)\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string output;  // empty: the command line asks for a run
    } cases[] = {
        {{"trevalunda", "--help"}, SensorHelp()},
        {{"trevalunda", "/?"}, SensorHelp()},
        {{"trevalunda", "--version"}, version},
        {{"trevalunda", "--version", "PRD", "#"}, version},
        // Profile names, however close to a switch.
        {{"trevalunda", "--HELP"}, ""},
        {{"trevalunda", "--Version"}, ""},
        {{"trevalunda", "-h"}, ""},
        {{"trevalunda", "help"}, ""},
        {{"trevalunda", "--help.P00"}, ""},
        {{"trevalunda", " --version"}, ""},
        {{"trevalunda", "/?x"}, ""},
        {{"trevalunda", ""}, ""},
        // A switch anywhere but first is part of the parameter text.
        {{"trevalunda", "PRD", "--help"}, ""},
        {{"trevalunda", "PRD", "x", "--version"}, ""},
        {{"trevalunda"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // The first argument labels failures, or "(none)" when there is none.
        const std::string name = c.arguments.size() < 2 ? "(none)" : c.arguments[1];
        platform::StringSink out;
        const std::optional<ExitCode> answered = AnswerInformationRequest(c.arguments, out);
        // An exit code comes back exactly when something was written, it is always Success, and
        // nothing is written for a run.
        EXPECT_EQ(answered.has_value(), !c.output.empty()) << name;
        if (answered) {
            EXPECT_EQ(*answered, ExitCode::Success) << name;
        }
        EXPECT_EQ(out.Text(), c.output) << name;
    }
}

}  // namespace

}  // namespace trevalunda
