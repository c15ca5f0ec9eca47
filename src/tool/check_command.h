#pragma once

#include <string>
#include <vector>

#include "tool/tool_services.h"

namespace trevalunda::tool {

// trevalunda-profile check: reports for each profile file whether the sensor would accept it
// and every problem in it. The arguments hold at least one file: the tool refuses a call
// without and answers --help before the run.
ToolExit RunCheck(const std::vector<std::string>& arguments, ToolServices& services);

}  // namespace trevalunda::tool
