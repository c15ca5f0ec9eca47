#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "run/parameter_keywords.h"
#include "run/parameter_text.h"

namespace trevalunda {

// What the command line asks of the run, and the state that the run's steps share.
struct RunContext {
    std::string StartTime;       // "HH:MM:SS", taken at start-up
    std::string startLine;       // the first progress line, composed at start-up
    std::string programPath;     // the program as it was started (first command-line word)
    std::string ProfileName;     // the first argument
    std::string secondArgument;  // the second argument as given (quoted by the global listing)
    // The parameter text and what its keywords ask, read once each time the text is set
    // (SetParameterText): from the command line, then from a listing's parameter line.
    ParameterText ParameterString;
    ParameterKeywords Keywords;
    bool itemRun = false;  // "ITEM=" in the parameter text
    bool MultiSystemRun = false;
    std::string ItemName;
    bool VerboseConsole = false;
};

// Fills the run context from the command line (program name first); the start time stays
// unset until SetStartTime.
Result<RunContext> ReadCommandLine(const std::vector<std::string>& arguments);

// The same with the start time set.
Result<RunContext> ReadCommandLine(const std::vector<std::string>& arguments,
                                   const std::string& startTime);

// Sets the parameter text and reads its keywords.
void SetParameterText(RunContext& context, ParameterText parameters);

// Sets the start time and the first progress line, which shows it: only a run that prints
// progress lines needs the time of day.
void SetStartTime(RunContext& context, const std::string& startTime);

}  // namespace trevalunda
