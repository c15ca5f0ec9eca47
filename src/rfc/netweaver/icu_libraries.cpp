/*
 * Reports which of the three ICU library kinds none of the given folders holds. For each kind it
 * lists, folder by folder, the names that start with the kind, and accepts only a name made of the
 * kind, one or more digits and ".dll", letter case aside. MissingIcuLibrariesInWords turns the
 * missing kinds into one English reason.
 */
#include "rfc/netweaver/icu_libraries.h"

#include <algorithm>
#include <cctype>

#include "base/text.h"
#include "platform/file_system.h"

namespace trevalunda {
namespace {

constexpr std::string_view kIcuKinds[] = {"icuuc", "icudt", "icuin"};
constexpr std::string_view kLibraryEnding = ".dll";

// A file name of the kind: the kind, one or more digits, ".dll".
bool IsIcuLibraryOfKind(std::string_view name, std::string_view kind) {
    // Requiring strictly more length than kind plus ending leaves at least one character for the
    // version. "icuuc.dll" is 9 = 5 + 4 characters and is rejected.
    if (name.size() <= kind.size() + kLibraryEnding.size() ||
        !EqualsIgnoringCase(name.substr(0, kind.size()), kind) ||
        !EqualsIgnoringCase(name.substr(name.size() - kLibraryEnding.size()), kLibraryEnding)) {
        return false;
    }
    const std::string_view version =
        name.substr(kind.size(), name.size() - kind.size() - kLibraryEnding.size());
    // Every version character must be a digit: "icudt50x.dll" gives "50x" and fails.
    return std::all_of(version.begin(), version.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool AnyFolderHolds(std::string_view kind, const std::vector<std::string>& folders,
                    const platform::FileSystem& files) {
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        const std::vector<std::string> names = files.FileNamesStartingWith(folder, kind);
        return std::any_of(names.begin(), names.end(), [kind](const std::string& name) {
            return IsIcuLibraryOfKind(name, kind);
        });
    });
}

}  // namespace

std::vector<std::string_view> MissingIcuLibraries(const std::vector<std::string>& folders,
                                                  const platform::FileSystem& files) {
    std::vector<std::string_view> missing;
    // The missing kinds keep the order of kIcuKinds.
    for (const std::string_view kind : kIcuKinds) {
        if (!AnyFolderHolds(kind, folders, files)) {
            missing.push_back(kind);
        }
    }
    return missing;
}

std::string MissingIcuLibrariesInWords(const std::vector<std::string_view>& kinds) {
    std::string names;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0) {
            // A comma goes between names and " and " before the last one: three kinds give "a, b
            // and c", two give "a and b".
            names += i + 1 == kinds.size() ? " and " : ", ";
        }
        names += std::string(kinds[i]) + "*.dll";
    }
    const bool one = kinds.size() == 1;
    return std::string("needs the ICU ") + (one ? "library " : "libraries ") + names +
           " of SAP's NetWeaver RFC SDK, which " + (one ? "is" : "are") + " missing";
}

}  // namespace trevalunda
