#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "tool/tool_services.h"

namespace trevalunda::tool {

// Reads the password from standard input and returns its stored value. A person at a
// terminal is asked twice, without the typed characters being shown; a pipe or a file gives
// its first line. A password that cannot be stored fails with the reason. A password that
// ends in blanks is stored as it is, with a warning: cmd.exe's "echo secret | ..." hands on
// the blank before the "|", and the logon would send it. `command` is the command to run
// again without them, as the warning shows it ("trevalunda-profile encode").
Result<std::string> ReadStoredPassword(ToolServices& services, std::string_view command);

// The blanks at the end of a password.
std::size_t TrailingBlanks(std::string_view password);

// "a blank", "2 blanks".
std::string BlanksInWords(std::size_t count);

// The cmd.exe line that gives a command the password without a line end or a blank:
// "<nul set /p =PASSWORD| trevalunda-profile encode".
std::string PasswordWithoutBlankFor(std::string_view command);

}  // namespace trevalunda::tool
