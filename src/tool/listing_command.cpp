/*
 * Turns the listing command's arguments into a request, reads the named listing and prints how the
 * sensor's multi-system run would read it. RunListing drives the steps in order.
 * ParseListingArguments, with TakeItem for --item, checks the command line. RequestFor decides
 * from the file name alone whether this is the global listing or an item listing, and checks that
 * the arguments fit that kind. Then the file is read, the sensor's settings are looked up and
 * ReportListing writes the report. Usage faults and unreadable files end with a message and
 * Failure before anything reaches the output.
 */
#include "tool/listing_command.h"

#include "base/text.h"
#include "config/installation_settings.h"
#include "config/profile_location.h"
#include "config/sensor_listing.h"
#include "platform/file_system.h"
#include "run/command_line.h"
#include "tool/diagnose_command.h"
#include "tool/listing_report.h"
#include "tool/report_lines.h"

namespace trevalunda::tool {
namespace {

// Matched both as a whole argument ("--item VALUE") and as the prefix of "--item=VALUE"; TakeItem
// tells the two forms apart by length.
constexpr std::string_view kItemOption = "--item";

// Only the file name counts, not its folder, and letter case is ignored: "listings\\sap
// vantorix.GBL" is the global listing, while any other name, even "Global.Gbl", is read as an item
// listing.
bool IsGlobalListing(const std::string& path) {
    return EqualsIgnoringCase(platform::FileNameOf(path), kGlobalListingName);
}

// The request of a multi-system run for the listing that the arguments name.
Result<ListingRequest> RequestFor(const ListingArguments& arguments) {
    ListingRequest request;
    if (!IsGlobalListing(arguments.file)) {
        // An item listing takes no SENSOR-NAME, so a second positional argument is refused rather
        // than ignored.
        if (arguments.sensorName) {
            return Fatal{arguments.file +
                         " is read as an item listing, which has no SENSOR-NAME (only " +
                         std::string(kGlobalListingName) +
                         " is the global listing); give the item with --item"};
        }
        // The item is read by the same keyword reading the sensor applies to its parameter text,
        // so "Locks:Now" gives "Locks Now", "No_of_Locks,Alias" gives "No_of_Locks" and "a b"
        // gives "a"; without --item the lock item is taken.
        const ParameterText parameters("ITEM=" + arguments.item.value_or(std::string(kLockItem)));
        request.kind = ListingKind::Item;
        request.ProfileName = kItemListingName;
        // When the reading finds no item, the name stays empty; the report then shows the listing
        // as refused for a missing item.
        request.itemName = ReadParameterKeywords(parameters).itemName.value_or("");
        return request;
    }
    // This comes before the check for a missing SENSOR-NAME, so any --item on the global listing
    // is the fault that gets named.
    if (arguments.item) {
        return Fatal{arguments.file +
                     " is the global listing, whose parameter lines name the items; --item is for "
                     "an item listing"};
    }
    if (!arguments.sensorName) {
        return Fatal{arguments.file +
                     " is the global listing: give the SENSOR-NAME, the sensor's parameter text "
                     "such as \"LOCKS CH=1\""};
    }
    // The sensor's parameter text, read as the sensor reads it: with "ITEM=" it would read the
    // item listing instead.
    const ParameterText parameters(*arguments.sensorName);
    // The reading ignores letter case, so "LOCKS item=X" is refused as well: the sensor would go
    // to the item listing and never read the global one.
    if (ReadParameterKeywords(parameters).itemName) {
        return Fatal{"the SENSOR-NAME " + *arguments.sensorName +
                     " holds \"ITEM=\", with which the sensor reads " +
                     std::string(kItemListingName) + " instead of the global listing"};
    }
    request.kind = ListingKind::Global;
    request.ProfileName = kGlobalListingName;
    // The upper-case text yields the keys of the systems and parameter lines. secondArgument keeps
    // the spelling as given, which error 1030 quotes, as in "Global Sensor locks CH=1 not found".
    request.upperParameters = parameters.Upper();
    request.secondArgument = *arguments.sensorName;
    return request;
}

// Takes the value of the --item at position i. For the separate form it advances i past the value,
// so the caller's loop does not take the value as a positional argument. An argument longer than
// "--item" can only be "--item=..." here, so the value starts one past the option; "--item=" alone
// gives an empty value.
Status TakeItem(const std::vector<std::string>& arguments, std::size_t& i,
                ListingArguments& parsed) {
    const std::string& argument = arguments[i];
    if (parsed.item) {
        return Fatal{std::string(kItemOption) + " is given twice"};
    }
    if (argument.size() > kItemOption.size()) {
        parsed.item = argument.substr(kItemOption.size() + 1);
    } else if (i + 1 < arguments.size()) {
        parsed.item = arguments[++i];
    } else {
        return Fatal{std::string(kItemOption) + " needs a value"};
    }
    return std::nullopt;
}

// The settings of the sensor beside the tool, which say whether a run writes the summary
// channels; a file that the sensor refuses is named, and the defaults count.
InstallationSettings SensorSettings(ToolServices& services, ReportLines& report) {
    // Without a known path of the tool there is no sensor to look beside, and the defaults are
    // used with no warning.
    const std::string toolPath = services.executablePath();
    if (toolPath.empty()) {
        return {};
    }
    const std::string path = SettingsPathFor(SensorBesideTool(toolPath));
    Result<InstallationSettings> settings = ReadInstallationSettings(services.files, path);
    // A refused settings file adds a warning and falls back to the defaults, so the channel count
    // is still reported.
    if (!settings.ok()) {
        report.Add("warning: the sensor refuses its settings file " + path + " (" +
                   settings.fatal().message + "); the channels are counted as without it");
        return {};
    }
    return settings.value();
}

}  // namespace

// Options may stand before, between or after the positional arguments. "--help" ends the parsing
// where it is met, so a fault in an earlier argument is still reported and one in a later argument
// is not.
Result<ListingArguments> ParseListingArguments(const std::vector<std::string>& arguments) {
    ListingArguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            parsed.help = true;
            return parsed;
        }
        if (argument == kItemOption || argument.starts_with(std::string(kItemOption) + "=")) {
            if (Status failed = TakeItem(arguments, i, parsed)) {
                return *failed;
            }
        } else if (argument.starts_with("--")) {
            // The option is named without its value: "--quiet=1" is reported as "--quiet".
            return Fatal{"listing has no option " + argument.substr(0, argument.find('=')) +
                         " (see trevalunda-profile listing --help)"};
        } else {
            positional.push_back(argument);
        }
    }
    // This is checked only after every argument, so "--item X" alone is reported as a missing
    // FILE.
    if (positional.empty()) {
        return Fatal{"listing needs the FILE to read (see trevalunda-profile listing --help)"};
    }
    // A SENSOR-NAME with blanks must come as one argument; "LOCKS" and "CH=1" given apart are
    // refused, and the message names the third argument.
    if (positional.size() > 2) {
        return Fatal{"listing reads one FILE for one SENSOR-NAME; " + positional[2] +
                     " would be a third argument (quote a SENSOR-NAME that holds blanks)"};
    }
    parsed.file = positional[0];
    if (positional.size() == 2) {
        parsed.sensorName = positional[1];
    }
    return parsed;
}

