#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exit_code.h"
#include "base/result.h"
#include "platform/output_sink.h"

namespace trevalunda {

// The parameter text of the command line, unchanged and upper-cased. Keywords are searched in
// the upper-cased copy, so they match in any letter case; values whose case matters are read
// from the unchanged text at the same position (both copies have the same length).
class ParameterText {
  public:
    ParameterText() = default;
    explicit ParameterText(std::string_view text);

    const std::string& Text() const { return text_; }
    const std::string& Upper() const { return upper_; }

    bool Contains(std::string_view keyword) const;
    bool ContainsAnyOf(std::string_view characters) const;

    // The unchanged text just after the first occurrence of the keyword, up to (not including)
    // the first of the stop characters or the end, at most maxLength characters; nothing when
    // the keyword is absent.
    std::optional<std::string> ValueAfter(std::string_view keyword, std::string_view stops,
                                          std::size_t maxLength = std::string::npos) const;

    // The channel that "CH=" selects for the line form: up to three characters after it,
    // stopping before ",", read as a decimal number; nothing without "CH=".
    std::optional<long> SelectedChannel() const;

    // Replaces every ":" of the unchanged text by a blank; positions stay where they are.
    void BlankColons();

  private:
    std::string text_;
    std::string upper_;
};

// What the keywords of a parameter text ask of the run. Every keyword the sensor knows is
// read here, by one table that mirrors the keyword table of the README; any other text is
// ignored.
struct ParameterKeywords {
    std::optional<std::string> itemName;  // "ITEM=<item>": a run over the item listing
    bool verboseConsole = false;          // "#", "@", "$" or "%": progress lines
    bool noSearch = false;                // "@": the profile is read where its name says
    bool callTrace = false;               // ",SYSLOG": the run log
    bool lockDetail = false;  // ",DETAIL": a single system's longest wait, oldest lock, blockers
    std::optional<long> selectedChannel;  // "CH=<n>": the line form reports channel n alone
    std::string host;                     // ",HOST=<host>": logon host; empty keeps the profile's
    std::string systemNumber;             // ",NO=<nn>": system number; empty keeps the profile's
};

ParameterKeywords ReadParameterKeywords(const ParameterText& parameters);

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

// The usage text that --help prints.
std::string SensorHelp();

// The sensor asked about itself instead of being started for a run: an exact first argument
// "--help" (or "/?", the way Windows programs are asked) prints the usage, "--version" the
// version line. Any other first argument, these words in another letter case included, stays
// a profile name. Answers on the output and gives the exit code when asked; nothing when the
// command line (program name first) asks for a run.
std::optional<ExitCode> AnswerInformationRequest(const std::vector<std::string>& arguments,
                                                 platform::OutputSink& out);

}  // namespace trevalunda
