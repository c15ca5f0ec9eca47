#pragma once

#include <string>
#include <vector>

#include "tool/tool_services.h"

namespace trevalunda::tool {

// trevalunda-profile check: reports for each profile file whether the sensor would accept it
// and every problem in it; for the settings file trevalunda.ini (by its name, in any letter
// case) whether the sensor takes it, and the settings that work against each other. The arguments
// hold at least one file: the tool refuses a call without and answers --help before the run.
ToolExit RunCheck(const std::vector<std::string>& arguments, ToolServices& services);

}  // namespace trevalunda::tool
