/*
 * Reads the password with ReadStoredPassword, turns its failure into a message and exit Failure,
 * and otherwise prints the stored value on one line of standard output.
 */
#include "tool/encode_command.h"

#include "tool/password_input.h"

namespace trevalunda::tool {

ToolExit RunEncode(const std::vector<std::string>& /*arguments*/, ToolServices& services) {
    const Result<std::string> stored = ReadStoredPassword(services, "trevalunda-profile encode");
    if (!stored.ok()) {
        WriteMessage(services, stored.fatal().message);
        return ToolExit::Failure;
    }
    // The note goes to the message stream; the printed value keeps its leading blank unchanged.
    if (stored.value().front() == ' ') {
        WriteMessage(services, "note: the stored value begins with a blank, which belongs to it");
    }
    services.out << stored.value() << '\n';
    return ToolExit::Success;
}

}  // namespace trevalunda::tool
