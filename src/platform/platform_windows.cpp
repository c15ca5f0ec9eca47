// The Windows side of the platform layer. Paths go to the operating system unchanged.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "platform/byte_reader.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/library_image.h"
#include "platform/native_append.h"
#include "platform/process.h"
#include "platform/sized_read.h"
#include "platform/standard_input.h"

namespace trevalunda::platform {
namespace {

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Opens a file for reading the way the C runtime's fopen does: others may go on reading and
// writing it meanwhile.
HANDLE OpenForReading(const std::string& path) {
    return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Closes a handle when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes the handle; false when the system reports a failure there.
    bool Close() {
        const bool closed = !IsOpen() || ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        if (::WriteFile(file, bytes.data(), chunk, &count, nullptr) == 0 || count == 0) {
            return false;
        }
        bytes.remove_prefix(count);
    }
    return true;
}

// What a path names, before it is opened for reading: Missing, NotAFile for a folder, else Ok.
ReadStatus StatusBeforeOpening(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ReadStatus::Missing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ReadStatus::NotAFile : ReadStatus::Ok;
}

// Whether a file opened for reading may be read: only a file on a disk is (a device name such
// as "CON" would wait for input).
ReadStatus StatusOfOpened(const Handle& file) {
    if (!file.IsOpen()) {
        return ReadStatus::Unreadable;
    }
    return ::GetFileType(file.Get()) == FILE_TYPE_DISK ? ReadStatus::Ok : ReadStatus::NotAFile;
}

// The whole file, read into a buffer of its size.
FileContent ReadWholeFile(const std::string& path) {
    if (const ReadStatus status = StatusBeforeOpening(path); status != ReadStatus::Ok) {
        return {status, {}};
    }
    const Handle file(OpenForReading(path));
    if (const ReadStatus status = StatusOfOpened(file); status != ReadStatus::Ok) {
        return {status, {}};
    }
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.Get(), &size) == 0) {
        return {ReadStatus::Unreadable, {}};
    }
    std::optional<std::string> bytes = ReadSized(
        static_cast<std::uint64_t>(size.QuadPart), [&file](char* buffer, std::size_t length) {
            DWORD count = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length, 1U << 30));
            return ::ReadFile(file.Get(), buffer, chunk, &count, nullptr) != 0
                       ? static_cast<long long>(count)
                       : -1LL;
        });
    if (!bytes) {
        return {ReadStatus::Unreadable, {}};
    }
    return {ReadStatus::Ok, std::move(*bytes)};
}

// An open file, read at the offsets asked for.
class HandleBytes final : public ByteSource {
  public:
    HandleBytes(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}

    std::uint64_t Size() const override { return size_; }

    bool ReadAt(std::uint64_t offset, char* into, std::size_t length) const override {
        while (length > 0) {
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset);
            at.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD count = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length, 1U << 30));
            if (::ReadFile(file_, into, chunk, &count, &at) == 0 || count == 0) {
                return false;
            }
            into += count;
            length -= count;
            offset += count;
        }
        return true;
    }

  private:
    HANDLE file_;
    std::uint64_t size_;
};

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

// Removes a link (any reparse point) that has the name; a plain file stays.
bool RemoveLink(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return true;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ::RemoveDirectoryA(path.c_str()) != 0
                                                        : ::DeleteFileA(path.c_str()) != 0;
}

// Removes whatever has the name (a file, a link: any reparse point), so that a file created
// afterwards where nothing may exist any more is never another file reached through a link.
bool RemoveWhateverHasTheName(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return folder ? link && ::RemoveDirectoryA(path.c_str()) != 0
                  : ::DeleteFileA(path.c_str()) != 0;
}

std::string SystemMessage(DWORD error) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length != 0 && text != nullptr ? std::string(text, length)
                                                         : "error " + std::to_string(error);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Why a write failed, in a few words.
