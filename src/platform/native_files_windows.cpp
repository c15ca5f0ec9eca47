// The Windows file system of the platform layer. Paths go to the operating system unchanged.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/file_system.h"
#include "platform/native_append.h"
#include "platform/native_files_windows.h"
#include "platform/sized_read.h"

namespace trevalunda::platform {

// Only the folder attribute is looked at, so any existing name that is not a folder counts, a link
// to a file included.
bool IsRegularFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Opens an existing name for reading. Other programs may keep reading and writing it meanwhile, so
// a file in use elsewhere can still be read.
HANDLE OpenForReading(const std::string& path) {
    return ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Sorts out missing names and folders before opening. Ok here only means the name is worth
// opening; a later failed open is then reported as Unreadable.
ReadStatus StatusBeforeOpening(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ReadStatus::Missing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ReadStatus::NotAFile : ReadStatus::Ok;
}

// A handle that did not open is Unreadable, since StatusBeforeOpening already found the name. An
// open handle to anything that is not a disk file, such as a pipe, is NotAFile.
ReadStatus StatusOfOpened(const Handle& file) {
    if (!file.IsOpen()) {
        return ReadStatus::Unreadable;
    }
    return ::GetFileType(file.Get()) == FILE_TYPE_DISK ? ReadStatus::Ok : ReadStatus::NotAFile;
}

// Asks the system for the error's text and falls back to "error " and the number when there is
// none. Trailing line ends, spaces and periods are cut so the text fits inside a sentence: "Access
// is denied.\r\n" becomes "Access is denied".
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

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        // WriteFile takes a 32-bit count, so at most 1 << 30 bytes go per call; a 3 GiB buffer
        // takes three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
        // A call that writes nothing counts as a failure, so the loop never spins without
        // progress.
        if (::WriteFile(file, bytes.data(), chunk, &count, nullptr) == 0 || count == 0) {
            return false;
        }
        bytes.remove_prefix(count);
    }
    return true;
}

// Puts CR before every LF, whether or not one is already there. "a\nb" becomes "a\r\nb", but
// "a\r\n" becomes "a\r\r\n", so the text should use LF alone. The reserve allows one extra byte
// per 16; more lines simply grow the string.
std::string AsTextStream(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}

namespace {

// The whole file, read into a buffer of its size.
FileContent ReadWholeFile(const std::string& path) {
    // Folders and missing names are settled before opening, so a failed open below can only mean
    // an existing file that could not be opened.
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
    // The reader hands ReadSized the count it read, or -1 when ReadFile failed. Each call asks for
    // at most 1 << 30 bytes because the count is a DWORD.
    std::optional<std::string> bytes = ReadSized(
        static_cast<std::uint64_t>(size.QuadPart), [&file](char* buffer, std::size_t length) {
            DWORD count = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length, 1U << 30));
            return ::ReadFile(file.Get(), buffer, chunk, &count, nullptr) != 0
                       ? static_cast<long long>(count)
                       : -1LL;
        });
    // An empty result from ReadSized is reported as Unreadable, with no partial bytes.
    if (!bytes) {
        return {ReadStatus::Unreadable, {}};
    }
    return {ReadStatus::Ok, std::move(*bytes)};
}

// Removes a link (any reparse point) that has the name; a plain file stays.
bool RemoveLink(const std::string& path) {
    // Missing names and plain files return true untouched. A link marked as a folder is removed
    // with RemoveDirectoryA, any other link with DeleteFileA; either way the link itself goes, not
    // what it points at.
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
    // Unlike RemoveLink, a plain file is deleted too. A real folder is never removed and makes the
    // call return false, as does a file that cannot be deleted.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return folder ? link && ::RemoveDirectoryA(path.c_str()) != 0
                  : ::DeleteFileA(path.c_str()) != 0;
}

// A folder reached through a link does not count here, so a link in the target's place can still
// be removed and replaced.
bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Why a write failed, in a few words.
std::string WriteFailureInWords(DWORD error, const std::string& path) {
    // A folder at the target is named as the reason whatever the error code says, so the message
    // matches what is really in the way.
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
    // Fifty attempts with 20 ms pauses between them give about one second in all.
    constexpr int kAttempts = 50;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
            return true;
        }
        error = ::GetLastError();
        // Only denied access and sharing violations are waited out. Any other error ends the
        // attempts at once, with error set for the caller.
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
            return false;
        }
        ::Sleep(20);
    }
    // After the last attempt, error holds the failure of that attempt.
    return false;
}

