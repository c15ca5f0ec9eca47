#pragma once

#include <string>
#include <string_view>

#include "config/installation_settings.h"
#include "config/sensor_listing.h"
#include "platform/file_system.h"

namespace trevalunda::tool {

// The warning about a systems line longer than the sensor reads, for listing and diagnose.
inline constexpr std::string_view kCutSystemsLineWarning =
    "this line is longer than the sensor reads (198 characters before its line end): the "
    "systems after column 198 are not served; put them on a systems line of their own";

// What the listing command found in one listing.
struct ListingReport {
    bool accepted = false;  // the sensor's multi-system run would take the listing
    std::string text;       // lines that begin with the file's path
};

// Reads a listing's text the way the sensor's multi-system run reads it and reports the lines
// it reads, the sensor's verdict with the line it is about, and each system entry in order with
// the line it comes from. For a listing the sensor takes it goes on with each system's label,
// the item, the label kind and the parameter text that replaces the command line's; with the
// file system, it warns about each listed profile that the run cannot open in the listing's
// folder. With the installation's settings it names each system whose channel the run renames
// (for the label kinds that take the label from the profile, only with the file system, which
// reads the profiles) and states how many channels a run writes, warning above PRTG's limit.
ListingReport ReportListing(std::string_view path, std::string_view text,
                            const ListingRequest& request,
                            const platform::FileSystem* files = nullptr,
                            const InstallationSettings* settings = nullptr);

}  // namespace trevalunda::tool
