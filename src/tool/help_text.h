#pragma once

#include <string>

namespace trevalunda::tool {

// The texts of --help: the tool's own, which lists the commands of the command table with
// their summaries, and one for each command, which its row gives as its usage.
std::string ToolHelp();
std::string EncodeHelp();
std::string NewHelp();
std::string CheckHelp();
std::string ListingHelp();
std::string DiagnoseHelp();

}  // namespace trevalunda::tool
