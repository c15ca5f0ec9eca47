/*
 * Builds the report of the listing command from a listing's text and a ListingRequest.
 * ReportListing reads the text once with ReadListingLines, then adds lines to a ReportLines, which
 * puts the path and any given line number before each line. The lines come in a fixed order: the
 * verdict, the sources, one line per entry, then the cut-line warnings. An accepted listing goes
 * on with the run settings, the unopened profiles when a file system is given, and the renamed
 * channels and the channel count when settings are given. ListedEntries is recomputed wherever an
 * entry's line or number is needed.
 */
#include "tool/listing_report.h"

#include <algorithm>
#include <optional>

#include "config/profile_location.h"
#include "config/profile_password.h"
#include "config/system_profile.h"
#include "run/channel_names.h"
#include "run/lock_channels.h"
#include "tool/channel_report.h"
#include "tool/listed_profiles.h"
#include "tool/listing_entries.h"
#include "tool/report_lines.h"

namespace trevalunda::tool {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// An item listing marks its systems lines with a fixed mark; the global listing's key is derived
// from the request's upper-case parameter text.
std::string SystemsKeyOf(const ListingRequest& request) {
    return request.kind == ListingKind::Item ? std::string(kItemSystemsMark)
                                             : GlobalSystemsKey(request.upperParameters);
}

// The letter-case notes follow the reading: the item mark matches only as written, while "# gsng:
// locks" counts for the global key "# GSNG: LOCKS".
std::string SourcesText(const ListingRequest& request) {
    if (request.kind == ListingKind::Item) {
        return "item listing: systems from the lines that begin with " + Quoted(kItemSystemsMark) +
               " (in this letter case)";
    }
    return "global listing: systems from the lines that begin with " +
           Quoted(GlobalSystemsKey(request.upperParameters)) +
           ", the parameter text from the first line that begins with " +
           Quoted(GlobalParameterKey(request.upperParameters)) + " (in any letter case)";
}

// What in the listing makes the sensor refuse it.
std::string FailureCause(ListingFault fault, const ListingRequest& request) {
    switch (fault) {
        case ListingFault::ForeignSensor:
            return "the sensor's parameter line does not hold " + std::string(kOwnSensorMark);
        case ListingFault::SensorNotFound:
            return "no line begins with " + Quoted(GlobalParameterKey(request.upperParameters));
        case ListingFault::NoSystems:
            return "no line that begins with " + Quoted(SystemsKeyOf(request)) +
                   " has a system from column 21 on";
        case ListingFault::NoItem:
            break;
    }
    return request.kind == ListingKind::Item
               ? "--item gives no item"
               : "the sensor's parameter line names no item with \"Item=\"";
}

// How a system's channel is named under the label kind.
const char* LabelRule(LabelKind kind) {
    switch (kind) {
        case LabelKind::Alias:
            return "its entry without the last 4 characters";
        case LabelKind::Host:
            return "the Hostname of its profile";
        case LabelKind::Sid:
            return "the Destination of its profile";
        case LabelKind::Profile:
            break;
    }
    return "its entry as written";
}

// The label of the entry's channel; a label taken from the profile is named, not read.
std::string LabelText(LabelKind kind, const std::string& entry) {
    if (kind == LabelKind::Host || kind == LabelKind::Sid) {
        return std::string(", label: ") + LabelRule(kind);
    }
    return ", label " + Quoted(SystemLabelFor(kind, entry, "", ""));
}

// The line of one entry. Labels are shown only for a listing that the sensor takes.
std::string EntryText(const ListedEntry& listed, std::size_t number, const LabelKind* labelKind) {
    std::string text = "system " + std::to_string(number);
    // An empty entry returns before any label or line note.
    if (listed.entry.empty()) {
        return text +
               " is empty: nothing stands before its \"#\"; the sensor counts it in NoSystems "
               "but reads no profile for it";
    }
    text += " " + Quoted(listed.entry);
    if (labelKind != nullptr) {
        text += LabelText(*labelKind, listed.entry);
    }
    // An entry ends on a later line when its text continues on the next systems line, as "DEV" and
    // a later line's ".P00#" make "DEV.P00".
    if (listed.lastLine != listed.firstLine) {
        text += "; it runs on to line " + std::to_string(listed.lastLine) + " because line " +
                std::to_string(listed.firstLine) + " does not end with \"#\"";
    }
    if (!listed.closed) {
        text +=
            "; it has no closing \"#\", and the sensor takes it as the last system all the same";
    }
    return text;
}

std::string ItemText(const std::string& item) {
    std::string text = "item " + Quoted(item);
    // ItemHasChannels goes by the exact spelling: "longest_wait" gets the note that "Longest_Wait"
    // does not.
    if (!ItemHasChannels(item)) {
        text += "; only " + std::string(kLockItem) + ", " + std::string(kLongestWaitChannel) +
                ", " + std::string(kOldestLockChannel) + " and " + std::string(kBlockersChannel) +
                " write a channel for each system, any other item is only counted in the summary";
    }
    return text;
}

void ReportVerdict(const ListingReading& reading, const ListingRequest& request,
                   ReportLines& report) {
    if (!reading.failure) {
        report.Add("the sensor accepts this listing");
        return;
    }
    // The verdict quotes the sensor's own error from ListingRefusal. The cause line follows with
    // the line the failure is about and the same error number.
    const Fatal failure = ListingRefusal(reading.failure->fault, request);
    report.Add("the sensor refuses this listing: " + failure.message);
    report.Add(reading.failure->lineNumber, FailureCause(reading.failure->fault, request) +
                                                " (Error " + std::to_string(failure.number) + ")");
}

void ReportRunSettings(const ListingReading& reading, ReportLines& report) {
    const SensorListing& listing = reading.listing;
    // All lines of the run settings are placed on the reading's parameter line.
    report.Add(reading.parameterLine, ItemText(listing.ItemName));
    report.Add(reading.parameterLine,
               "label kind " + std::string(LabelKindName(listing.labelKind)) +
                   ": each system's channel is named by " + LabelRule(listing.labelKind));
    // Only a listing whose parameter line carries parameter text gets this line.
    if (listing.ParameterString) {
        report.Add(reading.parameterLine, "parameter text " + Quoted(*listing.ParameterString) +
                                              " replaces the command line's");
    }
}

// The listed profiles that the run cannot open, each with the first entry that names it.
void ReportUnopenedProfiles(std::string_view path, const ListingReading& reading,
                            const platform::FileSystem& files, ReportLines& report) {
    const std::vector<ListedEntry> entries = ListedEntries(reading);
    for (const UnopenedProfile& profile : UnopenedListedProfiles(
             std::string(platform::FolderOf(path)), reading.listing.systems, files)) {
        // The first entry with the profile's name gives the line and the system number.
        // UnopenedListedProfiles gives each profile once, so a name listed twice is warned about
        // at its first place only.
        const auto listed = std::find_if(entries.begin(), entries.end(), [&](const ListedEntry& e) {
            return e.entry == profile.entry;
        });
        // The distance from the start plus one is the same 1-based number that EntryText shows,
        // with empty entries counted.
        report.Add(listed->firstLine,
                   "warning: system " + std::to_string(listed - entries.begin() + 1) + " " +
                       Quoted(profile.entry) + ": its profile " + profile.path + " is " +
                       ReadFinding(profile.status) +
                       "; the run counts it in NoSystems only, serves nothing for it and "
                       "reports no failure");
    }
}

// The label of the listed system as the run gives it: for the label kinds that take it from the
// profile, the profile is read from the listing's folder; nothing when there is no file system
// to read it with.
std::optional<std::string> RunLabelOf(std::string_view folder, const std::string& entry,
                                      LabelKind kind, const platform::FileSystem* files) {
    // Labels that do not come from a profile are computed from the entry alone.
    if (kind != LabelKind::Host && kind != LabelKind::Sid) {
        return SystemLabelFor(kind, entry, "", "");
    }
    // For Host and Sid, no file system means the label is unknown, and the caller stops renaming.
    if (files == nullptr) {
        return std::nullopt;
    }
    const platform::FileContent file = files->Read(std::string(folder) + entry);
    if (file.status != platform::ReadStatus::Ok) {
        // A profile that is missing or unreadable still gives a label, the one that SystemLabelFor
        // makes from an empty host and destination.
        return SystemLabelFor(kind, entry, "", "");
    }
    // The profile is read with the lenient policy, and only its Hostname and Destination feed the
    // label.
    const SystemProfile profile =
        ReadProfileFields(file.bytes, ReadPolicy::Lenient, MakeProfileKey()).profile;
    return SystemLabelFor(kind, entry, profile.Hostname, profile.Destination);
}

// The systems whose channel the run renames, and why; nothing when the labels are not known.
void ReportRenamedChannels(std::string_view path, const ListingReading& reading,
                           const std::vector<ListedEntry>& entries,
                           const platform::FileSystem* files, bool summaryChannels,
                           ReportLines& report) {
    // ChannelNames hands out names in listing order and, when summaryChannels is on, also knows
    // the names of the summary channels, so a later system whose label is already taken gets a
    // numbered name. place is the 0-based index over all entries; holder is the index of the
    // earlier owner, shown 1-based.
    ChannelNames names(summaryChannels);
    for (std::size_t place = 0; place < entries.size(); ++place) {
        const std::optional<std::string> label = RunLabelOf(
            platform::FolderOf(path), entries[place].entry, reading.listing.labelKind, files);
        if (!label) {
            // The label kind is the same for every entry, so an unknown first label means every
            // label is unknown, and no renaming is reported at all.
            return;
        }
        const ChannelName channel = names.Take(place, *label);
        if (channel.clash != ChannelName::Clash::None) {
            report.Add(
                entries[place].firstLine,
                "system " + std::to_string(place + 1) + " " + Quoted(entries[place].entry) + ": " +
                    RenamedChannelText(channel, channel.holder + 1, entries[channel.holder].entry));
        }
    }
}

// How many channels a run writes, and PRTG's limit.
void ReportChannelCount(const ListingReading& reading, const std::vector<ListedEntry>& entries,
                        bool summaryChannels, ReportLines& report) {
    // Empty entries write no channel, but a system listed twice counts twice:
    // "PRD.P00##QAS.P00#PRD.P00#" gives 3 systems, or 7 channels with the 4 summary channels.
    const std::size_t systems = static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const ListedEntry& e) { return !e.entry.empty(); }));
    const std::string& item = reading.listing.ItemName;
    report.Add(reading.parameterLine, ChannelCountText(systems, item, summaryChannels));
    // The warning is based on the most channels a run can write for these systems, item and
    // settings.
    if (const auto warning = ChannelCountWarning(MostChannels(systems, item, summaryChannels))) {
        report.Add(reading.parameterLine, *warning);
    }
}

}  // namespace

