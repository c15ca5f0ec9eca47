/*
 * Tests the command texts meant for pasting into cmd.exe: the program path is always quoted and an
 * argument only when it needs it. ParametersForPrtg drops the progress switches from every
 * argument but the first.
 */
#include "tool/command_text.h"

#include <gtest/gtest.h>

namespace trevalunda::tool {
namespace {

TEST(CommandTextTest, PathsAndArgumentsAsCmdExeTakesThem) {
    EXPECT_EQ(Command("C:\\Program Files (x86)\\PRTG\\trevalunda-profile.exe",
                      {"check", "\\Program Files (x86)\\x\\U16NB.P00"}),
              "\"C:\\Program Files (x86)\\PRTG\\trevalunda-profile.exe\" check "
              "\"\\Program Files (x86)\\x\\U16NB.P00\"");
    // An empty argument is quoted as "" so that it stays an argument; "," and "%" each force
    // quotes, as blanks do.
    struct Case {
        std::string argument;
        std::string quoted;
    } cases[] = {
        {"PRD", "PRD"},     {"PRD.P01", "PRD.P01"}, {",SYSLOG", "\",SYSLOG\""},
        {"a b", "\"a b\""}, {"R&D", "\"R&D\""},     {"100%", "\"100%\""},
        {"", "\"\""},       {"x^y", "\"x^y\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedArgument(c.argument), c.quoted) << c.argument;
    }
}

TEST(CommandTextTest, ParametersForPrtgLeaveTheProgressSwitchesOut) {
    // The "@" and the blank before it go, leaving "LOCKS CH=1", which still holds a blank and so
    // is quoted; the first argument keeps its "#".
    struct Case {
        std::vector<std::string> arguments;
        std::string parameters;
    } cases[] = {
        {{"PRD", "#"}, "PRD"},
        {{"PRD", ",SYSLOG #"}, "PRD ,SYSLOG"},
        {{"GLOBAL", "LOCKS CH=1 @"}, "GLOBAL \"LOCKS CH=1\""},
        {{"PRD", "$", "%,HOST=sapprd"}, "PRD ,HOST=sapprd"},
        {{"PRD Test", "#"}, "\"PRD Test\""},
        {{"#PRD", "#"}, "#PRD"},  // a switch counts in the parameters only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParametersForPrtg(c.arguments), c.parameters) << c.parameters;
    }
}

}  // namespace
}  // namespace trevalunda::tool
