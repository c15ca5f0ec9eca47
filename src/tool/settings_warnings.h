#pragma once

#include <string>
#include <vector>

#include "config/installation_settings.h"

namespace trevalunda::tool {

// What the sensor accepts in its settings and works against what they were meant for: a
// SystemTimeout that gives no system up before the deadline, so that one system that does not
// answer turns the whole multi-system run into Error 1060 at Timeout. Each warning says what
// happens and which values to set; none when the settings agree.
std::vector<std::string> SettingsWarnings(const InstallationSettings& settings);

// Whether SystemTimeout gives a system up before Timeout ends the run (always without a
// deadline).
bool SystemTimeoutBeforeDeadline(const InstallationSettings& settings);

// The values that put SystemTimeout below a Timeout of so many seconds: "set SystemTimeout=20,
// below Timeout=50".
std::string SystemTimeoutToSet(int timeout);

}  // namespace trevalunda::tool
