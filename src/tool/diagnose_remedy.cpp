/*
 * Turns what a diagnosed run saw into the remedy sentence that the diagnosis prints for each kind
 * of failure. Each public function reads the RunSeen, sometimes through a RemedyContext that adds
 * the file system and a working-folder test. It picks one text by the failure number, the search
 * trail, the settings, or the files that open beside the sensor. Folder helpers compare paths
 * without drive letter, case or trailing separator, and the pointer line is derived from the
 * sensor's folder. Library texts inspect both default RFC libraries and their image format, and
 * logon texts choose by words found in the library's reason.
 */
#include "tool/diagnose_remedy.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/output_mode.h"
#include "base/text.h"
#include "config/profile_location.h"
#include "config/prtg_credentials.h"
#include "platform/library_image.h"
#include "platform/process.h"
#include "rfc/rfc_library.h"
#include "tool/command_text.h"
#include "tool/settings_warnings.h"

namespace trevalunda::tool {
namespace {

// These suffixes are matched against an upper-cased folder with backslashes; PointerLineFor cuts
// off the longer one to keep the folder above it.
constexpr std::string_view kCustomSensorsEnd = "\\CUSTOM SENSORS\\EXEXML";
constexpr std::string_view kExeXmlEnd = "\\EXEXML";

// A folder as the search compares it, for telling whether two name the same one: without its
// drive letter (the search looks on the current drive), with "\" for "/", in upper case,
// without a separator at its end.
std::string Compared(std::string_view folder) {
    // Only a colon in the second place counts as a drive. For example, c:/prtg/Custom
    // Sensors/EXEXML/ becomes \PRTG\CUSTOM SENSORS\EXEXML.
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
    // The loop stops at one character so that a lone separator stays. Unlike Compared, it accepts
    // either separator kind through IsPathSeparator.
    while (text.size() > 1 && platform::IsPathSeparator(text.back())) {
        text.pop_back();
    }
    return text;
}

std::string SensorFolder(const RunSeen& seen) {
    return std::string(platform::FolderOf(seen.sensorPath));
}

// The drive letter of a path, in upper case; 0 for a path without one.
char DriveOf(std::string_view path) {
    // c:\x gives 'C'; a relative path, or one shorter than two characters, gives 0.
    return path.size() >= 2 && path[1] == ':'
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))
               : '\0';
}

// Two folders that may be the same: alike without their drive letters, unless both have one
// and these differ.
bool MayBeTheSameFolder(std::string_view a, std::string_view b) {
    const char driveA = DriveOf(a);
    const char driveB = DriveOf(b);
    // A folder without a drive letter may lie on any drive, so only two different letters rule the
    // pair out: C:\A and \A may match, but C:\A and D:\A never do.
    if (driveA != '\0' && driveB != '\0' && driveA != driveB) {
        return false;
    }
    return Compared(a) == Compared(b);
}

// The place of the search in that folder; nothing when the search did not look there.
const SearchedPlace* SearchedIn(const RunSeen& seen, const std::string& folder) {
    // Places without a folder part, the bare names tried in the working folder, are skipped. The
    // first matching place in trail order is returned.
    for (const SearchedPlace& place : seen.trail) {
        if (!platform::FolderOf(place.path).empty() &&
            MayBeTheSameFolder(platform::FolderOf(place.path), folder)) {
            return &place;
        }
    }
    return nullptr;
}

// The first place of the search that holds something of the profile's name that the sensor
// cannot read (a folder, a file it may not read), outside the working folder, where no profile
// belongs.
const SearchedPlace* UnreadablePlace(const RunSeen& seen) {
    for (const SearchedPlace& place : seen.trail) {
        // The pointer file and bare working-folder names are skipped; only a NotAFile or
        // Unreadable status counts.
        if (place.path != kPointerFile && !platform::FolderOf(place.path).empty() &&
            (place.status == platform::ReadStatus::NotAFile ||
             place.status == platform::ReadStatus::Unreadable)) {
            return &place;
        }
    }
    return nullptr;
}

