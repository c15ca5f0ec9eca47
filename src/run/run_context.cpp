/*
 * Turns the command-line words into a RunContext: the program path, the profile name, and a
 * parameter text joined from the next two words, whose keywords SetParameterText reads at once.
 * The item name and the progress-line flag are copied out of those keywords. The start time is set
 * afterwards, by the two-argument overload or by SetStartTime itself.
 */
#include "run/run_context.h"

#include <utility>
#include "output/console_lines.h"

namespace trevalunda {

Result<RunContext> ReadCommandLine(const std::vector<std::string>& arguments) {
    RunContext context;
    if (!arguments.empty()) {
        context.programPath = arguments[0];
    }
    if (arguments.size() < 2) {
        return Fatal::Numbered(1001, "Parameter for Profile-Name is missing !");
    }
    context.ProfileName = arguments[1];
    std::string parameters;
    if (arguments.size() > 2) {
        context.secondArgument = arguments[2];
        parameters = arguments[2];
    }
    // A fourth word is joined to the third with one space, so "x" and "#" become "x #"; any later
    // word is ignored, and secondArgument keeps the third word alone.
    if (arguments.size() > 3) {
        parameters += ' ';
        parameters += arguments[3];
    }
    SetParameterText(context, ParameterText(parameters));
    if (context.Keywords.itemName) {
        context.ItemName = *context.Keywords.itemName;
        context.itemRun = true;
    }
    context.VerboseConsole = context.Keywords.verboseConsole;
    return context;
}

void SetParameterText(RunContext& context, ParameterText parameters) {
    context.ParameterString = std::move(parameters);
    // The keywords are read again each time the text is set, so they always belong to the text in
    // force, for example once a listing's parameter line replaces the command line's.
    context.Keywords = ReadParameterKeywords(context.ParameterString);
}

Result<RunContext> ReadCommandLine(const std::vector<std::string>& arguments,
                                   const std::string& startTime) {
    Result<RunContext> context = ReadCommandLine(arguments);
    // A failed read passes its Fatal through unchanged, with no start time set.
    if (context.ok()) {
        SetStartTime(context.value(), startTime);
    }
    return context;
}

void SetStartTime(RunContext& context, const std::string& startTime) {
    context.StartTime = startTime;
    context.startLine = StartLine(startTime);
}

}  // namespace trevalunda
