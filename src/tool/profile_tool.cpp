/*
 * Dispatches the profile tool's command line. The first argument picks the help, the version line
 * or a row of the command table. The remaining arguments go to RunToolCommand, which applies that
 * row's argument checks before the command runs.
 */
#include "tool/profile_tool.h"

#include "output/version_line.h"
#include "tool/command_table.h"
#include "tool/help_text.h"

namespace trevalunda::tool {

ToolExit RunProfileTool(const std::vector<std::string>& arguments, ToolServices& services) {
    // With no arguments the help goes to the message stream and the tool fails, while an asked-for
    // help goes to results and succeeds.
    if (arguments.empty()) {
        services.err << ToolHelp();
        return ToolExit::Failure;
    }
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help" || name == "/?") {
        services.out << ToolHelp();
        return ToolExit::Success;
    }
    if (name == "--version") {
        services.out << VersionLine("trevalunda-profile");
        return ToolExit::Success;
    }
    const ToolCommand* command = FindToolCommand(name);
    if (command == nullptr) {
        WriteMessage(services, "unknown command " + name + " (see trevalunda-profile --help)");
        return ToolExit::Failure;
    }
    // The command's name is dropped, so each command sees only its own arguments.
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    return RunToolCommand(*command, rest, services);
}

}  // namespace trevalunda::tool
