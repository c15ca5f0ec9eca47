/*
 * Finds and loads the RFC library, either the one named or else one of the two platform defaults,
 * looking beside the executable before the system's search folders. Each attempt first goes
 * through RefuseWithoutIcuLibraries. That way a NetWeaver library on Windows that lacks its ICU
 * libraries becomes Error 1050 before the loader could block. A loader failure is also Error 1050,
 * with the platform's fault as its cause number. On success the library is returned with the name
 * that messages quote, which is the name asked for rather than the path that was loaded.
 */
#include "rfc/rfc_library.h"

#include <optional>
#include <utility>

#include "platform/file_system.h"
#include "platform/process.h"
#include "rfc/netweaver/icu_libraries.h"
#include "rfc/netweaver/netweaver_functions.h"

namespace trevalunda {

namespace {

// The fault is passed as the error's cause number, so a caller can tell a missing file from one
// that exists but fails to load; the words come from LoadFailureInWords.
Fatal CannotLoad(std::string_view name, const platform::LoadedLibrary& loaded) {
    return Fatal::Numbered(1050,
                           "RFC library " + std::string(name) + " cannot be loaded (" +
                               platform::LoadFailureInWords(loaded) + ")...",
                           static_cast<int>(loaded.fault));
}

// The library's file beside the executable, when it lies there.
std::optional<std::string> BesideExecutable(const std::string& name,
                                            const std::string& executablePath,
                                            const platform::FileSystem& files) {
    // A name that already carries a folder is used as given; only a bare file name is tried beside
    // the executable.
    if (!platform::FolderOf(name).empty()) {
        return std::nullopt;
    }
    // The executable's folder is prefixed exactly as FolderOf returns it. The file counts as
    // present only if it opens for reading, so an unreadable file falls back to the system's
    // search.
    std::string beside = std::string(platform::FolderOf(executablePath)) + name;
    if (!files.CanOpenForReading(beside)) {
        return std::nullopt;
    }
    return beside;
}

// SAP's NetWeaver RFC library on Windows without the ICU libraries that it loads while it runs
// would wait on a message box: it is refused before it is loaded.
Status RefuseWithoutIcuLibraries(const std::string& path, const std::string& name,
                                 const platform::FileSystem& files) {
    // Only a file that WindowsLibraryExporting finds exporting kNetWeaverMark is checked; for
    // anything else nullopt comes back, which is the Status of no refusal.
    const std::optional<std::string> file = platform::WindowsLibraryExporting(path, kNetWeaverMark);
    if (!file) {
        return std::nullopt;
    }
    // The ICU libraries are looked for in the library's own folder first, then in each run-time
    // library folder the platform lists.
    std::vector<std::string> folders{std::string(platform::FolderOf(*file))};
    for (std::string& folder : platform::RunTimeLibraryFolders()) {
        folders.push_back(std::move(folder));
    }
    const std::vector<std::string_view> missing = MissingIcuLibraries(folders, files);
    if (missing.empty()) {
        return std::nullopt;
    }
    // The cause kMissingIcuLibraries lies beyond the LibraryFault values, so it cannot be confused
    // with a loader fault.
    return Fatal::Numbered(1050,
                           "RFC library " + name + " cannot be loaded (" +
                               MissingIcuLibrariesInWords(missing) + ")...",
                           kMissingIcuLibraries);
}

Result<LoadedRfcLibrary> Load(const std::string& path, const std::string& name,
                              const platform::FileSystem& files) {
    // The ICU check must come before LoadSharedLibrary, because loading such a library without
    // them would wait on a message box.
    if (Status refused = RefuseWithoutIcuLibraries(path, name, files)) {
        return *refused;
    }
    platform::LoadedLibrary loaded = platform::LoadSharedLibrary(path);
    if (!loaded.library) {
        return CannotLoad(name, loaded);
    }
    return LoadedRfcLibrary{std::move(loaded.library), name};
}

}  // namespace

std::vector<std::string> DefaultRfcLibraryNames() {
    if (platform::UsesWindowsLibraries()) {
        return {"librfc32.dll", "sapnwrfc.dll"};
    }
    return {"librfccm.so", "libsapnwrfc.so"};
}

Result<LoadedRfcLibrary> LoadRfcLibrary(const std::string& name, const std::string& executablePath,
                                        const platform::FileSystem& files) {
    // A named library that is not beside the executable goes to the loader under its bare name, so
    // the system's search decides; the quoted name stays the given one even when the path beside
    // is loaded.
    if (!name.empty()) {
        return Load(BesideExecutable(name, executablePath, files).value_or(name), name, files);
    }
    const std::vector<std::string> defaults = DefaultRfcLibraryNames();
    // Both defaults are tried beside the executable before either is tried in the system's
    // folders. For example, with sapnwrfc.dll beside the program and librfc32.dll installed
    // system-wide, the one beside wins.
    for (const std::string& library : defaults) {
        if (auto beside = BesideExecutable(library, executablePath, files)) {
            return Load(*beside, library, files);
        }
    }
    // Neither lies beside the executable: the first that the system's folders hold is loaded,
    // and one that lies there but cannot be loaded says why.
    platform::LoadedLibrary notFound;
    // A default the system does not hold only moves the search on; a refusal for missing ICU
    // libraries, or any other fault, ends the search with that library's own message.
    for (const std::string& library : defaults) {
        if (Status refused = RefuseWithoutIcuLibraries(library, library, files)) {
            return *refused;
        }
        platform::LoadedLibrary loaded = platform::LoadSharedLibrary(library);
        if (loaded.library) {
            return LoadedRfcLibrary{std::move(loaded.library), library};
        }
        if (loaded.fault != platform::LibraryFault::NotFound) {
            return CannotLoad(library, loaded);
        }
        // The NotFound result is kept so that the final message, when neither loads, can quote its
        // fault.
        notFound = std::move(loaded);
    }
    // Neither was found: both names are joined, as in "librfc32.dll or sapnwrfc.dll", with the
    // fault of the last attempt.
    return CannotLoad(defaults[0] + " or " + defaults[1], notFound);
}

}  // namespace trevalunda
