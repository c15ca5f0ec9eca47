/*
 * Makes rfcsimnw depend on its companion DLL, then checks that each of the three ICU library kinds
 * can be found in a run-time library folder. MissingIcuKinds asks FolderHolds about every folder
 * for each kind, and UseCompanions waits forever when any kind is missing.
 */
#include "rfcsim/netweaver_companion.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/process.h"
#include "rfcsim/companion/rfcsimnw_companion.h"

namespace trevalunda::rfcsim {
namespace {

// True when a folder holds a file of the ICU kind: the kind, a version of digits, ".dll".
bool FolderHolds(const platform::FileSystem& files, const std::string& folder,
                 std::string_view kind) {
    for (const std::string& name : files.FileNamesStartingWith(folder, kind)) {
        std::string lower = name;
        for (char& c : lower) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        // Only ASCII letters are lowered, so ICUUC70.DLL matches. The size check requires a
        // version of at least one character: icuuc70.dll gives version "70" and true, icuuc.dll is
        // skipped, and icuuc70a.dll fails the digit test.
        if (!lower.ends_with(".dll") || lower.size() <= kind.size() + 4) {
            continue;
        }
        const std::string version = lower.substr(kind.size(), lower.size() - kind.size() - 4);
        if (version.find_first_not_of("0123456789") == std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<std::string_view> MissingIcuKinds() {
    const std::unique_ptr<platform::FileSystem> files = platform::MakeNativeFileSystem();
    const std::vector<std::string> folders = platform::RunTimeLibraryFolders();
    std::vector<std::string_view> missing;
    for (const std::string_view kind : {"icuuc", "icudt", "icuin"}) {
        bool found = false;
        for (const std::string& folder : folders) {
            // Once a kind is found, the || skips the remaining folders for that kind.
            found = found || FolderHolds(*files, folder, kind);
        }
        if (!found) {
            missing.push_back(kind);
        }
    }
    return missing;
}

}  // namespace

void UseCompanions() {
    // The call gives rfcsimnw its import from the companion; its result is unused.
    static_cast<void>(rfcsimnw_companion_version());
    const std::vector<std::string_view> missing = MissingIcuKinds();
    if (missing.empty()) {
        return;
    }
    std::string names;
    for (const std::string_view kind : missing) {
        names += " " + std::string(kind) + "*.dll";
    }
    std::fprintf(stderr,
                 "rfcsimnw: the ICU libraries%s are missing; waiting as SAP's library waits "
                 "on its message box\n",
                 names.c_str());
    // Never returns, so the first exported call, which makes the simulator, waits as long as the
    // process lives.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

}  // namespace trevalunda::rfcsim
