// The local clock of a Windows system.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/process.h"

namespace trevalunda::platform {

// Formats the local time of day as two-digit hours, minutes and seconds, such as 09:05:03; the
// 16-byte buffer holds these 8 characters and the terminator.
std::string LocalTimeOfDay() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", static_cast<unsigned>(now.wHour),
                  static_cast<unsigned>(now.wMinute), static_cast<unsigned>(now.wSecond));
    return text;
}

}  // namespace trevalunda::platform
