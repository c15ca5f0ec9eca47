/*
 * Checks that ShownConfigurationEntry and ConfigurationDefines agree on one file that has CR LF
 * line ends, blank lines and mixed letter case.
 */
#include "rfc/netweaver/configuration_file.h"

#include <gtest/gtest.h>

namespace trevalunda {
namespace {

TEST(NetWeaverConfigurationTest, ShowsTheEntryOfTheDestination) {
    const std::string file =
        "DEST=QAS\r\nASHOST=sapqas\r\n\r\n"
        " dest = prd \r\n"
        "MSHOST=msprd.example.com\r\n"
        "\r\n"
        "GROUP=PUBLIC\r\n"
        "PASSWD=secret\r\n"
        "snc_partner_passw = x\r\n"
        "SNC_MODE=1\r\n"
        "DEST=DEV\r\nASHOST=sapdev\r\n";
    struct Case {
        std::string destination;
        std::optional<std::vector<std::string>> entry;
    } cases[] = {
        {"PRD", std::vector<std::string>{"dest = prd", "MSHOST=msprd.example.com", "GROUP=PUBLIC",
                                         "PASSWD=set", "snc_partner_passw=set", "SNC_MODE=1"}},
        {"qas", std::vector<std::string>{"DEST=QAS", "ASHOST=sapqas"}},
        {"DEV", std::vector<std::string>{"DEST=DEV", "ASHOST=sapdev"}},
        {"PR", std::nullopt},
        {"MSHOST", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownConfigurationEntry(file, c.destination), c.entry) << c.destination;
        EXPECT_EQ(ConfigurationDefines(file, c.destination), c.entry.has_value()) << c.destination;
    }
    // An empty file defines no destination.
    EXPECT_EQ(ShownConfigurationEntry("", "PRD"), std::nullopt);
}

}  // namespace
}  // namespace trevalunda
