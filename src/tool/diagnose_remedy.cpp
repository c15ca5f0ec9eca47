#include "tool/diagnose_remedy.h"

#include <algorithm>
#include <utility>

#include "base/output_mode.h"
#include "base/text.h"
#include "config/profile_location.h"
#include "platform/library_image.h"
#include "rfc/rfc_library.h"
#include "tool/command_text.h"

namespace trevalunda::tool {
namespace {

constexpr std::string_view kCustomSensorsEnd = "\\CUSTOM SENSORS\\EXEXML";
constexpr std::string_view kExeXmlEnd = "\\EXEXML";

// A folder as the search compares it, for telling whether two name the same one: without its
// drive letter (the search looks on the current drive), with "\" for "/", in upper case,
// without a separator at its end.
std::string Compared(std::string_view folder) {
    if (folder.size() >= 2 && folder[1] == ':') {
        folder.remove_prefix(2);
    }
    std::string compared = UpperAscii(folder);
    std::replace(compared.begin(), compared.end(), '/', '\\');
    while (!compared.empty() && compared.back() == '\\') {
        compared.pop_back();
    }
    return compared;
}

std::string WithoutSeparatorAtTheEnd(std::string_view folder) {
    std::string text(folder);
    while (text.size() > 1 && platform::IsPathSeparator(text.back())) {
        text.pop_back();
    }
    return text;
}

std::string SensorFolder(const RunSeen& seen) {
    return std::string(platform::FolderOf(seen.sensorPath));
}

bool SearchLookedIn(const RunSeen& seen, const std::string& folder) {
    return std::any_of(seen.trail.begin(), seen.trail.end(), [&](const SearchedPlace& place) {
        return !platform::FolderOf(place.path).empty() &&
               Compared(platform::FolderOf(place.path)) == Compared(folder);
    });
}

bool PointerFileThere(const RunSeen& seen) {
    return !seen.trail.empty() && seen.trail.front().path == kPointerFile &&
           seen.trail.front().finding.starts_with("names");
}

// How the pointer file leads the sensor to its own folder.
std::string PointerRemedy(const RunSeen& seen) {
    const std::optional<std::string> line = PointerLineFor(SensorFolder(seen));
    if (!line) {
        return "move the sensor with its profiles into PRTG's Custom Sensors\\EXEXML folder, "
               "where the sensor takes profiles";
    }
    if (PointerFileThere(seen)) {
        return "make " + *line + " the last line of " + std::string(kPointerFile) +
               " that names a folder";
    }
    return "write the line " + *line + " into " + std::string(kPointerFile) +
           " (PRTG lies outside the folders that the sensor searches)";
}

std::string ProfileNameOf(const RunSeen& seen) {
    const std::string& first = seen.arguments.empty() ? std::string() : seen.arguments.front();
    const bool itemRun =
        seen.commandLine && seen.commandLine->ok() && seen.commandLine->value().itemRun;
    return NameProfile(first, itemRun).ProfileName;
}

std::string MissingProfileRemedy(const RemedyContext& context) {
    const RunSeen& seen = context.seen;
    const std::string name = ProfileNameOf(seen);
    if (seen.policy == LocatePolicy::FolderFromName) {
        const std::string folder = NameProfile(seen.arguments.front(), false).folderFromName;
        return "put " + name + " into " + (folder.empty() ? "the working folder" : folder) +
               ", where the profile argument names it (without a search)";
    }
    const std::string sensorFolder = SensorFolder(seen);
    const bool beside = context.files.CanOpenForReading(sensorFolder + name);
    const bool searched = SearchLookedIn(seen, sensorFolder);
    if (beside && !searched) {
        return PointerRemedy(seen);
    }
    std::string remedy = "put " + name + " beside the sensor, into " + sensorFolder;
    if (!searched) {
        remedy += ", and " + PointerRemedy(seen);
    }
    return remedy;
}

std::string RefusedPlaceRemedy(const RemedyContext& context) {
    const RunSeen& seen = context.seen;
    const std::string name = ProfileNameOf(seen);
    const std::string sensorFolder = SensorFolder(seen);
    const bool inWorkingFolder =
        !seen.trail.empty() && platform::FolderOf(seen.trail.back().path).empty();
    if (!inWorkingFolder) {
        return PointerRemedy(seen);
    }
    if (context.isWorkingFolder(sensorFolder)) {
        std::vector<std::string> again{"diagnose"};
        again.insert(again.end(), seen.arguments.begin(), seen.arguments.end());
        return "PRTG starts the sensor in another working folder than its own, where the "
               "search looks first: run the diagnosis from any other folder, as PRTG does "
               "(cd /d C:\\Windows\\Temp), then " +
               Command(seen.toolPath, again);
    }
    if (context.files.CanOpenForReading(sensorFolder + name)) {
        return "remove " + name +
               " from the working folder: the sensor looks there first and "
               "refuses it, and then finds the one beside it";
    }
    return "move " + name + " from the working folder beside the sensor, into " + sensorFolder;
}

bool NamesAnyOf(std::string_view words, std::initializer_list<std::string_view> names) {
    const std::string upper = UpperAscii(words);
    return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
        return upper.find(UpperAscii(name)) != std::string::npos;
    });
}

}  // namespace

