#pragma once

#include <string>

namespace trevalunda::platform {

// True when the folder, a path of the form that FileSystem takes, is the process's working
// folder: for a person who runs a program by hand where PRTG never runs it.
bool IsWorkingFolder(const std::string& folder);

}  // namespace trevalunda::platform