// The new file is created beside the target by this call alone and renamed over the target:
// a reader sees the old file or the new one whole. A link in the target's place is removed
// first, never written through.
WriteResult ReplaceWholeFile(const std::string& path, std::string_view bytes) {
    // A real folder at the target is refused outright. A link there is removed first, so the
    // rename below replaces the name rather than acting through the link.
    if (IsFolder(path) || !RemoveLink(path)) {
        return {false, WriteFailureInWords(::GetLastError(), path)};
    }
    // The process id and a counter shared by all threads make the side name unique within and
    // across processes, e.g. "a.ini.4120-3.new" for the fourth replace in process 4120.
    static std::atomic<unsigned> written{0};
    const std::string beside = path + "." + std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(written++) + ".new";
    // CREATE_NEW fails when anything, a link included, already has the side name, so an existing
    // file is never reused. Sharing 0 keeps others out while it is written.
    Handle file(::CreateFileA(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) {
        return {false, WriteFailureInWords(::GetLastError(), path)};
    }
    bool done = WriteAll(file.Get(), bytes);
    // The error is taken right after writing, before Close can change it. A failed close counts
    // only when the writes succeeded, so the first failure is the one reported.
    DWORD error = ::GetLastError();
    if (!file.Close() && done) {
        done = false;
        error = ::GetLastError();
    }
    if (done) {
        done = MoveOver(beside, path, error);
    }
    // On any failure the side file is deleted, so nothing of the new file stays beside the target
    // and the old file is untouched.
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
    // The checks short-circuit in order, so a handle that is not a disk file is never asked for
    // file information. A link count above 1 refuses a hard link.
    return ::GetFileType(file) == FILE_TYPE_DISK &&
           ::GetFileInformationByHandle(file, &info) != 0 &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ==
               0 &&
           info.nNumberOfLinks == 1;
}

// A piece of a file on a disk.
FilePiece ReadFilePiece(const std::string& path, std::uint64_t offset, std::size_t length) {
    // Follows the same order as ReadWholeFile: attributes first for missing names and folders,
    // then opening, then the handle's type.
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
    // A handle that is not a disk file, or whose size cannot be read, counts as NotAFile.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK || ::GetFileSizeEx(file.Get(), &size) == 0) {
        return {ReadStatus::NotAFile, {}, 0};
    }
    const auto total = static_cast<std::uint64_t>(size.QuadPart);
    // The length is clipped to what lies past the offset. With a 100-byte file, offset 90 and
    // length 50 give 10 bytes. An offset at or past the end gives an empty piece, Ok, with the
    // total size.
    std::string bytes(offset < total ? std::min<std::uint64_t>(length, total - offset) : 0, '\0');
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(offset);
    // Seeking is skipped for an empty piece, so an offset past the end never turns into a failure.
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
        // A file that shrank after its size was read ends the loop early, and the piece is cut to
        // what was read.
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

    // Attributes alone cannot show access, so the file is really opened. The handle closes when
    // the method returns.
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
        // The folder must end in a separator because the prefix is appended directly: "C:\cfg\"
        // with "SapRfc." searches "C:\cfg\SapRfc.*".
        const std::string pattern = folder + std::string(prefix) + "*";
        HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            const std::string_view name(found.cFileName);
            // The search pattern can match without regard to case, so the prefix is checked again
            // on the returned name, also ignoring case, and folders are skipped.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                name.size() >= prefix.size() &&
                EqualsIgnoringCase(name.substr(0, prefix.size()), prefix)) {
                names.emplace_back(name);
            }
        } while (::FindNextFileA(search, &found) != 0);
        ::FindClose(search);
        // Sorting compares bytes, so the order depends on case: upper-case names come before
        // lower-case ones.
        std::sort(names.begin(), names.end());
        return names;
    }

    bool Append(const std::string& path, std::string_view bytes) override {
        return AppendToNativeFile(path.c_str(), bytes);
    }

    bool Remove(const std::string& path) override { return ::DeleteFileA(path.c_str()) != 0; }

    // Only a plain file is moved: missing names, folders and links are refused before MoveFileExA.
    // Without replace, an existing target makes the move fail and both files stay.
    bool Rename(const std::string& from, const std::string& to, bool replace) override {
        const DWORD attributes = ::GetFileAttributesA(from.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            return false;
        }
        return ::MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) !=
               0;
    }

    WriteStatus WritePrivate(const std::string& path, std::string_view bytes,
                             bool mayReplace) override {
        // With mayReplace, whatever has the name is removed first, so CREATE_NEW below makes a new
        // file and never writes through a link. Without it, an existing name ends as Exists.
        if (mayReplace && !RemoveWhateverHasTheName(path)) {
            return WriteStatus::Failed;
        }
        Handle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file.IsOpen()) {
            const DWORD error = ::GetLastError();
            // Both codes for an existing name map to Exists; every other failure to open is
            // Failed.
            return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                       ? WriteStatus::Exists
                       : WriteStatus::Failed;
        }
        const bool written = WriteAll(file.Get(), bytes);
        // Close runs even when writing failed, and either failure makes the result Failed.
        return file.Close() && written ? WriteStatus::Written : WriteStatus::Failed;
    }

    // Windows grants reading through access lists, which a profile inherits from its folder;
    // there is no mode to look at.
    bool IsReadableByOthers(const std::string& /*path*/) const override { return false; }
};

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
    // A handle that is not a plain file is refused before any byte is written. Close is still
    // called, and a failure of either step gives false.
    const bool written = file.IsOpen() && IsPlainFile(file.Get()) && WriteAll(file.Get(), bytes);
    return file.Close() && written;
}

// Paths on Windows need no mapping, so the path comes back exactly as given.
std::string NativePathOf(std::string_view path) {
    return std::string(path);
}

}  // namespace trevalunda::platform
