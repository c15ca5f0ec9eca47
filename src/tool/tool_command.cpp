/*
 * Runs one command row. A help request is honoured first, then the row's argument rule is applied,
 * then the command's own run. In ArgumentFault an empty needs or takesNoArgumentsBecause string
 * turns that check off.
 */
#include "tool/tool_command.h"

#include <optional>

namespace trevalunda::tool {
namespace {

// The message for arguments that the command lacks or does not take, if any.
std::optional<std::string> ArgumentFault(const ToolCommand& command,
                                         const std::vector<std::string>& arguments) {
    const std::string name(command.name);
    // Only an empty list counts as lacking. Wrong arguments are left to the command's run.
    if (arguments.empty() && !command.needs.empty()) {
        return name + " needs " + std::string(command.needs) + " (see trevalunda-profile " + name +
               " --help)";
    }
    if (!arguments.empty() && !command.takesNoArgumentsBecause.empty()) {
        return name + " takes no arguments: " + std::string(command.takesNoArgumentsBecause);
    }
    return std::nullopt;
}

}  // namespace

ToolExit RunToolCommand(const ToolCommand& command, const std::vector<std::string>& arguments,
                        ToolServices& services) {
    // Help comes before the argument rule, so "encode --help" succeeds even though encode takes no
    // arguments.
    if (command.asksForHelp(arguments)) {
        services.out << command.usage();
        return ToolExit::Success;
    }
    if (const std::optional<std::string> fault = ArgumentFault(command, arguments)) {
        WriteMessage(services, *fault);
        return ToolExit::Failure;
    }
    return command.run(arguments, services);
}

}  // namespace trevalunda::tool
