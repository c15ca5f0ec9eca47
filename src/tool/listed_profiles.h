#pragma once

#include <string>
#include <vector>

#include "config/sensor_listing.h"
#include "platform/file_system.h"

namespace trevalunda::tool {

// A profile that a listing names and a multi-system run cannot open: the run counts its entry
// in NoSystems only, serves nothing for it and reports no failure.
struct UnopenedProfile {
    std::string entry;
    std::string path;
    platform::ReadStatus status = platform::ReadStatus::Missing;
};

// The listed profiles of the listing's systems that cannot be opened in the folder (where the run
// reads them: the listing's own), each once, in the order of the list; empty entries name
// none.
std::vector<UnopenedProfile> UnopenedListedProfiles(const std::string& folder,
                                                    const std::vector<SystemListEntry>& systems,
                                                    const platform::FileSystem& files);

}  // namespace trevalunda::tool
