// Loading DLLs on Windows: the file that Windows would load is checked from its headers first
// and loaded by its full path, never from the working folder or along PATH; the system's error
// is put in the sensor's words.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/library_image.h"
#include "platform/native_files_windows.h"
#include "platform/process.h"

namespace trevalunda::platform {
namespace {

// An open file handle, read at the offsets asked for.
OpenFileBytes HandleBytes(HANDLE file, std::uint64_t size) {
    return {size, [file](std::uint64_t offset, char* into, std::size_t length) -> std::size_t {
                OVERLAPPED at{};
                at.Offset = static_cast<DWORD>(offset);
                at.OffsetHigh = static_cast<DWORD>(offset >> 32);
                DWORD count = 0;
                const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length, 1U << 30));
                return ::ReadFile(file, into, chunk, &count, &at) == 0 ? 0 : count;
            }};
}

// Opens a library file and hands it to `use` as bytes that are read where they are needed;
// the fault when it cannot be read.
template <typename Use>
LibraryFault WithLibraryBytes(const std::string& path, Use use) {
    if (const ReadStatus status = StatusBeforeOpening(path); status != ReadStatus::Ok) {
        return LibraryFaultOf(status);
    }
    const Handle file(OpenForReading(path));
    if (const ReadStatus status = StatusOfOpened(file); status != ReadStatus::Ok) {
        return LibraryFaultOf(status);
    }
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.Get(), &size) == 0) {
        return LibraryFault::Unreadable;
    }
    return use(HandleBytes(file.Get(), static_cast<std::uint64_t>(size.QuadPart)));
}

// The library file checked from its headers, which are read where the check needs them.
LibraryFault CheckLibraryFile(const std::string& path) {
    return WithLibraryBytes(
        path, [](const ByteSource& bytes) { return CheckLibraryImage(bytes, ImageFormat::Pe); });
}

class WindowsSharedLibrary final : public SharedLibrary {
  public:
    explicit WindowsSharedLibrary(HMODULE module) : module_(module) {}
    ~WindowsSharedLibrary() override { ::FreeLibrary(module_); }
    WindowsSharedLibrary(const WindowsSharedLibrary&) = delete;
    WindowsSharedLibrary& operator=(const WindowsSharedLibrary&) = delete;

    void* Resolve(const std::string& name) const override {
        return reinterpret_cast<void*>(::GetProcAddress(module_, name.c_str()));
    }

  private:
    HMODULE module_;
};

// The absolute form of a path, which loading a library from its own folder requires; the path
// unchanged when it cannot be formed.
std::string FullPath(const std::string& path) {
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return path;
        }
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

// The system folder, ending with a backslash.
std::string SystemFolder() {
    std::array<char, MAX_PATH + 1> folder{};
    const UINT length = ::GetSystemDirectoryA(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0 || length >= folder.size()) {
        return {};
    }
    return std::string(folder.data(), length) + '\\';
}

// The file that Windows would load for a bare name: in the program's folder, else in the
// system folder; empty when neither holds it.
std::string FindLibraryFile(const std::string& name) {
    const std::string programFolder(FolderOf(ExecutablePath()));
    for (const std::string& folder : {programFolder, SystemFolder()}) {
        if (!folder.empty() && IsRegularFile(folder + name)) {
            return FullPath(folder + name);
        }
    }
    return {};
}

// The system's own names of its interfaces ("api-ms-win-crt-runtime-l1-1-0.dll"), which are
// no files.
bool IsApiSetName(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.starts_with("api-ms-") || lower.starts_with("ext-ms-");
}

