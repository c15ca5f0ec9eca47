// The local clock of a POSIX system.

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/process.h"

namespace trevalunda::platform {

std::string LocalTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace trevalunda::platform
