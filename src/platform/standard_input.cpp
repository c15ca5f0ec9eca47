#include "platform/standard_input.h"

#include <cstdio>

namespace trevalunda::platform {

// Read through the C runtime's stream, so that the sensor, which links this file too, carries
// no iostreams and their start-up.
std::optional<std::string> ReadInputLine() {
    std::string line;
    bool anyCharacter = false;
    for (int c = std::getc(stdin); c != EOF; c = std::getc(stdin)) {
        anyCharacter = true;
        if (c == '\n') {
            break;
        }
        line += static_cast<char>(c);
    }
    if (!anyCharacter) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

}  // namespace trevalunda::platform