// The first library that a library imports and that is found neither beside it nor in the
// system folder, following the imports of those found beside it a few levels deep; empty
// when every one was found.
std::string MissingImport(const std::string& library, int levels) {
    std::vector<std::string> imports;
    WithLibraryBytes(library, [&imports](const ByteSource& bytes) {
        imports = PeImportedLibraries(bytes);
        return LibraryFault::None;
    });
    const std::string folder(FolderOf(library));
    const std::string systemFolder = SystemFolder();
    for (const std::string& name : imports) {
        if (IsApiSetName(name)) {
            continue;
        }
        if (IsRegularFile(folder + name)) {
            if (std::string deeper = levels > 0 ? MissingImport(folder + name, levels - 1) : "";
                !deeper.empty()) {
                return deeper;
            }
            continue;
        }
        if (systemFolder.empty() || !IsRegularFile(systemFolder + name)) {
            return name;
        }
    }
    return {};
}

// The system's error in the sensor's words. Error 126 (a module not found) for a file that
// was found means that a library it needs is missing.
LoadedLibrary LoaderFailure(DWORD error, const std::string& file) {
    constexpr int kImportLevels = 4;
    switch (error) {
        case ERROR_MOD_NOT_FOUND:
            if (file.empty()) {
                return {nullptr, LibraryFault::NotFound, {}};
            }
            return {nullptr, LibraryFault::MissingDependency, MissingImport(file, kImportLevels)};
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return {nullptr, LibraryFault::NotFound, {}};
        case ERROR_BAD_EXE_FORMAT:
            return {nullptr, LibraryFault::NotALibrary, {}};
        default:
            return {nullptr, LibraryFault::Refused, SystemMessage(error)};
    }
}

}  // namespace

bool UsesWindowsLibraries() {
    return true;
}

LoadedLibrary LoadSharedLibrary(const std::string& path) {
    // Neither the working folder nor PATH is ever searched, by the library or its own
    // dependencies. A file that can be found (by its path, or by a bare name in the program's
    // folder or the system folder) is checked and then loaded by its full path, its
    // dependencies looked up beside it and in the system folder; a bare name found nowhere is
    // left to the system's own search of the program's folder and the system folder.
    const std::string file = FolderOf(path).empty() ? FindLibraryFile(path) : FullPath(path);
    if (!file.empty()) {
        if (const LibraryFault fault = CheckLibraryFile(file); fault != LibraryFault::None) {
            return {nullptr, fault, {}};
        }
    }
    const HMODULE module =
        file.empty()
            ? ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)
            : ::LoadLibraryExA(file.c_str(), nullptr,
                               LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) {
        return LoaderFailure(::GetLastError(), file);
    }
    return {std::make_unique<WindowsSharedLibrary>(module), LibraryFault::None, {}};
}

std::optional<std::string> WindowsLibraryExporting(const std::string& path,
                                                   std::string_view function) {
    const std::string file = FolderOf(path).empty() ? FindLibraryFile(path) : FullPath(path);
    if (file.empty()) {
        return std::nullopt;
    }
    bool exports = false;
    const LibraryFault fault = WithLibraryBytes(file, [&](const ByteSource& bytes) {
        const LibraryFault checked = CheckLibraryImage(bytes, ImageFormat::Pe);
        exports = checked == LibraryFault::None && PeExportsFunction(bytes, function);
        return checked;
    });
    if (fault != LibraryFault::None || !exports) {
        return std::nullopt;
    }
    return file;
}

std::vector<std::string> RunTimeLibraryFolders() {
    std::vector<std::string> folders{std::string(FolderOf(ExecutablePath())), SystemFolder()};
    std::array<char, MAX_PATH + 1> windows{};
    const UINT length = ::GetWindowsDirectoryA(windows.data(), static_cast<UINT>(windows.size()));
    if (length != 0 && length < windows.size()) {
        folders.push_back(std::string(windows.data(), length) + '\\');
    }
    const std::string path = EnvironmentVariable("PATH").value_or("");
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(';', start), path.size());
        std::string folder = path.substr(start, end - start);
        std::erase(folder, '"');
        if (!folder.empty()) {
            folders.push_back(folder.ends_with('\\') || folder.ends_with('/') ? folder
                                                                              : folder + '\\');
        }
        start = end + 1;
    }
    std::erase(folders, std::string());
    return folders;
}

}  // namespace trevalunda::platform
