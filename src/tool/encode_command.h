#pragma once

#include <string>
#include <vector>

#include "tool/tool_services.h"

namespace trevalunda::tool {

// trevalunda-profile encode: prints the stored value of the password on standard input. The
// arguments are empty: the tool refuses any and answers --help before the run.
ToolExit RunEncode(const std::vector<std::string>& arguments, ToolServices& services);

}  // namespace trevalunda::tool
