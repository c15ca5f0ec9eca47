/*
 * Tests SettingsWarnings with a table of Timeout and SystemTimeout pairs. Each pair expects either
 * no warning or the full warning text, built from shared middle parts plus the suggestion that
 * matches its Timeout.
 */
#include "tool/settings_warnings.h"

#include <gtest/gtest.h>

namespace trevalunda::tool {
namespace {

// The rows cover no deadline with either SystemTimeout, a SystemTimeout just below Timeout, zero,
// equal and above. They also cover the smallest Timeout that still yields a suggestion (2 gives 1)
// and a Timeout of 1, where only raising Timeout helps.
TEST(SettingsWarningsTest, SystemTimeoutThatGivesNoSystemUpBeforeTheDeadline) {
    const std::string effect =
        ": with SAP's NetWeaver RFC library one listed system that does not answer holds a "
        "multi-system run until the deadline, ";
    const std::string ending =
        " s, and the run then ends with Error 1060 after the channels measured so far (PRTG "
        "shows the sensor down) instead of counting that system as failed and serving the "
        "others; ";
    struct Case {
        int timeout;
        int systemTimeout;
        std::string warning;  // empty: none
    } cases[] = {
        {50, 20, ""},
        {0, 0, ""},
        {0, 3600, ""},
        {50, 49, ""},
        {50, 0,
         "warning: SystemTimeout=0 gives no system up" + effect + "Timeout=50" + ending +
             "set SystemTimeout=20, below Timeout=50"},
        {50, 50,
         "warning: SystemTimeout=50 is not below Timeout=50, so the deadline comes first" + effect +
             "Timeout=50" + ending + "set SystemTimeout=20, below Timeout=50"},
        {30, 45,
         "warning: SystemTimeout=45 is not below Timeout=30, so the deadline comes first" + effect +
             "Timeout=30" + ending + "set SystemTimeout=12, below Timeout=30"},
        {2, 2,
         "warning: SystemTimeout=2 is not below Timeout=2, so the deadline comes first" + effect +
             "Timeout=2" + ending + "set SystemTimeout=1, below Timeout=2"},
        {1, 0,
         "warning: SystemTimeout=0 gives no system up" + effect + "Timeout=1" + ending +
             "raise Timeout and set SystemTimeout below it (the defaults: Timeout=50, "
             "SystemTimeout=20), Timeout some seconds below PRTG's timeout of the sensor"},
    };
    for (const Case& c : cases) {
        // Each row gets fresh settings with only the two timeouts set, so rows cannot affect each
        // other.
        InstallationSettings settings;
        settings.timeoutSeconds = c.timeout;
        settings.systemTimeoutSeconds = c.systemTimeout;
        const std::vector<std::string> warnings = SettingsWarnings(settings);
        // The row's values label each failed expectation.
        const std::string name = "Timeout=" + std::to_string(c.timeout) +
                                 " SystemTimeout=" + std::to_string(c.systemTimeout);
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty()) << name;
        } else {
            // The whole vector is compared, so a row also fails if a second warning appears.
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << name;
        }
    }
}

}  // namespace
}  // namespace trevalunda::tool
