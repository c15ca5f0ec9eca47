#pragma once

#include <string_view>

#include "base/result.h"
#include "platform/file_system.h"

namespace trevalunda {

inline constexpr std::string_view kPreparedConfiguration = "SapRfc.";
inline constexpr std::string_view kLibraryConfiguration = "SapRfc.ini";

// Installs "SapRfc.ini" in the working folder, which the classic library reads for a logon
// through a destination. It holds every prepared configuration "SapRfc.<destination>" of the
// working folder, one after another in name order: scans side by side, of any destinations,
// then all want the same file, and each finds its own destination in it. The file is written
// only when it differs from what is there, beside and then renamed over it, so that a library
// reading it meanwhile sees the old or the new file whole. Fails with a message that names the
// file and the reason when it cannot be written.
Status InstallLibraryConfiguration(platform::FileSystem& files);

}  // namespace trevalunda
