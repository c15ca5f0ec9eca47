#include "tool/listing_entries.h"

#include <utility>

namespace trevalunda::tool {
namespace {

// The line that gave the character at this position of the system list, which is the systems
// of its lines one after another.
int LineAt(const std::vector<ListingSystemsLine>& lines, std::size_t position) {
    std::size_t start = 0;
    for (const ListingSystemsLine& line : lines) {
        start += line.systems.size();
        if (position < start) {
            return line.lineNumber;
        }
    }
    return 0;
}

}  // namespace

std::vector<ListedEntry> ListedEntries(const ListingReading& reading) {
    std::vector<ListedEntry> entries;
    for (SystemListEntry& taken : SystemListEntries(reading.listing.SystemList)) {
        // The "#" that ends it, or its last character.
        const std::size_t last = taken.position + taken.entry.size() - (taken.closed ? 0 : 1);
        ListedEntry listed;
        listed.firstLine = LineAt(reading.systemsLines, taken.position);
        listed.lastLine = LineAt(reading.systemsLines, last);
        listed.closed = taken.closed;
        listed.entry = std::move(taken.entry);
        entries.push_back(std::move(listed));
    }
    return entries;
}

}  // namespace trevalunda::tool
