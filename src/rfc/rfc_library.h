#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/process.h"

namespace trevalunda {

namespace platform {
class FileSystem;
}

// The cause of Error 1050 when SAP's NetWeaver RFC library lacks the ICU libraries of its SDK
// (rfc/netweaver/icu_libraries.h), beyond the platform's LibraryFault values.
inline constexpr int kMissingIcuLibraries = 100;

// An RFC library loaded into the process, with the name its messages quote.
struct LoadedRfcLibrary {
    std::unique_ptr<platform::SharedLibrary> library;
    std::string name;
};

// The file names of the RFC libraries on this operating system, in the order they are
// looked for when the installation names none: the classic library, then SAP's NetWeaver
// RFC library.
std::vector<std::string> DefaultRfcLibraryNames();

// Loads the named library, or the first default library that exists. A name without a folder
// is looked for beside the executable first, then where the operating system looks for
// libraries; of the default libraries, both are looked for beside the executable before the
// system's folders. A library that cannot be loaded is a failure that names it, and so is
// SAP's NetWeaver RFC library on Windows whose ICU libraries are missing.
Result<LoadedRfcLibrary> LoadRfcLibrary(const std::string& name, const std::string& executablePath,
                                        const platform::FileSystem& files);

}  // namespace trevalunda
