#pragma once

#include <span>
#include <string_view>

#include "tool/tool_command.h"

namespace trevalunda::tool {

// The commands of the profile tool, in the order that its help lists them.
std::span<const ToolCommand> ToolCommands();

// The command of that name, exactly as typed; nullptr when the tool has none.
const ToolCommand* FindToolCommand(std::string_view name);

}  // namespace trevalunda::tool
