/*
 * Collects the listed profiles that the run cannot open. Each distinct non-empty entry that fails
 * to open is kept once with its path and read status, in listing order.
 */
#include "tool/listed_profiles.h"

#include <algorithm>

#include "config/sensor_listing.h"

namespace trevalunda::tool {

std::vector<UnopenedProfile> UnopenedListedProfiles(const std::string& folder,
                                                    const std::vector<SystemListEntry>& systems,
                                                    const platform::FileSystem& files) {
    std::vector<UnopenedProfile> unopened;
    for (const SystemListEntry& listed : systems) {
        // Duplicates are checked only against entries that failed, so an entry that opened is read
        // again each time it is listed.
        const bool named =
            std::any_of(unopened.begin(), unopened.end(),
                        [&](const UnopenedProfile& p) { return p.entry == listed.entry; });
        if (listed.entry.empty() || named) {
            continue;
        }
        // The folder is joined without a separator, so it must already end with one.
        const std::string path = folder + listed.entry;
        const platform::ReadStatus status = files.Read(path).status;
        if (status != platform::ReadStatus::Ok) {
            unopened.push_back({listed.entry, path, status});
        }
    }
    return unopened;
}

}  // namespace trevalunda::tool