ListingReport ReportListing(std::string_view path, std::string_view text,
                            const ListingRequest& request, const platform::FileSystem* files,
                            const InstallationSettings* settings) {
    ReportLines report(path);
    const ListingReading reading = ReadListingLines(text, request);
    // The verdict comes from the reading alone, before any profile is opened.
    const bool accepted = !reading.failure;
    ReportVerdict(reading, request, report);
    report.Add(SourcesText(request));
    // Labels are shown only when the sensor takes the listing.
    const LabelKind* labelKind = accepted ? &reading.listing.labelKind : nullptr;
    std::size_t number = 0;
    for (const ListedEntry& listed : ListedEntries(reading)) {
        report.Add(listed.firstLine, EntryText(listed, ++number, labelKind));
    }
    // The cut-line warnings follow the entries for accepted and refused listings alike.
    for (const int line : reading.cutLines) {
        report.Add(line, std::string(kCutSystemsLineWarning));
    }
    if (accepted) {
        ReportRunSettings(reading, report);
        if (files != nullptr) {
            ReportUnopenedProfiles(path, reading, *files, report);
        }
        if (settings != nullptr) {
            // The entries are computed once and shared by the renaming and the count.
            const std::vector<ListedEntry> entries = ListedEntries(reading);
            ReportRenamedChannels(path, reading, entries, files, settings->summaryChannels, report);
            ReportChannelCount(reading, entries, settings->summaryChannels, report);
        }
    }
    return {accepted, report.Take()};
}

}  // namespace trevalunda::tool
