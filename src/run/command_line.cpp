/*
 * Turns the program's arguments into a RunContext. The profile name comes from the first argument,
 * and the parameter text from the second and third joined by a blank. That text is read once
 * through the table of keyword rules. ParameterText keeps the text and an ASCII upper-cased copy:
 * keywords are found in the copy, so any letter case matches, while values are cut from the
 * original at the same offsets. A missing profile is Error 1001, and --help, /? and --version are
 * answered by AnswerInformationRequest.
 */
#include "run/command_line.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "output/console_lines.h"
#include "output/version_line.h"

namespace trevalunda {

// ValueAfter depends on upper_ and text_ having the same length, so a position found in one
// indexes the other.
ParameterText::ParameterText(std::string_view text) : text_(text), upper_(UpperAscii(text)) {}

bool ParameterText::Contains(std::string_view keyword) const {
    // Keywords must be passed in upper case, since only the upper-cased copy is searched; "ch="
    // would never match.
    return upper_.find(keyword) != std::string::npos;
}

bool ParameterText::ContainsAnyOf(std::string_view characters) const {
    // Matches any one of the characters in the original text; for example, "#@$%" is true for a
    // text holding only "%".
    return text_.find_first_of(characters) != std::string::npos;
}

std::optional<std::string> ParameterText::ValueAfter(std::string_view keyword,
                                                     std::string_view stops,
                                                     std::size_t maxLength) const {
    // Only the first occurrence counts.
    const std::size_t found = upper_.find(keyword);
    if (found == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t start = found + keyword.size();
    // With no stop after start, find_first_of gives npos and min clamps the end to the text's
    // size; maxLength caps it further. For example, "CH=12345" with stop "," and maximum 3 gives
    // "123".
    std::size_t end = std::min(text_.find_first_of(stops, start), text_.size());
    if (maxLength != std::string::npos) {
        end = std::min(end, start + maxLength);
    }
    // A keyword directly followed by a stop yields an empty value, not nothing.
    return text_.substr(start, end - start);
}

std::optional<long> ParameterText::SelectedChannel() const {
    // At most three characters after CH= are taken, up to a comma, and ParseLeadingInteger's
    // result for them is the answer.
    const auto digits = ValueAfter("CH=", ",", 3);
    if (!digits) {
        return std::nullopt;
    }
    return ParseLeadingInteger(*digits);
}

void ParameterText::BlankColons() {
    // Only the original text changes; the upper-cased copy keeps its colons, and both keep their
    // lengths.
    std::replace(text_.begin(), text_.end(), ':', ' ');
}

namespace {

// Item names are cut at 90 characters.
constexpr std::size_t kItemNameLimit = 90;
constexpr std::string_view kValueStops = " ,";

// One keyword of the parameter text (or a set of characters that act alike) and how it sets
// what it asks for. The first occurrence of a keyword counts; values are read from the
// unchanged text up to a blank or ",".
struct KeywordRule {
    // Either a keyword proper or a set of characters, handed as is to the rule.
    std::string_view keyword;
    void (*apply)(std::string_view keyword, const ParameterText& text, ParameterKeywords& asked);
};

// Every rule runs on every text and each field has exactly one rule, so order does not matter.
// Keywords with a leading comma, like ",HOST=", only match after a comma, so a text beginning
// "HOST=" sets no host.
constexpr KeywordRule kKeywordRules[] = {
    {"ITEM=",
     [](std::string_view keyword, const ParameterText& text, ParameterKeywords& asked) {
         if (auto item = text.ValueAfter(keyword, kValueStops, kItemNameLimit)) {
             // Colons in the item name become blanks.
             std::replace(item->begin(), item->end(), ':', ' ');
             asked.itemName = std::move(*item);
         }
     }},
    {"#@$%",
     [](std::string_view characters, const ParameterText& text, ParameterKeywords& asked) {
         // "@" counts both here and for noSearch, so a text holding "@" asks for both.
         asked.verboseConsole = text.ContainsAnyOf(characters);
     }},
    {"@", [](std::string_view keyword, const ParameterText& text,
             ParameterKeywords& asked) { asked.noSearch = text.ContainsAnyOf(keyword); }},
    {",SYSLOG", [](std::string_view keyword, const ParameterText& text,
                   ParameterKeywords& asked) { asked.callTrace = text.Contains(keyword); }},
    {",DETAIL", [](std::string_view keyword, const ParameterText& text,
                   ParameterKeywords& asked) { asked.lockDetail = text.Contains(keyword); }},
    {"CH=", [](std::string_view, const ParameterText& text,
               ParameterKeywords& asked) { asked.selectedChannel = text.SelectedChannel(); }},
    {",HOST=",
     [](std::string_view keyword, const ParameterText& text, ParameterKeywords& asked) {
         // An absent keyword leaves the host empty, the same as an empty value.
         asked.host = text.ValueAfter(keyword, kValueStops).value_or("");
     }},
    {",NO=",
     [](std::string_view keyword, const ParameterText& text, ParameterKeywords& asked) {
         // As with the host, an absent or empty value leaves the system number empty.
         asked.systemNumber = text.ValueAfter(keyword, kValueStops).value_or("");
     }},
};

}  // namespace

ParameterKeywords ReadParameterKeywords(const ParameterText& parameters) {
    ParameterKeywords asked;
    for (const KeywordRule& rule : kKeywordRules) {
        rule.apply(rule.keyword, parameters, asked);
    }
    return asked;
}

Result<RunContext> ReadCommandLine(const std::vector<std::string>& arguments) {
    RunContext context;
    if (!arguments.empty()) {
        context.programPath = arguments[0];
    }
    // With no arguments at all, the result is the same Error 1001.
    if (arguments.size() < 2) {
        return Fatal::Numbered(1001, "Parameter for Profile-Name is missing !");
    }
    context.ProfileName = arguments[1];
    std::string parameters;
    // The third argument is appended after a blank, so "ITEM=x" and ",SYSLOG" become "ITEM=x
    // ,SYSLOG"; arguments after the fourth are ignored.
    if (arguments.size() > 2) {
        context.secondArgument = arguments[2];
        parameters = arguments[2];
    }
    if (arguments.size() > 3) {
        parameters += ' ';
        parameters += arguments[3];
    }
    // SetParameterText stores the text and reads the keywords from that stored copy.
    SetParameterText(context, ParameterText(parameters));
    // An ITEM= keyword makes this an item run.
    if (context.Keywords.itemName) {
        context.ItemName = *context.Keywords.itemName;
        context.itemRun = true;
    }
    context.VerboseConsole = context.Keywords.verboseConsole;
    return context;
}

void SetParameterText(RunContext& context, ParameterText parameters) {
    context.ParameterString = std::move(parameters);
    context.Keywords = ReadParameterKeywords(context.ParameterString);
}

// The start time is set only when the arguments were read successfully.
Result<RunContext> ReadCommandLine(const std::vector<std::string>& arguments,
                                   const std::string& startTime) {
    Result<RunContext> context = ReadCommandLine(arguments);
    if (context.ok()) {
        SetStartTime(context.value(), startTime);
    }
    return context;
}

void SetStartTime(RunContext& context, const std::string& startTime) {
    context.StartTime = startTime;
    // The start line is derived from the same time, so the two always agree.
    context.startLine = StartLine(startTime);
}

std::string SensorHelp() {
    return "Usage: trevalunda PROFILE [PARAMETERS [MORE]]\n"
           "       trevalunda --help | --version\n"
           "\n"
           "Counts the exclusive database lock waiters of the SAP system that the profile\n"
           "PROFILE describes and prints them as a result document for PRTG's EXE/XML\n"
           "sensors. PRD reads PRD.P00 from PRTG's custom-sensor folder; GLOBAL serves the\n"
           "systems of the global listing \"SAP Vantorix.Gbl\".\n"
           "\n"
           "PARAMETERS and MORE form the parameter text. Its keywords, in any letter case:\n"
           "  ITEM=<item>    serve the systems of Vantorix.Prf, reporting <item>\n"
           "  # @ $ %        progress lines, for a person running the sensor by hand\n"
           "  @              read the profile from the folder given with its name\n"
           "  ,SYSLOG        call trace to trevalunda.log in the working folder\n"
           "  ,DETAIL        the longest wait, the oldest lock and the blockers too\n"
           "  CH=<n>         line form only: print the value of channel n alone\n"
           "  ,HOST=<host>   log on to this application server host\n"
           "  ,NO=<nn>       log on with this system number\n"
           "\n"
           "Exit codes: 0 measured, 1 the RFC library reported an error, 2 a failure\n"
           "reported by the error document.\n"
           "\n"
           "README.md beside the program describes the installation, the settings file\n"
           "trevalunda.ini, the profiles, the listings and every message.\n";
}

std::optional<ExitCode> AnswerInformationRequest(const std::vector<std::string>& arguments,
                                                 platform::OutputSink& out) {
    // Only the first argument after the program is checked; "--help" in a later place is part of
    // the parameter text.
    if (arguments.size() < 2) {
        return std::nullopt;
    }
    const std::string& first = arguments[1];
    if (first == "--help" || first == "/?") {
        out.Write(SensorHelp());
    } else if (first == "--version") {
        out.Write(VersionLine("trevalunda"));
    } else {
        return std::nullopt;
    }
    // Help and version both exit with success; nullopt means the arguments ask for neither.
    return ExitCode::Success;
}

}  // namespace trevalunda
