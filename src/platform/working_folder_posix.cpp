/*
 * Compares the named folder, empty meaning ".", with the working folder by file identity, so
 * different spellings of one folder match; any error gives false.
 */
#include "platform/working_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/file_system.h"

namespace trevalunda::platform {

bool IsWorkingFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (error) {
        return false;
    }
    const std::string native = NativePathOf(folder.empty() ? "." : folder);
    return std::filesystem::equivalent(native, working, error) && !error;
}

}  // namespace trevalunda::platform
