// Logon values that come from outside the profiles, PRTG's user and password and the parameter
// text's ",HOST=" and ",NO=", reach SAP's NetWeaver RFC library bounded as the profile bounds
// its fields: a longer one ends the run with Error 1063, which names the field and never the
// value. One at the limit still reaches the library.

#include <gtest/gtest.h>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

const std::string kUser47(47, 'U');
const std::string kPassword31(31, 'p');

std::string TooLong(const std::string& field, const std::string& source, int most) {
    return "Error 1063: " + field + " from " + source +
           " is too long for the NetWeaver RFC library (at most " + std::to_string(most) +
           " characters)...";
}

struct LogonValueCase {
    std::string name;
    RfcKind kind;
    std::vector<std::string> arguments;
    Environment environment;
    std::string message;  // empty: PRD is measured
};

void PrintTo(const LogonValueCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<LogonValueCase> LogonValueCases() {
    const Environment atTheLimit{{"prtg_windowsuser", kUser47},
                                 {"prtg_windowspassword", kPassword31}};
    const std::string host48 = ",HOST=" + std::string(48, 'h');
    return {
        {"PrtgValuesAtTheLimit", RfcKind::NetWeaver, {"PRD"}, atTheLimit, ""},
        {"PrtgUserTooLong",
         RfcKind::NetWeaver,
         {"PRD"},
         {{"prtg_windowsuser", kUser47 + "U"}, {"prtg_windowspassword", kPassword31}},
         TooLong("User", "PRTG", 47)},
        {"PrtgPasswordFarTooLong",
         RfcKind::NetWeaver,
         {"PRD"},
         {{"prtg_windowsuser", kUser47}, {"prtg_windowspassword", std::string(30000, 'p')}},
         TooLong("Password", "PRTG", 31)},
        {"HostTooLong",
         RfcKind::NetWeaver,
         {"PRD", host48},
         atTheLimit,
         TooLong("Host", ",HOST=", 47)},
        {"HostFarTooLong",
         RfcKind::NetWeaver,
         {"PRD", ",HOST=" + std::string(3000, 'h')},
         atTheLimit,
         TooLong("Host", ",HOST=", 47)},
        {"SystemNumberTooLong",
         RfcKind::NetWeaver,
         {"PRD", ",NO=" + std::string(32, '0')},
         atTheLimit,
         TooLong("System number", ",NO=", 31)},
        {"HostAtTheLimitReachesTheLibrary",
         RfcKind::NetWeaver,
         {"PRD", ",HOST=" + std::string(47, 'h')},
         atTheLimit,
         "Error 1011: RFC-Open for PRD failed ! - partner not reached (host " +
             std::string(47, 'h') + ", system number 0)"},
        // The classic library takes its values in records of its own.
        {"ClassicLibraryIsNotConcerned",
         RfcKind::Classic,
         {"PRD", host48},
         atTheLimit,
         "Error 1011: RFC-Open for PRD failed !"},
    };
}

class LogonValueTest : public ::testing::TestWithParam<LogonValueCase> {};

std::string LogonValueCaseName(const ::testing::TestParamInfo<LogonValueCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(FromOutsideTheProfile, LogonValueTest,
                         ::testing::ValuesIn(LogonValueCases()), LogonValueCaseName);

TEST_P(LogonValueTest, IsBoundedAsTheProfileBoundsIt) {
    const LogonValueCase& c = GetParam();
    RfcInstallation installation(c.kind, "Credentials=PrtgWindows\n");
    installation.Landscape(
        SystemSection("PRD", "User=" + kUser47 + "\nPassword=" + kPassword31 + "\n", 4));
    installation.WriteInSensorFolder("PRD.P00", WithoutCredentials(ProfileText()));
    const ChildResult result = installation.Run(c.arguments, c.environment);
    if (c.message.empty()) {
        EXPECT_NE(result.output.find("<Value>4</Value>"), std::string::npos) << result.output;
        EXPECT_EQ(result.exitCode, 0);
        return;
    }
    EXPECT_EQ(result.output, ErrorDocumentFor(c.message));
    EXPECT_EQ(result.exitCode, 2);
    const bool refused = c.message.starts_with("Error 1063");
    EXPECT_EQ(installation.Journal().find("RfcOpen") == std::string::npos, refused)
        << "a value too long never reaches the library; one at the limit does";
}

// In a multi-system run the listing's parameter text is the one in force: its host ends the run
// before any logon, after the document's opening.
TEST(LogonValueListingTest, HostOfTheListingsParameters) {
    RfcInstallation installation(RfcKind::NetWeaver);
    installation.Landscape(SystemSection("PRD", "", 4));
    installation.Profile("PRD.P00");
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#\r\n"
                                     "# GSNX: LOCKS     : Item=No_of_Locks,HOST=" +
                                         std::string(48, 'h') +
                                         ",Sensor=\"SAP Trevalunda\",Alias\r\n");
    const ChildResult result = installation.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.output,
              AsStandardOutput("\n<Prtg>\n\n<Error>1</Error>\n<Text>" +
                               TooLong("Host", ",HOST=", 47) + "</Text>\n</Prtg>\n"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(installation.Journal().find("RfcOpenConnection"), std::string::npos);
}

}  // namespace
}  // namespace trevalunda::testing
