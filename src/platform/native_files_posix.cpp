// The POSIX file system of the platform layer. Windows paths are mapped to this file system:
// "\" and "/" both separate folders, and a path that begins with a drive letter or a separator
// lies below the drive root, which is "/" unless TREVALUNDA_DRIVE_ROOT names another folder (a
// hook for tests, which give every run a drive of its own).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file_system.h"
#include "platform/native_append.h"
#include "platform/native_files_posix.h"
#include "platform/sized_read.h"

namespace trevalunda::platform {
namespace {

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
           path[1] == ':';
}

}  // namespace

std::string DriveRoot() {
    const char* root = std::getenv("TREVALUNDA_DRIVE_ROOT");
    std::string text = root != nullptr ? root : "";
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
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

namespace {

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

    bool Rename(const std::string& from, const std::string& to, bool replace) override {
        const std::string native = NativePath(from);
        struct stat info {};
        if (::lstat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return false;
        }
        return ::renameat2(AT_FDCWD, native.c_str(), AT_FDCWD, NativePath(to).c_str(),
                           replace ? 0U : RENAME_NOREPLACE) == 0;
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

std::string NativePathOf(std::string_view path) {
    return NativePath(path);
}

}  // namespace trevalunda::platform
