/*
 * Parses a sensor listing into a SensorListing holding the raw system list, its '#'-split entries,
 * and the item name; a global listing adds the parameter string and the label kind. An item
 * listing keeps only lines with the systems mark and takes its item name from the request. A
 * global listing matches each line's first 18 characters, uppercased, against keys built from the
 * sensor name padded to 10. Faults are gathered in a ListingReading and only then turned into
 * numbered fatal errors by ListingRefusal. ReadSensorListing adds the file read in front of
 * ParseSensorListing.
 */
#include "config/sensor_listing.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text.h"
#include "base/word_table.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"

namespace trevalunda {
namespace {

// A line is read in pieces of at most this many bytes; ForEachLine hands each piece on with the
// same line number.
constexpr std::size_t kLineRead = 199;
constexpr std::size_t kSensorNameLength = 10;
// The key prefix "# GSNG: " or "# GSNX: " is 8 characters, plus the 10-character padded sensor
// name, which makes 18.
constexpr std::size_t kKeyLength = 18;
// Columns are counted from zero, so index 20 is the 21st column.
constexpr std::size_t kSystemsColumn = 20;    // the systems begin in column 21
constexpr std::size_t kParameterColumn = 19;  // the parameter text begins in column 20
constexpr std::size_t kItemNameLimit = 90;

// The value of a line from the column on; it ends at a zero byte.
std::string_view From(std::string_view line, std::size_t column) {
    // A line no longer than the column gives an empty value rather than a substr past the end.
    return UpToZeroByte(line.size() > column ? line.substr(column) : std::string_view());
}

// For example, "A:B" becomes "A B".
std::string WithBlanksForColons(std::string_view text) {
    std::string changed(text);
    std::replace(changed.begin(), changed.end(), ':', ' ');
    return changed;
}

// The label kinds by the keyword that asks for each in a parameter line, after a comma; a later
// one wins over those before it.
constexpr std::array<std::pair<std::string_view, LabelKind>, 4> kLabelKeywords{{
    {"Profile", LabelKind::Profile},
    {"Alias", LabelKind::Alias},
    {"Host", LabelKind::Host},
    {"Sid", LabelKind::Sid},
}};

// The label kind a parameter line asks for; Sid wins over Host over Alias over Profile.
LabelKind LabelKindOf(std::string_view line) {
    // Profile is kept when no keyword appears. Because every later match overwrites, ",Alias,Sid"
    // gives Sid. Matching is by case-sensitive substring, so ",Hostname" also counts as ",Host".
    LabelKind kind = LabelKind::Profile;
    for (const auto& [name, value] : kLabelKeywords) {
        const std::string keyword = "," + std::string(name);
        if (line.find(keyword) != std::string_view::npos) {
            kind = value;
        }
    }
    return kind;
}

// The item that a parameter text names after "Item=".
std::string ItemOf(std::string_view parameters) {
    // Only the first "Item=" counts.
    const std::size_t found = parameters.find("Item=");
    if (found == std::string_view::npos) {
        return {};
    }
    // Adding 5 skips the text "Item=".
    std::string_view item = parameters.substr(found + 5);
    // The item ends at the first blank or comma and is capped at 90 characters. For example,
    // "Item=AB:C,Sensor=x" gives "AB C".
    item = item.substr(0, std::min({item.find_first_of(" ,"), item.size(), kItemNameLimit}));
    return WithBlanksForColons(item);
}

// Hands each line to the handler with its line number, until the handler returns false. A
// line longer than a read is handed on in pieces, each as a line of its own with the same
// number; the reading notes a systems line that lost systems so.
template <typename LineHandler>
void ForEachLine(std::string_view text, ListingReading& reading, LineHandler handle) {
    platform::TextReader reader(text);
    int lastLine = 0;
    while (auto line = reader.Read(kLineRead)) {
        platform::StripLineEnd(*line);
        const int lineNumber = reader.LineNumber();
        // A cut is noted when the piece shares its line number with the piece before it, is not
        // empty, and belongs to a line whose first piece was a systems line. It is noted at most
        // once per line, together with the length SystemList had at that point.
        if (lineNumber == lastLine && !line->empty() && !reading.systemsLines.empty() &&
            reading.systemsLines.back().lineNumber == lineNumber &&
            (reading.cutLines.empty() || reading.cutLines.back() != lineNumber)) {
            reading.cutLines.push_back(lineNumber);
            reading.listing.cutLines.push_back({lineNumber, reading.listing.SystemList.size()});
        }
        lastLine = lineNumber;
        // The handler returning false ends the reading at once, and no further pieces are read.
        if (!handle(std::string_view(*line), lineNumber)) {
            return;
        }
    }
}

void AddSystems(ListingReading& reading, std::string_view line, int lineNumber) {
    // The systems are appended raw, with no separator added; SystemListEntries later splits the
    // joined text on '#'.
    const std::string_view systems = From(line, kSystemsColumn);
    reading.listing.SystemList += systems;
    reading.systemsLines.push_back({lineNumber, std::string(systems)});
}

void ReadItemListing(std::string_view text, const ListingRequest& request,
                     ListingReading& reading) {
    reading.listing.ItemName = request.itemName;
    ForEachLine(text, reading, [&](std::string_view line, int lineNumber) {
        if (line.starts_with(kItemSystemsMark)) {
            AddSystems(reading, line, lineNumber);
        }
        return true;
    });
}

void ReadGlobalListing(std::string_view text, const ListingRequest& request,
                       ListingReading& reading) {
    const std::string systemsKey = GlobalSystemsKey(request.upperParameters);
    const std::string parameterKey = GlobalParameterKey(request.upperParameters);
    SensorListing& listing = reading.listing;
    std::optional<std::string> sensorParameters;
    ForEachLine(text, reading, [&](std::string_view line, int lineNumber) {
        // Uppercasing makes key matching case-insensitive. A line shorter than 18 characters gives
        // a shorter key and can never match.
        const std::string key = UpperAscii(line.substr(0, kKeyLength));
        if (key == systemsKey) {
            AddSystems(reading, line, lineNumber);
        } else if (key == parameterKey && !sensorParameters) {
            reading.parameterLine = lineNumber;
            const std::string_view parameters = From(line, kParameterColumn);
            // A parameter text without the own-sensor mark is refused with its line number, and
            // reading stops there.
            if (parameters.find(kOwnSensorMark) == std::string_view::npos) {
                reading.failure = ListingFailure{ListingFault::ForeignSensor, lineNumber};
                return false;
            }
            sensorParameters = std::string(parameters);
            // If there is no ",Sensor=", the whole text is used, because find gives npos.
            listing.ParameterString =
                WithBlanksForColons(parameters.substr(0, parameters.find(",Sensor=")));
            listing.labelKind = LabelKindOf(UpToZeroByte(line));
        }
        return true;
    });
    // A foreign sensor is reported as it is, without the not-found or final checks.
    if (reading.failure) {
        return;
    }
    if (!sensorParameters) {
        reading.failure = ListingFailure{ListingFault::SensorNotFound};
        return;
    }
    // The item is looked for in the full parameter text, so an "Item=" after ",Sensor=" is still
    // found.
    listing.ItemName = ItemOf(*sensorParameters);
}

// Missing systems are checked before a missing item, so a listing lacking both reports no systems.
std::optional<ListingFailure> FinalChecks(const ListingReading& reading) {
    if (reading.listing.SystemList.empty()) {
        return ListingFailure{ListingFault::NoSystems};
    }
    if (reading.listing.ItemName.empty()) {
        return ListingFailure{ListingFault::NoItem, reading.parameterLine};
    }
    return std::nullopt;
}

}  // namespace

std::string SensorNameOf(std::string_view upperParameters) {
    // The name is the text before the first blank, padded or cut to 10 characters. For example,
    // "PRD01 X" gives "PRD01" followed by five blanks.
    std::string name(upperParameters.substr(0, upperParameters.find(' ')));
    name.resize(kSensorNameLength, ' ');
    return name;
}

std::string GlobalSystemsKey(std::string_view upperParameters) {
    return "# GSNG: " + SensorNameOf(upperParameters);
}

std::string GlobalParameterKey(std::string_view upperParameters) {
    return "# GSNX: " + SensorNameOf(upperParameters);
}

ListingReading ReadListingLines(std::string_view text, const ListingRequest& request) {
    ListingReading reading;
    if (request.kind == ListingKind::Item) {
        ReadItemListing(text, request, reading);
    } else {
        ReadGlobalListing(text, request, reading);
    }
    // The final checks run only when reading found no fault, so the first fault is the one kept.
    if (!reading.failure) {
        reading.failure = FinalChecks(reading);
    }
    // The entries are split even when the reading failed.
    reading.listing.systems = SystemListEntries(reading.listing.SystemList);
    return reading;
}

Fatal ListingRefusal(ListingFault fault, const ListingRequest& request) {
    switch (fault) {
        case ListingFault::ForeignSensor:
            return Fatal::Numbered(1029, "Invalid Sensor-Allocation...");
        case ListingFault::SensorNotFound:
            return Fatal::Numbered(1030,
                                   "Global Sensor " + request.secondArgument + " not found...");
        case ListingFault::NoSystems:
            return Fatal::Numbered(1025, "Global Server Listing missing...");
        case ListingFault::NoItem:
            // NoItem breaks out of the switch to the shared error 1026 below, which also serves
            // any value outside the listed faults.
            break;
    }
    return Fatal::Numbered(1026, "Global Item Idenification missing...");
}

std::string ListingFailureMessage(ListingFault fault, const ListingRequest& request) {
    return ListingRefusal(fault, request).message;
}

Result<SensorListing> ParseSensorListing(std::string_view text, const ListingRequest& request) {
    ListingReading reading = ReadListingLines(text, request);
    if (reading.failure) {
        return ListingRefusal(reading.failure->fault, request);
    }
    return std::move(reading.listing);
}

Result<SensorListing> ReadSensorListing(const platform::FileSystem& files, const std::string& path,
                                        const ListingRequest& request) {
    // Any status other than Ok is treated the same here, whatever kind of failure it is.
    const platform::FileContent file = files.Read(path);
    if (file.status != platform::ReadStatus::Ok) {
        const std::string text = "ProFile " + request.ProfileName + " is missing...";
        if (request.kind == ListingKind::Item) {
            return Fatal::Numbered(1024, text);
        }
        // The global listing's failure is built directly rather than through Numbered, with its
        // own message prefix and kGlobalListingUnreadable.
        return Fatal{"Error 10x1: " + text, false, kGlobalListingUnreadable};
    }
    return ParseSensorListing(file.bytes, request);
}

std::vector<SystemListEntry> SystemListEntries(std::string_view systemList) {
    std::vector<SystemListEntry> entries;
    // Each entry keeps its start offset and whether a '#' closed it. "A#B" gives "A" at 0, closed,
    // and "B" at 2, not closed. "A##" gives an empty entry at 2, and nothing after the last '#'.
    for (std::size_t start = 0; start < systemList.size();) {
        const std::size_t end = std::min(systemList.find('#', start), systemList.size());
        entries.push_back(
            {std::string(systemList.substr(start, end - start)), start, end < systemList.size()});
        start = end + 1;
    }
    return entries;
}

std::string SystemLabelFor(LabelKind kind, std::string_view entry, std::string_view hostname,
                           std::string_view destination) {
    std::string_view label = entry;
    switch (kind) {
        case LabelKind::Alias:
            // An entry too short to carry an extension keeps its whole name.
            label = entry.size() > 4 ? entry.substr(0, entry.size() - 4) : entry;
            break;
        case LabelKind::Host:
            label = hostname;
            break;
        case LabelKind::Sid:
            label = destination;
            break;
        case LabelKind::Profile:
            break;
    }
    // PRTG shows no channel without a name: a profile that lacks the field the label comes
    // from (or holds blanks alone there) gives the entry as the label.
    if (label.find_first_not_of(' ') == std::string_view::npos) {
        label = entry;
    }
    return std::string(label);
}

std::string_view LabelKindName(LabelKind kind) {
    // The name is looked up in the same keyword table that LabelKindOf reads.
    return WordIn(kLabelKeywords, kind);
}

}  // namespace trevalunda
