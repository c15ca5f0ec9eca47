/*
 * Checks Timeout against SystemTimeout. When no system is given up before the run's deadline, it
 * builds one warning that explains the effect and suggests values. SystemTimeoutBeforeDeadline
 * makes the decision. SystemTimeoutToSet computes the suggestion: two fifths of Timeout, capped at
 * 20 and at least 1.
 */
#include "tool/settings_warnings.h"

#include <algorithm>

namespace trevalunda::tool {
namespace {

// The default SystemTimeout, and the share of Timeout that a system may take by default (20
// of 50 seconds), which leaves the run time for the systems served after a slow one.
constexpr int kDefaultSystemTimeout = 20;
constexpr int kShareOfTimeoutInFifths = 2;

std::string Seconds(const char* key, int seconds) {
    return std::string(key) + "=" + std::to_string(seconds);
}

}  // namespace

std::string SystemTimeoutToSet(int timeout) {
    // Timeout=30 gives 30*2/5=12. Timeout=50 gives 20, the cap. Timeout=2 gives 0 by integer
    // division, which is raised to 1.
    const int suggested =
        std::max(1, std::min(kDefaultSystemTimeout, timeout * kShareOfTimeoutInFifths / 5));
    // For a Timeout of 1 or less the suggestion of at least 1 cannot lie below it. No
    // SystemTimeout fits, so the text asks to raise Timeout instead.
    if (suggested >= timeout) {
        return "raise Timeout and set SystemTimeout below it (the defaults: Timeout=50, "
               "SystemTimeout=20), Timeout some seconds below PRTG's timeout of the sensor";
    }
    return "set " + Seconds("SystemTimeout", suggested) + ", below " + Seconds("Timeout", timeout);
}

bool SystemTimeoutBeforeDeadline(const InstallationSettings& settings) {
    // A Timeout of 0 means no deadline, so any SystemTimeout passes. Otherwise a SystemTimeout of
    // 0 fails because it never gives a system up, and a nonzero one must be strictly less than
    // Timeout.
    return settings.timeoutSeconds == 0 ||
           (settings.systemTimeoutSeconds != 0 &&
            settings.systemTimeoutSeconds < settings.timeoutSeconds);
}

std::vector<std::string> SettingsWarnings(const InstallationSettings& settings) {
    const int timeout = settings.timeoutSeconds;
    const int systemTimeout = settings.systemTimeoutSeconds;
    if (SystemTimeoutBeforeDeadline(settings)) {
        return {};
    }
    const std::string what =
        systemTimeout == 0 ? "SystemTimeout=0 gives no system up"
                           : Seconds("SystemTimeout", systemTimeout) + " is not below " +
                                 Seconds("Timeout", timeout) + ", so the deadline comes first";
    return {"warning: " + what +
            ": with SAP's NetWeaver RFC library one listed system that does not answer holds a "
            "multi-system run until the deadline, " +
            Seconds("Timeout", timeout) +
            " s, and the run then ends with Error 1060 after the channels measured so far "
            "(PRTG shows the sensor down) instead of counting that system as failed and "
            "serving the others; " +
            SystemTimeoutToSet(timeout)};
}

}  // namespace trevalunda::tool
