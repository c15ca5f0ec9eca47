// Standard input as a POSIX terminal: whether a person types there, and a line typed unseen.

#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/standard_input.h"

namespace trevalunda::platform {

bool IsTerminalInput() {
    return ::isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> ReadSecretLine() {
    termios shown{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &shown) == 0;
    if (terminal) {
        termios hidden = shown;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    }
    std::optional<std::string> line = ReadInputLine();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    }
    return line;
}

}  // namespace trevalunda::platform
