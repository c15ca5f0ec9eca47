#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trevalunda {

namespace platform {
class FileSystem;
}

// SAP's NetWeaver RFC library on Windows loads the ICU libraries of its SDK while it runs:
// icuuc<version>.dll, icudt<version>.dll and icuin<version>.dll. When one of them is missing,
// its unicode layer shows a message box that nobody on a probe answers, and the scan waits
// for its deadline; so the sensor looks for them before it loads the library.

// The kinds of ICU library ("icuuc", "icudt", "icuin", in that order) of which none of the
// folders holds a file: the kind's name, a version number, ".dll", in any letter case.
// Windows' own icuuc.dll and icuin.dll carry no version number and are not SAP's.
std::vector<std::string_view> MissingIcuLibraries(const std::vector<std::string>& folders,
                                                  const platform::FileSystem& files);

// Error 1050's reason for the missing kinds: "needs the ICU libraries icuuc*.dll, icudt*.dll
// and icuin*.dll of SAP's NetWeaver RFC SDK, which are missing" (one kind: "the ICU library
// ..., which is missing").
std::string MissingIcuLibrariesInWords(const std::vector<std::string_view>& kinds);

}  // namespace trevalunda
