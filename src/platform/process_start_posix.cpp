// The start-up and the immediate end of a POSIX process, and the path of its executable.

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/native_files_posix.h"
#include "platform/process.h"

namespace trevalunda::platform {

void EndProcessAtOnce(int exitCode) {
    ::_exit(exitCode);
}

void PrepareProcess() {
    // A reader that went away (a closed pipe) then makes writes fail, which the run reports in
    // its exit code, instead of ending the process without a word.
    ::signal(SIGPIPE, SIG_IGN);
}

std::string ExecutablePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !self.is_absolute()) {
        return {};
    }
    const std::string text = self.string();
    // An executable removed since it started is named "PATH (deleted)": no file there.
    if (text.ends_with(" (deleted)") && !std::filesystem::exists(self, error)) {
        return {};
    }
    // Express the path so that NativePath maps it back to the same file: below the drive root
    // as a path from that root, anywhere else as a path from the working folder (which cannot
    // be formed when the working folder no longer exists).
    const std::string root = DriveRoot();
    if (root.empty()) {
        return text;
    }
    if (text.size() > root.size() && text.compare(0, root.size(), root) == 0 &&
        text[root.size()] == '/') {
        return text.substr(root.size());
    }
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (error) {
        return {};
    }
    const std::filesystem::path relative = std::filesystem::relative(self, working, error);
    return error ? std::string() : relative.string();
}

}  // namespace trevalunda::platform
