/*
 * Holds the table of the profile tool's commands and the two lookups over it. Each row joins a
 * name, the summary that the tool's help lists, its help text, the function that runs it, the test
 * that decides whether the arguments ask for help, and what it needs or why it takes no arguments.
 * ToolCommands hands out the rows in table order; FindToolCommand picks one row by its exact name.
 */
#include "tool/command_table.h"

#include <algorithm>

#include "tool/check_command.h"
#include "tool/diagnose_command.h"
#include "tool/encode_command.h"
#include "tool/help_request.h"
#include "tool/help_text.h"
#include "tool/listing_command.h"
#include "tool/new_command.h"

namespace trevalunda::tool {
namespace {

// new and listing find their FILE among their options themselves, and say so when it is
// missing; their parsers also decide where --help is heard.
constexpr ToolCommand kToolCommands[] = {
    {.name = "encode",
     .summary = "print the stored form of a password read from standard input",
     .usage = EncodeHelp,
     .run = RunEncode,
     .asksForHelp = HelpIsTheOnlyArgument,
     .takesNoArgumentsBecause =
         "the password is read from standard input, never from the command line"},
    {.name = "new",
     .summary = "write a new system profile",
     .usage = NewHelp,
     .run = RunNew,
     .asksForHelp = ParserMeetsHelp<ParseNewArguments>},
    {.name = "check",
     .summary = "report everything the sensor would refuse in system profiles",
     .usage = CheckHelp,
     .run = RunCheck,
     .asksForHelp = HelpIsTheFirstOption,
     .needs = "at least one FILE"},
    {.name = "listing",
     .summary = "show what a multi-system run reads from a sensor listing",
     .usage = ListingHelp,
     .run = RunListing,
     .asksForHelp = ParserMeetsHelp<ParseListingArguments>},
    {.name = "diagnose",
     .summary = "run the sensor for one system step by step and say what went wrong",
     .usage = DiagnoseHelp,
     .run = RunDiagnose,
     .asksForHelp = HelpIsTheFirstArgument,
     .needs = "a PROFILE"},
};

}  // namespace

// The span views the table in static storage, so it stays valid for the whole run and its order is
// the order of the rows.
std::span<const ToolCommand> ToolCommands() {
    return kToolCommands;
}

const ToolCommand* FindToolCommand(std::string_view name) {
    // The projection compares each row's name with the given text exactly, letter case included;
    // the first matching row wins, so a repeated name would hide the later row.
    const auto found = std::ranges::find(kToolCommands, name, &ToolCommand::name);
    return found == std::ranges::end(kToolCommands) ? nullptr : &*found;
}

}  // namespace trevalunda::tool