std::optional<std::string> PointerLineFor(std::string_view sensorFolder) {
    const std::string folder = WithoutSeparatorAtTheEnd(sensorFolder);
    std::string compared = UpperAscii(folder);
    std::replace(compared.begin(), compared.end(), '/', '\\');
    if (compared.ends_with(kCustomSensorsEnd) && compared.size() > kCustomSensorsEnd.size()) {
        return folder.substr(0, folder.size() - kCustomSensorsEnd.size());
    }
    if (compared.ends_with(kExeXmlEnd)) {
        return folder;
    }
    return std::nullopt;
}

std::string FrontEndName(const RunSeen& seen) {
    if (!seen.settings || !seen.settings->ok() ||
        seen.settings->value().outputMode == OutputMode::Exexml) {
        return "PRTG";
    }
    return std::string(OutputModeWord(seen.settings->value().outputMode));
}

std::string CommandLineRemedy(const RunSeen& seen) {
    return "give the profile name first, as PRTG's Parameters do: " +
           Command(seen.toolPath, {"diagnose", "PRD"});
}

std::string SensorPathRemedy() {
    return "start the tool from a folder whose path has only characters of the system's code "
           "page";
}

std::string SettingsRemedy(const Fatal& failure, const std::string& path) {
    if (failure.number == 1040) {
        return "let the account of the PRTG probe service read " + path +
               ", or remove the folder of that name";
    }
    return "mend the line of the settings file that the message names "
           "(trevalunda.ini.example shows every setting)";
}

std::string SearchRemedy(const RemedyContext& context, const Fatal& failure) {
    if (failure.number == kInvalidPathUsage) {
        return RefusedPlaceRemedy(context);
    }
    return MissingProfileRemedy(context);
}

std::string ProfileFaultRemedy(const RunSeen& seen, const Fatal& fault, const std::string& path) {
    switch (fault.number) {
        case 1008: {
            const bool windows =
                seen.settings && seen.settings->ok() &&
                seen.settings->value().credentials == CredentialSource::PrtgWindows;
            return "switch on \"Set placeholders as environment values\" in the sensor's settings "
                   "in PRTG and give the device its " +
                   std::string(windows ? "Windows" : "Linux") + " credentials";
        }
        case 1004:
        case 1005:
            return "store the password again: " + Command(seen.toolPath, {"encode"}) +
                   " prints the line for it";
        default:
            break;
    }
    return "mend the profile: " + Command(seen.toolPath, {"check", path}) +
           " lists every problem in it";
}

std::string ListingRemedy(const RunSeen& seen, const Fatal& failure) {
    const std::string path =
        seen.location && seen.location->ok() ? seen.location->value().ProfilePath : "";
    if (failure.number == 1024 || failure.number == kGlobalListingUnreadable) {
        return "let the account of the PRTG probe service read " + path;
    }
    std::vector<std::string> arguments{"listing", path};
    const RunContext& run = seen.commandLine->value();
    if (run.itemRun) {
        arguments.insert(arguments.end(), {"--item", run.ItemName});
    } else {
        arguments.push_back(run.ParameterString.Text());
    }
    return "mend the listing: " + Command(seen.toolPath, arguments) +
           " names the line and the cause";
}

std::string UnopenedProfileRemedy(const UnopenedProfile& profile, const std::string& listingPath) {
    if (profile.status != platform::ReadStatus::Missing) {
        return "let the account of the PRTG probe service read " + profile.path;
    }
    return "put " + profile.entry + " into " + std::string(platform::FolderOf(profile.path)) +
           ", or take it out of " + listingPath;
}

