#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trevalunda::tool {

// Commands that the profile tool suggests, written so that they can be pasted into cmd.exe.

// A path in double quotes, always: blanks and the characters that cmd.exe reads ("&", "(",
// ")", ...) stay part of it. A Windows path cannot hold a double quote.
std::string QuotedPath(std::string_view path);

// An argument as cmd.exe passes it on: in double quotes when it holds a blank or a character
// that cmd.exe reads, as it is otherwise.
std::string QuotedArgument(std::string_view argument);

// The command: the program's path quoted, then the arguments, each quoted as it needs.
std::string Command(std::string_view program, const std::vector<std::string>& arguments);

// The sensor's arguments with the characters that turn on its progress lines ("#", "@", "$",
// "%") taken out of its parameters, as they go into the Parameters field of PRTG's sensor
// settings; an argument left empty is left out.
std::string ParametersForPrtg(const std::vector<std::string>& arguments);

}  // namespace trevalunda::tool
