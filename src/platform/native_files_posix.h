#pragma once

// Internal to the POSIX implementation of the platform folder: what the native file system
// shares with the process's start-up (the drive root) and with library loading (mapping paths,
// opening and reading files).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace trevalunda::platform {

// The folder that stands for the drive of Windows paths: TREVALUNDA_DRIVE_ROOT without
// separators at its end; empty for the file system's own root.
std::string DriveRoot();

// A path of the sensor's form mapped to this file system: "\" and "/" both separate folders,
// and a path that begins with a drive letter or a separator lies below the drive root.
std::string NativePath(std::string_view path);

// True when the operating system's path names a regular file.
bool IsRegularFile(const std::string& native);

// Writes all the bytes to the descriptor, again after an interrupted write; false when a write
// failed. It takes no memory and no lock, so that the deadline alarm may write from its
// handler.
bool WriteAll(int fd, std::string_view bytes);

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

// Whether a file opened for reading is a regular file, and what else it is when it is not or did
// not open; fills `info`. The file is opened with O_NONBLOCK, so that opening does not wait (a
// pipe in the file's place would make it).
ReadStatus OpenRegularFile(const std::string& native, const FileDescriptor& file,
                           struct stat& info);

// The whole file named by the operating system's own path, read into a buffer of its size;
// only a regular file is read.
FileContent ReadNativeFile(const std::string& native);

}  // namespace trevalunda::platform