const InstallationSettings* SettingsOf(const RunSeen& seen) {
    // This is null when the settings were not read or failed to parse, so callers fall back to
    // texts that need no setting.
    return seen.settings && seen.settings->ok() ? &seen.settings->value() : nullptr;
}

std::string SettingsFile(const RunSeen& seen) {
    return QuotedPath(seen.settingsPath);
}

bool PointerFileThere(const RunSeen& seen) {
    // The pointer file counts as present only when it is the trail's first place and its finding
    // begins with "names".
    return !seen.trail.empty() && seen.trail.front().path == kPointerFile &&
           seen.trail.front().finding.starts_with("names");
}

// How the pointer file leads the sensor to its own folder.
std::string PointerRemedy(const RunSeen& seen) {
    // No line can be derived when the sensor's folder ends in neither suffix, which leaves moving
    // the sensor as the only remedy.
    const std::optional<std::string> line = PointerLineFor(SensorFolder(seen));
    if (!line) {
        return "move the sensor with its profiles into PRTG's Custom Sensors\\EXEXML folder, "
               "where the sensor takes profiles";
    }
    // An existing pointer file needs its last folder line changed; otherwise the line is to be
    // written anew.
    if (PointerFileThere(seen)) {
        return "make " + *line + " the last line of " + std::string(kPointerFile) +
               " that names a folder";
    }
    return "write the line " + *line + " into " + std::string(kPointerFile) +
           " (PRTG lies outside the folders that the sensor searches)";
}

std::string ProfileNameOf(const RunSeen& seen) {
    // An empty argument list gives an empty name. The item-run flag counts only from a command
    // line that parsed.
    const std::string& first = seen.arguments.empty() ? std::string() : seen.arguments.front();
    const bool itemRun =
        seen.commandLine && seen.commandLine->ok() && seen.commandLine->value().itemRun;
    return NameProfile(first, itemRun).ProfileName;
}

// The sensor lies on another drive than the working folder: the search looked in the folder of
// its name on the working folder's drive, and the pointer file must name the sensor's drive.
std::optional<std::string> OtherDriveRemedy(const RunSeen& seen, const SearchedPlace& searched) {
    const std::string sensorFolder = SensorFolder(seen);
    const std::optional<std::string> line = PointerLineFor(sensorFolder);
    // There is no text without a pointer line or a drive letter, since the text names that drive.
    // The caller then falls through to its other texts.
    if (!line || DriveOf(sensorFolder) == '\0') {
        return std::nullopt;
    }
    // substr(0, 2) is the drive, as D: for D:\Tools\EXEXML.
    const std::string why = "the search looks in " +
                            std::string(platform::FolderOf(searched.path)) +
                            " on the drive of the working folder, not on " +
                            sensorFolder.substr(0, 2) + ", where the sensor and its profiles lie";
    if (PointerFileThere(seen)) {
        return "make " + *line + " the last line of " + std::string(kPointerFile) +
               " that names a folder: " + why;
    }
    return "write the line " + *line + " into " + std::string(kPointerFile) + ": without it " + why;
}

// Something of the profile's name that the sensor cannot read where it looked.
std::string UnreadablePlaceRemedy(const SearchedPlace& place, const std::string& name) {
    // Only the two statuses that UnreadablePlace selects reach here: NotAFile gets the
    // put-the-profile text and the other gets the read-access text.
    if (place.status == platform::ReadStatus::NotAFile) {
        return "put the profile " + name + " in the place of " + place.path +
               ", which is not a file (a folder of that name): the search looks for the profile "
               "there";
    }
    return "let the account of the PRTG probe service read " + place.path +
           ": the search finds the profile there but cannot read it";
}

