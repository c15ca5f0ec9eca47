// The POSIX side of the platform layer. Windows paths are mapped to this file system: "\" and
// "/" both separate folders, and a path that begins with a drive letter or a separator lies
// below the drive root, which is "/" unless TREVALUNDA_DRIVE_ROOT names another folder (a hook
// for tests, which give every run a drive of its own).

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/file_system.h"
#include "platform/library_image.h"
#include "platform/loader_cache.h"
#include "platform/native_append.h"
#include "platform/process.h"
#include "platform/sized_read.h"
#include "platform/standard_input.h"

namespace trevalunda::platform {
namespace {

std::string DriveRoot() {
    const char* root = std::getenv("TREVALUNDA_DRIVE_ROOT");
    std::string text = root != nullptr ? root : "";
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
           path[1] == ':';
}

std::string NativePath(std::string_view path) {
    bool underRoot = false;
    if (HasDriveLetter(path)) {
        path.remove_prefix(2);
        underRoot = true;
    } else if (!path.empty() && IsPathSeparator(path[0])) {
        underRoot = true;
    }
    std::string native;
    if (underRoot) {
        native = DriveRoot();
        if (path.empty() || !IsPathSeparator(path[0])) {
            native += '/';
        }
    }
    for (char c : path) {
        native += c == '\\' ? '/' : c;
    }
    return native;
}

bool IsRegularFile(const std::string& native) {
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Opens and closes a descriptor; -1 when opening failed.
class FileDescriptor {
  public:
    FileDescriptor(const char* native, int flags, mode_t mode = 0)
        : fd_(::open(native, flags | O_CLOEXEC, mode)) {}
    FileDescriptor(const std::string& native, int flags, mode_t mode = 0)
        : FileDescriptor(native.c_str(), flags, mode) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // True when the descriptor is a regular file that has no other name.
    bool IsPlainFile(bool singleName) const {
        struct stat info {};
        return ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) &&
               (!singleName || info.st_nlink == 1);
    }
    // Closes the descriptor; false when the system reports a failed write there.
    bool Close() {
        const bool closed = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Opens a file for reading, when it is a regular file, and tells what else it is. Opening does
// not wait (a pipe in the file's place would make it).
ReadStatus OpenRegularFile(const std::string& native, const FileDescriptor& file,
                           struct stat& info) {
    if (!file.IsOpen()) {
        if (::stat(native.c_str(), &info) != 0) {
            return ReadStatus::Missing;
        }
        return S_ISREG(info.st_mode) ? ReadStatus::Unreadable : ReadStatus::NotAFile;
    }
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return ReadStatus::NotAFile;
    }
    return ReadStatus::Ok;
}

// The whole file, read into a buffer of its size; only a regular file is read.
FileContent ReadNativeFile(const std::string& native) {
    const FileDescriptor file(native, O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (const ReadStatus status = OpenRegularFile(native, file, info); status != ReadStatus::Ok) {
        return {status, {}};
    }
    std::optional<std::string> bytes = ReadSized(
        static_cast<std::uint64_t>(info.st_size), [&file](char* buffer, std::size_t length) {
            ssize_t count = 0;
            while ((count = ::read(file.Get(), buffer, length)) < 0 && errno == EINTR) {
            }
            return count;
        });
    if (!bytes) {
        return {ReadStatus::Unreadable, {}};
    }
    return {ReadStatus::Ok, std::move(*bytes)};
}

// An open file, read at the offsets asked for.
class DescriptorBytes final : public ByteSource {
  public:
    DescriptorBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

    std::uint64_t Size() const override { return size_; }

    bool ReadAt(std::uint64_t offset, char* into, std::size_t length) const override {
        while (length > 0) {
            const ssize_t count = ::pread(fd_, into, length, static_cast<off_t>(offset));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return false;
            }
            into += count;
            length -= static_cast<std::size_t>(count);
            offset += static_cast<std::uint64_t>(count);
        }
        return true;
    }

  private:
    int fd_;
    std::uint64_t size_;
};

// The library file checked from its headers, which are read where the check needs them.
LibraryFault CheckLibraryFile(const std::string& native) {
    const FileDescriptor file(native, O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (const ReadStatus status = OpenRegularFile(native, file, info); status != ReadStatus::Ok) {
        return LibraryFaultOf(status);
    }
    return CheckLibraryImage(DescriptorBytes(file.Get(), static_cast<std::uint64_t>(info.st_size)),
                             ImageFormat::Elf);
}

// Why a write failed, in a few words.
std::string WriteFailureInWords(int error, const std::string& native) {
    struct stat info {};
    if (::lstat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return "a folder has its name";
    }
    switch (error) {
        case ENOSPC:
            return "the disk is full";
        case EDQUOT:
            return "the disk quota is used up";
        case EACCES:
        case EPERM:
            return "access is denied";
        case EROFS:
            return "the file system is read-only";
        default:
            return std::strerror(error);
    }
}

// The new file is created beside the target by this call alone (a link there makes it fail)
// and renamed over the target, which replaces whatever had the name, a link included, in one
// step: a reader sees the old file or the new one whole.
WriteResult ReplaceNativeFile(const std::string& native, std::string_view bytes) {
    static std::atomic<unsigned> written{0};
    const std::string beside =
        native + "." + std::to_string(::getpid()) + "-" + std::to_string(written++) + ".new";
    FileDescriptor file(beside, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (!file.IsOpen()) {
        return {false, WriteFailureInWords(errno, native)};
    }
    bool done = WriteAll(file.Get(), bytes);
    int error = errno;
    if (!file.Close() && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(beside.c_str(), native.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(beside.c_str());
        return {false, WriteFailureInWords(error, native)};
    }
    return {true, {}};
}

// A piece of a regular file; opening does not wait, as for a whole file.
FilePiece ReadNativePiece(const std::string& native, std::uint64_t offset, std::size_t length) {
    FileDescriptor file(native, O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (!file.IsOpen()) {
        if (::stat(native.c_str(), &info) != 0) {
            return {ReadStatus::Missing, {}, 0};
        }
        return {S_ISREG(info.st_mode) ? ReadStatus::Unreadable : ReadStatus::NotAFile, {}, 0};
    }
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {ReadStatus::NotAFile, {}, 0};
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    std::string bytes(offset < size ? std::min<std::uint64_t>(length, size - offset) : 0, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::pread(file.Get(), bytes.data() + done, bytes.size() - done,
                                      static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return {ReadStatus::Unreadable, {}, size};
        }
        if (count == 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    bytes.resize(done);
    return {ReadStatus::Ok, std::move(bytes), size};
}

class PosixFileSystem final : public FileSystem {
  public:
    FileContent Read(const std::string& path) const override {
        return ReadNativeFile(NativePath(path));
    }

    FilePiece ReadPiece(const std::string& path, std::uint64_t offset,
                        std::size_t length) const override {
        return ReadNativePiece(NativePath(path), offset, length);
    }

    bool CanOpenForReading(const std::string& path) const override {
        const std::string native = NativePath(path);
        return IsRegularFile(native) && ::access(native.c_str(), R_OK) == 0;
    }

    WriteResult Replace(const std::string& path, std::string_view bytes) override {
        return ReplaceNativeFile(NativePath(path), bytes);
    }

    std::vector<std::string> FileNamesStartingWith(const std::string& folder,
                                                   std::string_view prefix) const override {
        std::vector<std::string> names;
        std::error_code failed;
        const std::string native = folder.empty() ? "." : NativePath(folder);
        std::filesystem::directory_iterator entry(native, failed);
        for (; !failed && entry != std::filesystem::directory_iterator(); entry.increment(failed)) {
            const std::string name = entry->path().filename().string();
            std::error_code unknown;
            if (name.starts_with(prefix) && entry->is_regular_file(unknown)) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    bool Append(const std::string& path, std::string_view bytes) override {
        return AppendToNativeFile(NativePath(path).c_str(), bytes);
    }

    bool Remove(const std::string& path) override {
        return ::unlink(NativePath(path).c_str()) == 0;
    }

    WriteStatus WritePrivate(const std::string& path, std::string_view bytes,
                             bool mayReplace) override {
        // A file to replace is removed first, never written through (it may be a link); the
        // new file is created by this call alone, private from the start.
        const std::string native = NativePath(path);
        if (mayReplace && ::unlink(native.c_str()) != 0 && errno != ENOENT) {
            return WriteStatus::Failed;
        }
        FileDescriptor file(native, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (!file.IsOpen()) {
            return errno == EEXIST ? WriteStatus::Exists : WriteStatus::Failed;
        }
        // The process's umask may not take bits away from 600; it never adds any.
        const bool written =
            ::fchmod(file.Get(), S_IRUSR | S_IWUSR) == 0 && WriteAll(file.Get(), bytes);
        return file.Close() && written ? WriteStatus::Written : WriteStatus::Failed;
    }

    bool IsReadableByOthers(const std::string& path) const override {
        struct stat info {};
        return ::stat(NativePath(path).c_str(), &info) == 0 &&
               (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
    }
};

class PosixSharedLibrary final : public SharedLibrary {
  public:
    explicit PosixSharedLibrary(void* handle) : handle_(handle) {}
    ~PosixSharedLibrary() override { ::dlclose(handle_); }
    PosixSharedLibrary(const PosixSharedLibrary&) = delete;
    PosixSharedLibrary& operator=(const PosixSharedLibrary&) = delete;

    void* Resolve(const std::string& name) const override { return ::dlsym(handle_, name.c_str()); }

  private:
    void* handle_;
};

// The folders of a colon-separated list; an empty entry, which the loader reads as the working
// folder, is left out.
std::vector<std::string> FolderList(const char* text) {
    std::vector<std::string> folders;
    std::string_view rest = text != nullptr ? text : "";
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find_first_of(":;"), rest.size());
        if (end > 0) {
            folders.emplace_back(rest.substr(0, end));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return folders;
}

// The file that the dynamic loader would take for a bare file name, where it can be found:
// in the folders of LD_LIBRARY_PATH, through the loader's cache, in the system's library
// folders; empty when none of them has it.
std::string FindLoaderFile(const std::string& name) {
    for (const std::string& folder : FolderList(std::getenv("LD_LIBRARY_PATH"))) {
        if (IsRegularFile(folder + '/' + name)) {
            return folder + '/' + name;
        }
    }
    const FileContent cache = ReadNativeFile("/etc/ld.so.cache");
    if (const std::string cached = LoaderCachePath(cache.bytes, name);
        !cached.empty() && IsRegularFile(cached)) {
        return cached;
    }
    for (const char* folder : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64",
                               "/usr/lib64", "/lib", "/usr/lib"}) {
        if (IsRegularFile(std::string(folder) + '/' + name)) {
            return std::string(folder) + '/' + name;
        }
    }
    return {};
}

// The loader's message in the sensor's words: "NAME: cannot open shared object file: No such
// file or directory" names the file itself when it is missing, else the dependency missing.
LoadedLibrary LoaderFailure(const std::string& message, const std::string& loaded) {
    constexpr std::string_view kMissing = ": cannot open shared object file: No such file";
    const std::size_t at = message.find(kMissing);
    if (at == std::string::npos) {
        return {nullptr, LibraryFault::Refused, message};
    }
    const std::string name = message.substr(0, at);
    if (name == loaded) {
        return {nullptr, LibraryFault::NotFound, {}};
    }
    return {nullptr, LibraryFault::MissingDependency, std::string(FileNameOf(name))};
}

}  // namespace

std::unique_ptr<FileSystem> MakeNativeFileSystem() {
    return std::make_unique<PosixFileSystem>();
}

bool AppendToNativeFile(const char* native, std::string_view bytes) {
    // O_NOFOLLOW refuses a link, O_NONBLOCK a pipe without a reader; the rest is refused once
    // open, before anything is written.
    FileDescriptor file(native, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666);
    const bool written = file.IsOpen() && file.IsPlainFile(true) && WriteAll(file.Get(), bytes);
    return file.Close() && written;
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

bool IsTerminalInput() {
    return ::isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> ReadSecretLine() {
    termios shown{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &shown) == 0;
    if (terminal) {
        termios hidden = shown;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    }
    std::optional<std::string> line = ReadInputLine();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    }
    return line;
}

std::string LocalTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool UsesWindowsLibraries() {
    return false;
}

LoadedLibrary LoadSharedLibrary(const std::string& path) {
    // A bare name is left to the dynamic loader, but the file it would take is checked first
    // where it can be found.
    const bool bareName = FolderOf(path).empty();
    const std::string file = bareName ? FindLoaderFile(path) : NativePath(path);
    if (!file.empty()) {
        if (const LibraryFault fault = CheckLibraryFile(file); fault != LibraryFault::None) {
            return {nullptr, fault, {}};
        }
    }
    const std::string loaded = file.empty() ? path : file;
    ::dlerror();
    void* handle = ::dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        return LoaderFailure(reason != nullptr ? reason : "", loaded);
    }
    return {std::make_unique<PosixSharedLibrary>(handle), LibraryFault::None, {}};
}

void EndProcessAtOnce(int exitCode) {
    ::_exit(exitCode);
}

std::optional<std::string> WindowsLibraryExporting(const std::string&, std::string_view) {
    return std::nullopt;
}

std::vector<std::string> RunTimeLibraryFolders() {
    return {};
}

std::string NativePathOf(std::string_view path) {
    return NativePath(path);
}

}  // namespace trevalunda::platform
