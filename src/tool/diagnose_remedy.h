#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "config/installation_settings.h"
#include "platform/file_system.h"
#include "rfc/rfc_client.h"
#include "tool/diagnose_seen.h"
#include "tool/listed_profiles.h"

namespace trevalunda::tool {

// What an administrator does about a failure that the diagnosis finds, in one sentence each. A
// remedy is chosen by the failure's number or kind, never by its words; the commands it
// suggests can be pasted into cmd.exe, every path in them quoted. A listed system's remedy does
// not name the system: the report puts its entry before it.

// What the remedies may look at besides what the diagnosis saw.
struct RemedyContext {
    const RunSeen& seen;
    const platform::FileSystem& files;
    std::function<bool(const std::string&)> isWorkingFolder;
};

std::string CommandLineRemedy(const RunSeen& seen);
std::string SensorPathRemedy();
std::string SettingsRemedy(const Fatal& failure, const std::string& path);
// For the failure of the profile search (Error 1002 or "Sorry, invalid Path-Usage...").
std::string SearchRemedy(const RemedyContext& context, const Fatal& failure);
// For the first fault of a profile.
std::string ProfileFaultRemedy(const RunSeen& seen, const Fatal& fault, const std::string& path);
std::string ListingRemedy(const RunSeen& seen, const Fatal& failure);
// For a listed profile that the run cannot open.
std::string UnopenedProfileRemedy(const UnopenedProfile& profile, const std::string& listingPath);
// For the systems that a systems line longer than the sensor reads loses, and for the listed
// entry that the cut leaves.
std::string CutSystemsLineRemedy(int lineNumber, const std::string& listingPath);
std::string CutEntryRemedy(int lineNumber);
// For the library that cannot be opened (Error 1050 with its cause, Error 1051).
std::string LibraryRemedy(const RemedyContext& context, const Fatal& failure);
// When both default libraries lie beside the sensor and the settings name none: which one the
// sensor loads, why, and how to choose the other; nothing otherwise.
std::optional<std::string> LibraryChoiceText(const RemedyContext& context);
std::string LogonRefusalRemedy(LogonRefusal refusal);
// For a logon that the library refused, by what the sensor knows of it and, for the rest, by
// the library's own words, which the sensor does not choose.
std::string LogonRemedy(const RunSeen& seen, const LogonOutcome& logon,
                        std::string_view libraryWords);

// A time limit that a system did not answer within: its setting and seconds.
struct TimeLimit {
    std::string_view setting;  // "SystemTimeout" or "Timeout"
    int seconds = 0;
};

// For a system that did not answer a step within a time limit (`waited`: how long the step had
// waited; zero when unknown). A system that never answered its logon gets what to check on the
// way to it, since no limit helps there; one that answered the steps before gets the times it
// took and the limit to raise.
std::string NoAnswerRemedy(const RemedyContext& context, const SystemSeen& system,
                           std::string_view step, TimeLimit limit, Milliseconds waited);

std::string LibraryErrorRemedy();
// The library crashed the process inside a call (Error 1062).
std::string LibraryCrashRemedy(const Fatal& crash);
std::string HandlerReportRemedy();
std::string RemoteCallRemedy(std::string_view step);
std::string NotOracleRemedy();
// For a listed system that does not run on Oracle: the database it reported.
std::string ListedNotOracleRemedy(const RunSeen& seen, const std::string& database);
// The parameters hold a switch of the progress lines, which the monitoring host cannot read.
std::string ProgressLinesRemedy(const RunSeen& seen);
// For a failure that the steps do not explain.
std::string UnexplainedRemedy();

// The line of "C:\PRTG_Path.Txt" that makes the sensor find its profiles beside it in the
// folder: PRTG's folder above "Custom Sensors\ExeXml", or the folder itself when it ends in
// ExeXml; nothing for a folder where the sensor refuses profiles.
std::optional<std::string> PointerLineFor(std::string_view sensorFolder);

// The front-end that reads the document: "PRTG", or the word of the settings' OutputMode.
std::string FrontEndName(const RunSeen& seen);

}  // namespace trevalunda::tool