std::string MissingProfileRemedy(const RemedyContext& context) {
    const RunSeen& seen = context.seen;
    const std::string name = ProfileNameOf(seen);
    // With FolderFromName the trail is not consulted: the profile belongs in the folder that the
    // argument names, and an empty folder means the working folder.
    if (seen.policy == LocatePolicy::FolderFromName) {
        const std::string folder = NameProfile(seen.arguments.front(), false).folderFromName;
        return "put " + name + " into " + (folder.empty() ? "the working folder" : folder) +
               ", where the profile argument names it (without a search)";
    }
    // An unreadable place in the trail is answered before anything beside the sensor is tried.
    if (const SearchedPlace* place = UnreadablePlace(seen)) {
        return UnreadablePlaceRemedy(*place, name);
    }
    const std::string sensorFolder = SensorFolder(seen);
    // beside tells whether the profile opens next to the sensor, and searched whether the trail
    // covered the sensor's folder. Both true points to another drive. beside alone points to the
    // pointer file. Otherwise the profile is to be put beside the sensor, with the pointer file
    // added when that folder was not searched.
    const bool beside = context.files.CanOpenForReading(sensorFolder + name);
    const SearchedPlace* searched = SearchedIn(seen, sensorFolder);
    if (beside && searched != nullptr) {
        // The search found nothing in a folder of that name where the profile lies beside the
        // sensor: it looked on another drive.
        if (auto remedy = OtherDriveRemedy(seen, *searched)) {
            return *remedy;
        }
    }
    if (beside && searched == nullptr) {
        return PointerRemedy(seen);
    }
    std::string remedy = "put " + name + " beside the sensor, into " + sensorFolder;
    if (searched == nullptr) {
        remedy += ", and " + PointerRemedy(seen);
    }
    return remedy;
}

std::string RefusedPlaceRemedy(const RemedyContext& context) {
    const RunSeen& seen = context.seen;
    const std::string name = ProfileNameOf(seen);
    const std::string sensorFolder = SensorFolder(seen);
    // A last place without a folder part means the search ended on a bare name in the working
    // folder.
    const bool inWorkingFolder =
        !seen.trail.empty() && platform::FolderOf(seen.trail.back().path).empty();
    // A refusal anywhere else is answered with the pointer file.
    if (!inWorkingFolder) {
        return PointerRemedy(seen);
    }
    // When the sensor's own folder is the working folder, the profile already lies beside the
    // sensor. The text therefore asks for a rerun from another folder, with the same arguments
    // after "diagnose".
    if (context.isWorkingFolder(sensorFolder)) {
        std::vector<std::string> again{"diagnose"};
        again.insert(again.end(), seen.arguments.begin(), seen.arguments.end());
        return "the search found " + name +
               " in the working folder by its name alone and refuses a profile found so, "
               "though this folder's name ends in ExeXml; PRTG starts the sensor by its full "
               "path in a working folder of its own, and the search then finds the profile "
               "beside the sensor: run the diagnosis from any other folder, as PRTG runs the "
               "sensor (cd /d C:\\Windows\\Temp), then " +
               Command(seen.toolPath, again);
    }
    // A copy beside the sensor is found once the working-folder copy is gone; without such a copy
    // the profile must move there.
    if (context.files.CanOpenForReading(sensorFolder + name)) {
        return "remove " + name +
               " from the working folder: the sensor looks there first and "
               "refuses it, and then finds the one beside it";
    }
    return "move " + name + " from the working folder beside the sensor, into " + sensorFolder;
}

bool NamesAnyOf(std::string_view words, std::initializer_list<std::string_view> names) {
    // This is a case-insensitive substring test: "Password logon failed" matches "password".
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
    // The size test keeps a folder that is the suffix alone from yielding an empty line. The cut
    // is taken from the original text, so the line keeps its case and separators.
    if (compared.ends_with(kCustomSensorsEnd) && compared.size() > kCustomSensorsEnd.size()) {
        return folder.substr(0, folder.size() - kCustomSensorsEnd.size());
    }
    if (compared.ends_with(kExeXmlEnd)) {
        return folder;
    }
    return std::nullopt;
}

