#include "tool/command_table.h"

#include <gtest/gtest.h>

#include "tool/help_text.h"

namespace trevalunda::tool {
namespace {

// The tool runs the row that the name finds: a name given to two rows would leave the second
// one unreachable.
TEST(CommandTableTest, EveryCommandIsFoundByItsName) {
    for (const ToolCommand& command : ToolCommands()) {
        EXPECT_EQ(FindToolCommand(command.name), &command) << command.name;
    }
    EXPECT_EQ(FindToolCommand("Encode"), nullptr) << "names are matched exactly";
}

TEST(CommandTableTest, ToolHelpListsEveryCommandWithItsSummaryInTableOrder) {
    const std::string help = ToolHelp();
    std::size_t from = help.find("\nCommands:\n");
    ASSERT_NE(from, std::string::npos) << help;
    for (const ToolCommand& command : ToolCommands()) {
        const std::string name = "\n  " + std::string(command.name) + " ";
        const std::size_t line = help.find(name, from);
        ASSERT_NE(line, std::string::npos) << command.name << " after position " << from;
        const std::size_t summary = help.find_first_not_of(' ', line + name.size());
        EXPECT_EQ(help.substr(summary, command.summary.size() + 1),
                  std::string(command.summary) + "\n")
            << command.name;
        from = line + 1;
    }
}

// What users read: the table's order and the column of the summaries decide it, and a row
// moved or a name lengthened would change it.
TEST(CommandTableTest, ToolHelpShowsTheCommandsInTheirOrderAndColumn) {
    EXPECT_NE(ToolHelp().find(
                  "\nCommands:\n"
                  "  encode   print the stored form of a password read from standard input\n"
                  "  new      write a new system profile\n"
                  "  check    report everything the sensor would refuse in system profiles\n"
                  "  listing  show what a multi-system run reads from a sensor listing\n"
                  "  diagnose run the sensor for one system step by step and say what went wrong\n"
                  "\n"),
              std::string::npos)
        << ToolHelp();
}

}  // namespace
}  // namespace trevalunda::tool
