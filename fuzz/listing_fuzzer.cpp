// Both listings, read for a sensor whose parameter text comes with the input: an accepted
// listing yields systems and an item without zero bytes, its system list is used up entry by
// entry, and a refused one's message gives an error document that parses.

#include <algorithm>

#include "config/sensor_listing.h"
#include "fuzz_support.h"
#include "listing_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trevalunda;
    std::string_view input = fuzz::AsText(data, size);
    // The request, with its parameter text, is taken from the input; the same input is then read
    // as the listing.
    const ListingRequest request = fuzz::RequestOf(input);
    // Whatever the parameter text, the sensor name comes out at 10 characters and the global key
    // at 18, so both have a fixed width.
    fuzz::Require(SensorNameOf(request.upperParameters).size() == 10, "sensor names fill 10");
    fuzz::Require(GlobalParameterKey(request.upperParameters).size() == 18, "keys fill 18");

    const Result<SensorListing> read = ParseSensorListing(input, request);
    if (!read.ok()) {
        fuzz::RequireErrorDocumentParses(read.fatal().message);
        return 0;
    }
    const SensorListing& listing = read.value();
    fuzz::Require(!listing.SystemList.empty() && !listing.ItemName.empty(),
                  "an accepted listing has systems and an item");
    // Only a global listing is held to the 90-character item and must give a parameter text of its
    // own.
    if (request.kind == ListingKind::Global) {
        fuzz::Require(listing.ItemName.size() <= 90, "items hold at most 90", listing.ItemName);
        fuzz::Require(listing.ItemName.find('\0') == std::string::npos, "no zero in the item");
        fuzz::Require(listing.ParameterString.has_value(), "a global listing gives parameters");
        fuzz::Require(
            listing.ParameterString->find_first_of(std::string(":\0", 2)) == std::string::npos,
            "parameters without colons and zero bytes", *listing.ParameterString);
    }
    fuzz::Require(listing.SystemList.find('\0') == std::string::npos, "no zero in the systems");
    // Each entry is appended with its closing "#" where it had one, so the list can be rebuilt and
    // compared with the text below.
    std::string rejoined;
    std::size_t entries = 0;
    for (const SystemListEntry& listed : SystemListEntries(listing.SystemList)) {
        const std::string& entry = listed.entry;
        fuzz::Require(entry.find('#') == std::string::npos, "entries end at \"#\"", entry);
        rejoined += entry + (listed.closed ? "#" : "");
        for (LabelKind kind :
             {LabelKind::Profile, LabelKind::Alias, LabelKind::Host, LabelKind::Sid}) {
            // Each label kind is taken from the entry with an empty second argument and "d". The
            // label may be no longer than the entry, or one character for an empty entry.
            const std::string label = SystemLabelFor(kind, entry, "", "d");
            fuzz::Require(label.size() <= std::max<std::size_t>(entry.size(), 1), "labels", label);
            fuzz::Require(!label.empty() || entry.empty(), "a channel always has a name", entry);
        }
        ++entries;
    }
    // The entries and their closing marks must give back the system list character for character,
    // so no text is dropped or repeated.
    fuzz::Require(rejoined == listing.SystemList, "the entries make up the whole list", rejoined);
    // This bounds the entry count by the list's length, which limits how many empty entries the
    // split may yield.
    fuzz::Require(entries <= listing.SystemList.size(), "no more entries than characters");
    return 0;
}