std::string FrontEndName(const RunSeen& seen) {
    // Unread settings, or the Exexml mode, give the default front-end name; any other mode gives
    // its own word, which ProgressLinesRemedy compares.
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
    // Failure number 1040 gets the read-access text for the settings path; every other number gets
    // the text about mending a line.
    if (failure.number == 1040) {
        return "let the account of the PRTG probe service read " + path +
               ", or remove the folder of that name";
    }
    return "mend the line of the settings file that the message names "
           "(trevalunda.ini.example shows every setting)";
}

std::string SearchRemedy(const RemedyContext& context, const Fatal& failure) {
    // kInvalidPathUsage routes to the refused-place text; every other search failure is treated as
    // a missing profile.
    if (failure.number == kInvalidPathUsage) {
        return RefusedPlaceRemedy(context);
    }
    return MissingProfileRemedy(context);
}

std::string ProfileFaultRemedy(const RunSeen& seen, const Fatal& fault, const std::string& path) {
    switch (fault.number) {
        case 1008: {
            // The Windows credentials are named only when read settings select PrtgWindows; unread
            // settings give the Linux text.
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
    // The listing's path is the profile the search located, and it is empty when the location
    // failed.
    const std::string path =
        seen.location && seen.location->ok() ? seen.location->value().ProfilePath : "";
    if (failure.number == 1024 || failure.number == kGlobalListingUnreadable) {
        return "let the account of the PRTG probe service read " + path;
    }
    // The rerun command repeats how the sensor was started: an item run passes --item with its
    // name, and any other run passes its parameter string.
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
    // Any status but Missing is treated as a read problem; a missing profile may be supplied or
    // taken out of the listing.
    if (profile.status != platform::ReadStatus::Missing) {
        return "let the account of the PRTG probe service read " + profile.path;
    }
    return "put the profile into " + std::string(platform::FolderOf(profile.path)) +
           ", or take it out of " + listingPath;
}

std::string CutSystemsLineRemedy(int lineNumber, const std::string& listingPath) {
    return "put the systems after column 198 of line " + std::to_string(lineNumber) + " of " +
           listingPath +
           " on a systems line of their own: the sensor reads a line only so far and serves "
           "none of the systems beyond, without a failure";
}

std::string CutEntryRemedy(int lineNumber) {
    return "its entry is what is left of a system where line " + std::to_string(lineNumber) +
           " of the listing is cut, since the sensor reads a line only so far: put the systems "
           "after column 198 of that line on a systems line of their own";
}

namespace {

// The two default libraries, when both lie beside the sensor and the settings name none.
struct DefaultLibraries {
    std::string classic;
    std::string netWeaver;
};

std::optional<DefaultLibraries> BothDefaultLibrariesBeside(const RemedyContext& context) {
    const InstallationSettings* settings = SettingsOf(context.seen);
    // A pair is looked for only when the settings were read and name no library.
    if (settings == nullptr || !settings->rfcLibrary.empty()) {
        return std::nullopt;
    }
    // names[0] serves as the classic library and names[1] as the NetWeaver one. Every name must
    // open beside the sensor, or there is no pair.
    const std::vector<std::string> names = DefaultRfcLibraryNames();
    const std::string folder = SensorFolder(context.seen);
    for (const std::string& name : names) {
        if (!context.files.CanOpenForReading(folder + name)) {
            return std::nullopt;
        }
    }
    return DefaultLibraries{names[0], names[1]};
}

platform::LibraryFault ImageFault(const RemedyContext& context, const std::string& path) {
    // A file that cannot be read maps its read status to a fault. A file that can be read is
    // checked as PE where Windows libraries are used, and as ELF elsewhere.
    const platform::FileContent file = context.files.Read(path);
    if (file.status != platform::ReadStatus::Ok) {
        return platform::LibraryFaultOf(file.status);
    }
    return platform::CheckLibraryImage(file.bytes, platform::UsesWindowsLibraries()
                                                       ? platform::ImageFormat::Pe
                                                       : platform::ImageFormat::Elf);
}

// A 32-bit classic library, which the sensor takes first, beside a NetWeaver library that it
// could load.
std::optional<DefaultLibraries> OldClassicBesideNetWeaver(const RemedyContext& context) {
    const std::optional<DefaultLibraries> both = BothDefaultLibrariesBeside(context);
    const std::string folder = SensorFolder(context.seen);
    // This needs a 32-bit classic image and a NetWeaver image without fault; any other pair gets
    // the general 32-bit text.
    if (!both ||
        ImageFault(context, folder + both->classic) != platform::LibraryFault::ThirtyTwoBit ||
        ImageFault(context, folder + both->netWeaver) != platform::LibraryFault::None) {
        return std::nullopt;
    }
    return both;
}

}  // namespace

std::optional<std::string> LibraryChoiceText(const RemedyContext& context) {
    const std::optional<DefaultLibraries> both = BothDefaultLibrariesBeside(context);
    if (!both) {
        return std::nullopt;
    }
    return both->classic + " and " + both->netWeaver +
           " both lie beside the sensor; without RfcLibrary= the sensor takes " + both->classic +
           ", the classic RFC library, which it looks for first: it serves the systems of a "
           "listing one after another and gives none up (Parallel and SystemTimeout have no "
           "effect). For SAP's NetWeaver RFC library set RfcLibrary=" +
           both->netWeaver + " in " + SettingsFile(context.seen) + ", or remove " + both->classic;
}

std::string LibraryRemedy(const RemedyContext& context, const Fatal& failure) {
    // Numbers 1057 and 1051 are tested before the cause, so their texts win over any library fault
    // that the cause carries.
    if (failure.number == 1057) {
        return "install a NetWeaver RFC library that reads a table's rows (RfcMoveTo, "
               "RfcGetCurrentRow, RfcGetInt and RfcGetInt2, as SAP's NetWeaver RFC SDK has "
               "them), or leave ,DETAIL out of the parameters and Longest_Wait, Oldest_Lock and "
               "Blockers out of the items";
    }
    if (failure.number == 1051) {
        return "name the classic or the NetWeaver RFC library with RfcLibrary= in the settings "
               "file; this library lacks a function that the sensor calls";
    }
    // kMissingIcuLibraries is compared before the cause is cast to a LibraryFault.
    if (failure.cause == kMissingIcuLibraries) {
        return "copy every DLL of the lib folder of SAP's NetWeaver RFC SDK beside the sensor, "
               "the ICU libraries icuuc*.dll, icudt*.dll and icuin*.dll among them";
    }
    // Faults without a case here, None among them, fall through to the closing general text.
    switch (static_cast<platform::LibraryFault>(failure.cause)) {
        case platform::LibraryFault::ThirtyTwoBit:
            if (const auto both = OldClassicBesideNetWeaver(context)) {
                return "remove the 32-bit " + both->classic +
                       " from beside the sensor, or set RfcLibrary=" + both->netWeaver + " in " +
                       SettingsFile(context.seen) + ": without RfcLibrary= the sensor takes " +
                       both->classic + " first, and the 64-bit " + both->netWeaver +
                       " beside it is the library to load";
            }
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
    // ConfigurationNotWritten gets the SapRfc.ini text; every other refusal gets the password or
    // prepared-configuration text.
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
    // An unserved logon mode is answered before any words are examined.
    if (logon.modeUnserved) {
        return "name the classic RFC library for R/2 systems";
    }
    // The library's words join the reason, so a keyword in either picks the text. The tests run in
    // order: password, then client, then a prepared configuration, then network words, then the
    // general text.
    const std::string words = logon.reason + " " + std::string(libraryWords);
    if (NamesAnyOf(words, {"password"})) {
        const InstallationSettings* settings = SettingsOf(seen);
        // Credentials from the front end are named only for a single-system run whose read
        // settings do not take them from the profile. Every other case gets the encode text.
        if (settings != nullptr && settings->credentials != CredentialSource::Profile &&
            !seen.MultiSystemRun()) {
            const bool windows = settings->credentials == CredentialSource::PrtgWindows;
            const PrtgVariables variables = PrtgVariablesFor(settings->credentials);
            return "check the user and password in the device's " +
                   std::string(windows ? "Credentials for Windows Systems"
                                       : "Credentials for Linux/Solaris/macOS (SSH/WBEM) Systems") +
                   " in PRTG, which PRTG passes as " + std::string(variables.user) + " and " +
                   std::string(variables.password) + " and the sensor takes as Credentials=" +
                   std::string(CredentialSourceWord(settings->credentials)) + " selects";
        }
        return "check User, and store the password again (" + Command(seen.toolPath, {"encode"}) +
               " prints the line for it)";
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

namespace {

std::string Ms(Milliseconds took) {
    return std::to_string(took.count()) + " ms";
}

// Where the logon of the system goes, for a person who checks the way to it.
std::string AddressOf(const SystemSeen& system) {
    // When a prepared configuration decides the route, its file is named instead of host and
    // number.
    if (system.logon && system.logon->outcome.configuration) {
        return "the message server or SAProuter of its entry in " +
               system.logon->outcome.configuration->file;
    }
    const LogonData& logon = system.profile->logon;
    // An R/2 logon is routed through its gateway host and service.
    if (logon.mode == "R/2") {
        return "the gateway " + logon.gatewayHost + " (service " + logon.gatewayService + ")";
    }
    std::string address = "host " + logon.host + " with system number " + logon.systemNumber;
    // Only a system number of exactly two digits adds the port: 00 gives port 3300.
    const bool twoDigits = logon.systemNumber.size() == 2 &&
                           std::isdigit(static_cast<unsigned char>(logon.systemNumber[0])) != 0 &&
                           std::isdigit(static_cast<unsigned char>(logon.systemNumber[1])) != 0;
    if (twoDigits) {
        address += " (the SAP gateway's port 33" + logon.systemNumber + ")";
    }
    return address;
}

// The steps that the system answered, with their times: "answered the logon in 105 ms and
// RFC_SYSTEM_INFO in 4 ms".
std::string AnsweredSteps(const SystemSeen& system) {
    // The text always begins with the logon. Its time is added only when a logon outcome was
    // recorded, and the system info step only when it ended as Answered.
    std::string text = "answered the logon";
    if (system.logon) {
        text += " in " + Ms(system.logon->took);
    }
    if (system.identity && system.identity->outcome.ending == CallEnding::Answered) {
        text += " and " + std::string(kSystemInfoStep) + " in " + Ms(system.identity->took);
    }
    return text;
}

// In a multi-system run that its deadline ended, what would have given the system up instead.
std::string DeadlineHint(const RemedyContext& context) {
    const RunSeen& seen = context.seen;
    const InstallationSettings* settings = SettingsOf(seen);
    // A hint needs a multi-system run, read settings, and a library record with opening set and no
    // failure. Otherwise the hint is empty and the caller's sentence ends unchanged.
    if (!seen.MultiSystemRun() || settings == nullptr || !seen.library.opening ||
        seen.library.failure) {
        return "";
    }
    if (seen.library.kind == RfcLibraryKind::NetWeaver) {
        // With the NetWeaver library, no hint is given when SystemTimeoutBeforeDeadline holds.
        if (SystemTimeoutBeforeDeadline(*settings)) {
            return "";
        }
        return "; with SystemTimeout=" + std::to_string(settings->systemTimeoutSeconds) +
               " it held the whole run until the deadline: in " + SettingsFile(seen) + " " +
               SystemTimeoutToSet(settings->timeoutSeconds) +
               ", so that such a system is given up and the others are measured";
    }
    // Any other library gets the NetWeaver hint only when both defaults lie beside the sensor.
    if (const auto both = BothDefaultLibrariesBeside(context)) {
        return "; the classic RFC library gives no system up: with SAP's NetWeaver RFC library, "
               "which lies beside the sensor too (RfcLibrary=" +
               both->netWeaver + " in " + SettingsFile(seen) +
               "), the systems are served side by side and SystemTimeout gives such a system up";
    }
    return "";
}

}  // namespace

std::string NoAnswerRemedy(const RemedyContext& context, const SystemSeen& system,
                           std::string_view step, TimeLimit limit, Milliseconds waited) {
    const RunSeen& seen = context.seen;
    const std::string destination = system.profile->logon.destination;
    // setting reads as Timeout=30 for a 30-second limit named Timeout. That name alone marks the
    // run's deadline, and any other limit means the system was given up.
    const std::string setting = std::string(limit.setting) + "=" + std::to_string(limit.seconds);
    const bool deadline = limit.setting == "Timeout";
    const std::string hint = deadline ? DeadlineHint(context) : "";
    // A logon that never answered gets the reachability text, since a longer limit would not
    // change it.
    if (step == kLogonStep) {
        return destination + " never answered its logon, which a longer " +
               std::string(limit.setting) +
               " would not change: check that the system runs and that the probe reaches " +
               AddressOf(system) +
               ": the host name, any SAProuter or message server on the way, and a firewall "
               "between the probe and the system" +
               hint;
    }
    // An empty step stands for the time after the last step that was named.
    const std::string unfinished =
        step.empty() ? "then took longer" : "then had not finished " + std::string(step);
    // A wait of zero or less leaves the time out of the sentence.
    const std::string after = waited.count() > 0 ? " after " + Ms(waited) : "";
    const std::string ended =
        deadline ? ", when " + setting + " ended the run" : ", when " + setting + " gave it up";
    std::string bound;
    if (deadline) {
        bound = ", together with PRTG's timeout of the sensor (Timeout some seconds below it)";
    } else {
        const InstallationSettings* settings = SettingsOf(seen);
        // The bound names the run's Timeout from the settings, or 0 when they were not read.
        bound = " (below Timeout=" +
                std::to_string(settings != nullptr ? settings->timeoutSeconds : 0) + ")";
    }
    // The sentence joins the destination, the answered steps, the unfinished step, the wait and
    // what ended it, then the setting to raise, the bound and the hint.
    return destination + " " + AnsweredSteps(system) + " and " + unfinished + after + ended +
           ": a slow or busy system; when it answers in time otherwise, raise " +
           std::string(limit.setting) + "= above " + std::to_string(limit.seconds) + " in " +
           SettingsFile(seen) + bound + ", else look into what keeps the system busy" + hint;
}

std::string LibraryErrorRemedy() {
    return "the RFC library failed inside (its report is in the document): install a 64-bit "
           "classic or NetWeaver RFC library that fits the sensor";
}

std::string LibraryCrashRemedy(const Fatal& crash) {
    // Only crash number 1062 gets the reinstall text; any other crash gets the general one.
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

std::string ListedNotOracleRemedy(const RunSeen& seen, const std::string& database) {
    std::string remedy = "take it out of the listing: its system runs on " + database +
                         ", and the sensor measures systems on Oracle only";
    // The OtherDatabase=Skip advice is added only when the settings are unread or do not already
    // skip.
    const bool skip = seen.settings && seen.settings->ok() &&
                      seen.settings->value().otherDatabase == OtherDatabase::Skip;
    if (!skip) {
        remedy += "; until then OtherDatabase=Skip in " + QuotedPath(seen.settingsPath) +
                  " lets the run count it as failed and serve the other systems";
    }
    return remedy;
}

std::string ProgressLinesRemedy(const RunSeen& seen) {
    std::string remedy = "give " + FrontEndName(seen) + " the parameters without #, @, $ and %: " +
                         ParametersForPrtg(seen.arguments);
    // The folder note is added only when the profile was named by folder and the front end is the
    // default one.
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
