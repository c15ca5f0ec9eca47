#include "rfc/classic/library_configuration.h"

#include <string>

#include "base/text.h"
#include "platform/file_system.h"

namespace trevalunda {
namespace {

// The library's own file, and what is written beside it while it is replaced.
bool IsLibraryConfiguration(std::string_view name) {
    return name.size() >= kLibraryConfiguration.size() &&
           EqualsIgnoringCase(name.substr(0, kLibraryConfiguration.size()), kLibraryConfiguration);
}

// The prepared configurations one after another, each beginning on a line of its own.
std::string JoinedConfigurations(const platform::FileSystem& files) {
    std::string joined;
    for (const std::string& name : files.FileNamesStartingWith("", kPreparedConfiguration)) {
        if (IsLibraryConfiguration(name)) {
            continue;
        }
        const platform::FileContent prepared = files.Read(name);
        if (prepared.status != platform::ReadStatus::Ok) {
            continue;
        }
        if (!joined.empty() && joined.back() != '\n') {
            joined += "\r\n";
        }
        joined += prepared.bytes;
    }
    return joined;
}

}  // namespace

Status InstallLibraryConfiguration(platform::FileSystem& files) {
    const std::string name(kLibraryConfiguration);
    const std::string wanted = JoinedConfigurations(files);
    const platform::FileContent installed = files.Read(name);
    if (installed.status == platform::ReadStatus::Ok && installed.bytes == wanted) {
        return std::nullopt;
    }
    const platform::WriteResult written = files.Replace(name, wanted);
    if (!written.done) {
        return Fatal::Numbered(1053, name + " cannot be written (" + written.failure + ")...");
    }
    return std::nullopt;
}

}  // namespace trevalunda
