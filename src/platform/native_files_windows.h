#pragma once

// Internal to the Windows implementation of the platform folder: what the native file system
// shares with library loading (telling files apart and opening them for reading) and the
// system's words for an error code, which both report. Each file that includes it has included
// <windows.h> first, with WIN32_LEAN_AND_MEAN and NOMINMAX.

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace trevalunda::platform {

// True when the path names something other than a folder.
bool IsRegularFile(const std::string& path);

// Writes all the bytes to the file; false when a write failed. It takes no memory, so that the
// deadline alarm may write with it.
bool WriteAll(HANDLE file, std::string_view bytes);

// Standard output is a text stream of the C runtime, which writes "\n" as "\r\n": the bytes of
// a text as the runtime would write them, for an answer that goes past it (the deadline alarm,
// the crash guard).
std::string AsTextStream(std::string_view text);

// Opens a file for reading the way the C runtime's fopen does: others may go on reading and
// writing it meanwhile.
HANDLE OpenForReading(const std::string& path);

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

// What a path names, before it is opened for reading: Missing, NotAFile for a folder, else Ok.
ReadStatus StatusBeforeOpening(const std::string& path);

// Whether a file opened for reading may be read: only a file on a disk is (a device name such
// as "CON" would wait for input).
ReadStatus StatusOfOpened(const Handle& file);

// The system's message for an error code, without the line end and full stop at its end.
std::string SystemMessage(DWORD error);

}  // namespace trevalunda::platform