std::string LibraryRemedy(const Fatal& failure) {
    if (failure.number == 1051) {
        return "name the classic or the NetWeaver RFC library with RfcLibrary= in the settings "
               "file; this library lacks a function that the sensor calls";
    }
    if (failure.cause == kMissingIcuLibraries) {
        return "copy every DLL of the lib folder of SAP's NetWeaver RFC SDK beside the sensor, "
               "the ICU libraries icuuc*.dll, icudt*.dll and icuin*.dll among them";
    }
    switch (static_cast<platform::LibraryFault>(failure.cause)) {
        case platform::LibraryFault::ThirtyTwoBit:
            return "install the 64-bit RFC library; the sensor is a 64-bit program";
        case platform::LibraryFault::MissingDependency:
            return "put the libraries that the RFC library needs beside it (SAP's NetWeaver RFC "
                   "library comes with its companion libraries)";
        case platform::LibraryFault::NotFound:
            return "put the RFC library beside the sensor, or name it with RfcLibrary= in the "
                   "settings file";
        default:
            break;
    }
    return "name a 64-bit RFC library for this system with RfcLibrary= in the settings file";
}

std::string LogonRefusalRemedy(LogonRefusal refusal) {
    if (refusal == LogonRefusal::ConfigurationNotWritten) {
        return "let the sensor write SapRfc.ini in its working folder: free space on the disk, "
               "give the account of the PRTG probe service the right to write there, and "
               "remove a folder of that name";
    }
    return "store a password (and a user and client) without blanks, tabs, line ends or double "
           "quotes, or remove the prepared configuration SapRfc.<destination>, so that the "
           "logon goes by host and system number";
}

std::string LogonRemedy(const RunSeen& seen, const LogonOutcome& logon,
                        std::string_view libraryWords) {
    if (logon.modeUnserved) {
        return "name the classic RFC library for R/2 systems";
    }
    const std::string words = logon.reason + " " + std::string(libraryWords);
    if (NamesAnyOf(words, {"password"})) {
        return "check User, and store the password again (" + Command(seen.toolPath, {"encode"}) +
               " prints the line for it; with Credentials=PrtgLinux or PrtgWindows: the "
               "device's credentials in PRTG)";
    }
    if (NamesAnyOf(words, {"client"})) {
        return "check Client in the profile: the system has no such client";
    }
    if (logon.configuration) {
        return "check the system's entry in " + logon.configuration->file +
               " (its message server, SAProuter and SNC lines), from which the library takes "
               "the address, and the network between the probe and the system";
    }
    if (NamesAnyOf(words, {"not reached", "partner", "connect", "host", "timeout"})) {
        return "check Host and Sysnr in the profile (or ,HOST= and ,NO= of the parameters) and "
               "the network between the probe and the system";
    }
    return "check Host, Sysnr, Client, User and the password of the profile against the "
           "library's reason";
}

std::string DeadlineRemedy() {
    return "the system did not answer in time: check the network and the system, or raise "
           "Timeout= in the settings file (below PRTG's timeout of the sensor)";
}

std::string GivenUpRemedy() {
    return "the system did not answer within SystemTimeout: check that it runs and can be "
           "reached from the probe, or raise SystemTimeout= in the settings file (below "
           "Timeout)";
}

std::string LibraryErrorRemedy() {
    return "the RFC library failed inside (its report is in the document): install a 64-bit "
           "classic or NetWeaver RFC library that fits the sensor";
}

std::string LibraryCrashRemedy(const Fatal& crash) {
    if (crash.number != 1062) {
        return UnexplainedRemedy();
    }
    return "install the RFC library anew from SAP's package, a complete 64-bit copy (SAP's "
           "NetWeaver RFC library with every DLL of the SDK's lib folder): the library crashed "
           "the process in the step the message names";
}

std::string HandlerReportRemedy() {
    return "read the library's own report in the document: its message says what failed";
}

std::string RemoteCallRemedy(std::string_view step) {
    return "give the monitoring user the authorization to call " + std::string(step) +
           " remotely (authorization object S_RFC)";
}

std::string NotOracleRemedy() {
    return "the sensor measures systems on Oracle only: point the profile at an Oracle system";
}

std::string ProgressLinesRemedy(const RunSeen& seen) {
    std::string remedy = "give " + FrontEndName(seen) + " the parameters without #, @, $ and %: " +
                         ParametersForPrtg(seen.arguments);
    if (seen.policy == LocatePolicy::FolderFromName && FrontEndName(seen) == "PRTG") {
        remedy +=
            " (without @ the sensor searches PRTG's custom-sensor folder for the profile: "
            "diagnose those parameters too)";
    }
    return remedy;
}

std::string UnexplainedRemedy() {
    return "read the sensor's document above";
}

}  // namespace trevalunda::tool