// The arguments and their fit to the listing's kind are checked before the file is opened, so
// usage faults never touch the file system.
ToolExit RunListing(const std::vector<std::string>& arguments, ToolServices& services) {
    const Result<ListingArguments> parsed = ParseListingArguments(arguments);
    if (!parsed.ok()) {
        WriteMessage(services, parsed.fatal().message);
        return ToolExit::Failure;
    }
    const std::string& path = parsed.value().file;
    const Result<ListingRequest> request = RequestFor(parsed.value());
    if (!request.ok()) {
        WriteMessage(services, request.fatal().message);
        return ToolExit::Failure;
    }
    // A missing file and an unreadable file both give the sensor's missing-profile error. That
    // error names the request's ProfileName, not the path: "none/Vantorix.Prf" yields "Profile
    // Vantorix.Prf is missing".
    const platform::FileContent file = services.files.Read(path);
    if (file.status != platform::ReadStatus::Ok) {
        const char* why =
            file.status == platform::ReadStatus::Missing ? "no such file" : "cannot be read";
        // The sensor opens the listing when it locates it, and a listing it cannot open
        // ends the run there.
        WriteMessage(services, path + ": " + why + "; the sensor would stop with " +
                                   MissingProfile(request.value().ProfileName).message);
        return ToolExit::Failure;
    }
    // The settings warning is gathered under the listing's path and written after the report's own
    // lines.
    ReportLines settingsReport(path);
    const InstallationSettings settings = SensorSettings(services, settingsReport);
    const ListingReport report =
        ReportListing(path, file.bytes, request.value(), &services.files, &settings);
    services.out << report.text << settingsReport.Take();
    // Refused, unlike Failure, means the listing was read and its report printed, but the sensor
    // would not take it.
    return report.accepted ? ToolExit::Success : ToolExit::Refused;
}

}  // namespace trevalunda::tool
