#pragma once

#include <string>
#include <vector>

namespace trevalunda::tool {

// Where a command of the profile tool hears --help among its arguments. What a command's
// arguments mean decides where "--help" is the question rather than a value or a fault, so
// each row of the command table names its own rule.

// Only as the one argument: a command that takes no arguments refuses anything more.
bool HelpIsTheOnlyArgument(const std::vector<std::string>& arguments);

// Only as the first argument: the arguments after the first are passed on, "--help" too.
bool HelpIsTheFirstArgument(const std::vector<std::string>& arguments);

// As the first option (an argument that begins with "--"), among files in any order: a
// command without options refuses any other.
bool HelpIsTheFirstOption(const std::vector<std::string>& arguments);

// Where the command's parser meets it: in the order of the arguments, unless an option takes
// it as its value or an argument before it is wrong. Parse gives a Result of a request with a
// help flag.
template <auto Parse>
bool ParserMeetsHelp(const std::vector<std::string>& arguments) {
    const auto parsed = Parse(arguments);
    return parsed.ok() && parsed.value().help;
}

}  // namespace trevalunda::tool
