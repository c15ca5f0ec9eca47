#include "tool/tool_command.h"

#include <gtest/gtest.h>

#include "support/tool_harness.h"
#include "tool/help_text.h"
#include "tool/profile_tool.h"

namespace trevalunda::tool {
namespace {

using testing::ToolHarness;

struct Case {
    std::vector<std::string> arguments;  // the command's name first
    ToolExit exit;
    std::string out;
    std::string err;
};

// Runs each case in a fresh tool whose standard input holds a password, which no case reads.
void ExpectEachCase(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        ToolHarness tool;
        tool.input = {"secret"};
        std::string name;
        for (const std::string& argument : c.arguments) {
            name += argument + " ";
        }
        EXPECT_EQ(RunProfileTool(c.arguments, tool.services), c.exit) << name;
        EXPECT_EQ(tool.out.str(), c.out) << name;
        EXPECT_EQ(tool.err.str(), c.err) << name;
    }
}

std::string Message(const std::string& message) {
    return "trevalunda-profile: " + message + "\n";
}

// Each command hears --help where its arguments leave room for it: encode only alone, diagnose
// only first (the arguments after PROFILE are the sensor's), check as its first option, new and
// listing where their options may stand, unless an option takes it as its value or an argument
// before it is wrong.
TEST(ToolCommandTest, HelpWhereEachCommandHearsIt) {
    ExpectEachCase({
        {{"encode", "--help"}, ToolExit::Success, EncodeHelp(), ""},
        {{"encode", "--help", "x"},
         ToolExit::Failure,
         "",
         Message("encode takes no arguments: the password is read from standard input, never "
                 "from the command line")},
        {{"check", "PRD.P00", "--help"}, ToolExit::Success, CheckHelp(), ""},
        {{"check", "--quiet", "--help"},
         ToolExit::Failure,
         "",
         Message("check has no option --quiet")},
        {{"new", "--help"}, ToolExit::Success, NewHelp(), ""},
        {{"new", "A.P00", "--client=100", "--help"}, ToolExit::Success, NewHelp(), ""},
        {{"new", "--client", "--help"},
         ToolExit::Failure,
         "",
         Message("new needs the FILE to write (see trevalunda-profile new --help)")},
        {{"new", "A.P00", "B.P00", "--help"},
         ToolExit::Failure,
         "",
         Message("new writes one FILE; B.P00 would be a second one")},
        {{"listing", "SAP Vantorix.Gbl", "--help"}, ToolExit::Success, ListingHelp(), ""},
        {{"listing", "--item", "--help"},
         ToolExit::Failure,
         "",
         Message("listing needs the FILE to read (see trevalunda-profile listing --help)")},
        {{"diagnose", "--help"}, ToolExit::Success, DiagnoseHelp(), ""},
        {{"diagnose", "PRD", "--help"},
         ToolExit::Failure,
         "",
         Message("diagnose cannot run the sensor here")},
    });
}

TEST(ToolCommandTest, ArgumentsThatACommandLacksOrDoesNotTake) {
    ExpectEachCase({
        {{"check"},
         ToolExit::Failure,
         "",
         Message("check needs at least one FILE (see trevalunda-profile check --help)")},
        {{"diagnose"},
         ToolExit::Failure,
         "",
         Message("diagnose needs a PROFILE (see trevalunda-profile diagnose --help)")},
        {{"encode", "secret"},
         ToolExit::Failure,
         "",
         Message("encode takes no arguments: the password is read from standard input, never "
                 "from the command line")},
    });
}

}  // namespace
}  // namespace trevalunda::tool
