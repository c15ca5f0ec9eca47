#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tool/tool_services.h"

namespace trevalunda::tool {

// A command of the profile tool, one row of its table: what the tool's help says of it, its
// own --help text, where it hears --help, what it asks of its arguments before it runs, and
// the run itself.
struct ToolCommand {
    std::string_view name;
    std::string_view summary;  // its line among the commands of the tool's help
    std::string (*usage)();    // its --help text
    // Runs the command on arguments that the tool has checked as this row asks.
    ToolExit (*run)(const std::vector<std::string>& arguments, ToolServices& services);
    // Whether the arguments ask for the --help text, by the command's rule (help_request.h).
    bool (*asksForHelp)(const std::vector<std::string>& arguments);
    // What a call without arguments lacks ("a PROFILE"); empty where the command runs without
    // arguments or finds what it lacks itself.
    std::string_view needs = {};
    // Why the command takes no arguments at all; empty where it takes some.
    std::string_view takesNoArgumentsBecause = {};
};

// Runs the command: its --help text where it hears --help, a message for arguments that it
// lacks or does not take, its run otherwise.
ToolExit RunToolCommand(const ToolCommand& command, const std::vector<std::string>& arguments,
                        ToolServices& services);

}  // namespace trevalunda::tool