std::string WriteFailureInWords(DWORD error, const std::string& path) {
    if (IsFolder(path)) {
        return "a folder has its name";
    }
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "the disk is full";
        case ERROR_ACCESS_DENIED:
            return "access is denied";
        case ERROR_WRITE_PROTECT:
            return "the disk is write-protected";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "another program holds it open";
        default:
            return SystemMessage(error);
    }
}

// Renames the new file over the target. A program that reads the target (the RFC library of
// a scan beside this one) keeps it from being replaced for a moment: the rename is tried
// again for up to a second.
bool MoveOver(const std::string& from, const std::string& to, DWORD& error) {
    constexpr int kAttempts = 50;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
            return true;
        }
        error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
            return false;
        }
        ::Sleep(20);
    }
    return false;
}

// The new file is created beside the target by this call alone and renamed over the target:
// a reader sees the old file or the new one whole. A link in the target's place is removed
// first, never written through.
WriteResult ReplaceWholeFile(const std::string& path, std::string_view bytes) {
    if (IsFolder(path) || !RemoveLink(path)) {
        return {false, WriteFailureInWords(::GetLastError(), path)};
    }
    static std::atomic<unsigned> written{0};
    const std::string beside = path + "." + std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(written++) + ".new";
    Handle file(::CreateFileA(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) {
        return {false, WriteFailureInWords(::GetLastError(), path)};
    }
    bool done = WriteAll(file.Get(), bytes);
    DWORD error = ::GetLastError();
    if (!file.Close() && done) {
        done = false;
        error = ::GetLastError();
    }
    if (done) {
        done = MoveOver(beside, path, error);
    }
    if (!done) {
        ::DeleteFileA(beside.c_str());
        return {false, WriteFailureInWords(error, path)};
    }
    return {true, {}};
}

// True when an open file is a plain file on a disk with no other name: no link (reparse
// point), no folder, no device, no hard link.
bool IsPlainFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileType(file) == FILE_TYPE_DISK &&
           ::GetFileInformationByHandle(file, &info) != 0 &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ==
               0 &&
           info.nNumberOfLinks == 1;
}

// A piece of a file on a disk.
FilePiece ReadFilePiece(const std::string& path, std::uint64_t offset, std::size_t length) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {ReadStatus::Missing, {}, 0};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {ReadStatus::NotAFile, {}, 0};
    }
    const Handle file(OpenForReading(path));
    if (!file.IsOpen()) {
        return {ReadStatus::Unreadable, {}, 0};
    }
    LARGE_INTEGER size{};
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK || ::GetFileSizeEx(file.Get(), &size) == 0) {
        return {ReadStatus::NotAFile, {}, 0};
    }
    const auto total = static_cast<std::uint64_t>(size.QuadPart);
    std::string bytes(offset < total ? std::min<std::uint64_t>(length, total - offset) : 0, '\0');
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(offset);
    if (!bytes.empty() && ::SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) == 0) {
        return {ReadStatus::Unreadable, {}, total};
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD count = 0;
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1U << 30));
        if (::ReadFile(file.Get(), bytes.data() + done, chunk, &count, nullptr) == 0) {
            return {ReadStatus::Unreadable, {}, total};
        }
        if (count == 0) {
            break;
        }
        done += count;
    }
    bytes.resize(done);
    return {ReadStatus::Ok, std::move(bytes), total};
}

class WindowsFileSystem final : public FileSystem {
  public:
    FileContent Read(const std::string& path) const override { return ReadWholeFile(path); }

    FilePiece ReadPiece(const std::string& path, std::uint64_t offset,
                        std::size_t length) const override {
        return ReadFilePiece(path, offset, length);
    }

    bool CanOpenForReading(const std::string& path) const override {
        if (!IsRegularFile(path)) {
            return false;
        }
        const Handle file(OpenForReading(path));
        return file.IsOpen();
    }

    WriteResult Replace(const std::string& path, std::string_view bytes) override {
        return ReplaceWholeFile(path, bytes);
    }

