/*
 * Three rules for where "--help" counts as the help question: as the only argument, as the first
 * argument, or as the first argument that begins with "--".
 */
#include "tool/help_request.h"

#include <algorithm>

namespace trevalunda::tool {
namespace {

constexpr std::string_view kHelp = "--help";

}  // namespace

bool HelpIsTheOnlyArgument(const std::vector<std::string>& arguments) {
    return arguments.size() == 1 && arguments.front() == kHelp;
}

bool HelpIsTheFirstArgument(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments.front() == kHelp;
}

bool HelpIsTheFirstOption(const std::vector<std::string>& arguments) {
    // The search stops at the first argument starting with "--", so {"a.prf", "--help"} gives true
    // but {"--replace", "--help"} gives false.
    const auto option = std::ranges::find_if(
        arguments, [](const std::string& argument) { return argument.starts_with("--"); });
    return option != arguments.end() && *option == kHelp;
}

}  // namespace trevalunda::tool
