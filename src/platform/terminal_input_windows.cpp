// Standard input as a Windows console: whether a person types there, and a line typed unseen.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <optional>
#include <string>

#include "platform/standard_input.h"

namespace trevalunda::platform {

bool IsTerminalInput() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::optional<std::string> ReadSecretLine() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD shown = 0;
    const bool console = ::GetConsoleMode(input, &shown) != 0;
    if (console) {
        ::SetConsoleMode(input, shown & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    std::optional<std::string> line = ReadInputLine();
    if (console) {
        ::SetConsoleMode(input, shown);
    }
    return line;
}

}  // namespace trevalunda::platform
