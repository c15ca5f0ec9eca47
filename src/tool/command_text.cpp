#include "tool/command_text.h"

namespace trevalunda::tool {
namespace {

constexpr std::string_view kProgressSwitches = "#@$%";
// What cmd.exe itself reads in a command line: separators, redirections, its escape and
// variables.
constexpr std::string_view kReadByCommandPrompt = " \t&|<>^()%!,;=\"";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string QuotedPath(std::string_view path) {
    return "\"" + std::string(path) + "\"";
}

std::string QuotedArgument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(kReadByCommandPrompt) == std::string::npos) {
        return std::string(argument);
    }
    return QuotedPath(argument);
}

std::string Command(std::string_view program, const std::vector<std::string>& arguments) {
    std::string command = QuotedPath(program);
    for (const std::string& argument : arguments) {
        command += " " + QuotedArgument(argument);
    }
    return command;
}

std::string ParametersForPrtg(const std::vector<std::string>& arguments) {
    std::string parameters;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The switches count in the parameter text alone, not in the profile name before it.
        std::string kept = arguments[i];
        if (i > 0) {
            std::erase_if(
                kept, [](char c) { return kProgressSwitches.find(c) != std::string_view::npos; });
        }
        const std::string_view word = Trimmed(kept);
        if (word.empty()) {
            continue;
        }
        // PRTG splits its Parameters field at blanks, as cmd.exe does, and keeps quoted blanks.
        const bool quoted = word.find(' ') != std::string_view::npos;
        parameters += (parameters.empty() ? "" : " ") +
                      (quoted ? "\"" + std::string(word) + "\"" : std::string(word));
    }
    return parameters;
}

}  // namespace trevalunda::tool