    std::vector<std::string> FileNamesStartingWith(const std::string& folder,
                                                   std::string_view prefix) const override {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found{};
        const std::string pattern = folder + std::string(prefix) + "*";
        HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            const std::string_view name(found.cFileName);
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                name.size() >= prefix.size() &&
                EqualsIgnoringCase(name.substr(0, prefix.size()), prefix)) {
                names.emplace_back(name);
            }
        } while (::FindNextFileA(search, &found) != 0);
        ::FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

    bool Append(const std::string& path, std::string_view bytes) override {
        return AppendToNativeFile(path.c_str(), bytes);
    }

    bool Remove(const std::string& path) override { return ::DeleteFileA(path.c_str()) != 0; }

    WriteStatus WritePrivate(const std::string& path, std::string_view bytes,
                             bool mayReplace) override {
        if (mayReplace && !RemoveWhateverHasTheName(path)) {
            return WriteStatus::Failed;
        }
        Handle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file.IsOpen()) {
            const DWORD error = ::GetLastError();
            return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                       ? WriteStatus::Exists
                       : WriteStatus::Failed;
        }
        const bool written = WriteAll(file.Get(), bytes);
        return file.Close() && written ? WriteStatus::Written : WriteStatus::Failed;
    }

    // Windows grants reading through access lists, which a profile inherits from its folder;
    // there is no mode to look at.
    bool IsReadableByOthers(const std::string& /*path*/) const override { return false; }
};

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

// A text in the ANSI code page; empty when a character has no form there.
std::string AnsiText(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    // A UTF-8 code page holds every character, and takes neither flag nor default character.
    const bool utf8 = ::GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    BOOL* lostCharacters = utf8 ? nullptr : &lost;
    const int wideLength = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), wideLength, nullptr, 0,
                                             nullptr, lostCharacters);
    if (length <= 0 || lost != FALSE) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, wide.data(), wideLength, text.data(), length, nullptr,
                          lostCharacters);
    return lost != FALSE ? std::string() : text;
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

std::unique_ptr<FileSystem> MakeNativeFileSystem() {
    return std::make_unique<WindowsFileSystem>();
}

bool AppendToNativeFile(const char* native, std::string_view bytes) {
    // Opened as the link itself, not what it points at, and refused before anything is written
    // unless it is a plain file.
    Handle file(::CreateFileA(native, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                              nullptr));
    const bool written = file.IsOpen() && IsPlainFile(file.Get()) && WriteAll(file.Get(), bytes);
    return file.Close() && written;
}

void PrepareProcess() {
    // A sensor started by the PRTG service has nobody to answer a dialog: a missing DLL, a
    // drive without media or a crash must fail, never wait.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Libraries are never looked for in the working folder, which anybody may fill (this covers
    // the libraries that Windows loads on the program's behalf; LoadSharedLibrary says so in
    // its own flags).
    ::SetDllDirectoryA("");
    _setmode(_fileno(stdout), _O_TEXT);
}

std::string ExecutablePath() {
    // Asked in UTF-16, which holds any path, and given in the ANSI code page in which the
    // sensor handles paths: a path that the code page cannot express cannot be used.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return AnsiText(path);
        }
        path.resize(path.size() * 2);
    }
}

bool IsTerminalInput() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::optional<std::string> ReadSecretLine() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD shown = 0;
    const bool console = ::GetConsoleMode(input, &shown) != 0;
    if (console) {
        ::SetConsoleMode(input, shown & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
    std::optional<std::string> line = ReadInputLine();
    if (console) {
        ::SetConsoleMode(input, shown);
    }
    return line;
}

std::string LocalTimeOfDay() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(now.wHour),
                  static_cast<unsigned>(now.wMinute), static_cast<unsigned>(now.wSecond));
    return text;
}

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

void EndProcessAtOnce(int exitCode) {
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(exitCode));
    std::_Exit(exitCode);  // not reached: the process ends with the call above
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

std::string NativePathOf(std::string_view path) {
    return std::string(path);
}

}  // namespace trevalunda::platform
