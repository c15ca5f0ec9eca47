// Logons through a prepared configuration of the classic library (SapRfc.<destination>): no
// value rewrites the connect string, scans side by side of several destinations all measure,
// and a configuration that cannot be written is named as such.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

std::string Result(const std::string& destination, const std::string& locks) {
    return "\n<Prtg>\n\n<Text>(" + destination + ") Oracle-Locks: No_of_Locks=" + locks +
           " </Text>\n\n<Result><Channel>No_of_Locks</Channel>\n<Value>" + locks +
           "</Value></Result>\n\n</Prtg>\n";
}

class PreparedConfigurationTest : public ::testing::Test {
  protected:
    PreparedConfigurationTest() {
        installation_.Landscape(SystemSection("PRD", "", 3) + SystemSection("QAS", "", 5));
        installation_.Write("Work/SapRfc.PRD",
                            "DEST=PRD\r\nTYPE=A\r\nASHOST=sapprd\r\nSYSNR=00\r\n");
        installation_.Write("Work/SapRfc.QAS",
                            "DEST=QAS\r\nTYPE=A\r\nASHOST=sapqas\r\nSYSNR=00\r\n");
        installation_.Profile("PRD.P00");
        installation_.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    }

    RfcInstallation installation_;
};

// A password that holds a blank would add parameters of its own to the connect string: the
// library would log on to QAS and the sensor report QAS's lock waiters as PRD's.
TEST_F(PreparedConfigurationTest, NoValueRewritesTheLogon) {
    const std::string rewriting = "Zq7 DEST=QAS";
    installation_.Profile("PRD.P00", {.password = rewriting});
    installation_.WriteInSensorFolder("NOC.P00", WithoutCredentials(ProfileText()));
    const std::string refused = ErrorDocumentFor(
        "Error 1054: Password for PRD holds a blank, which the logon through SapRfc.ini cannot "
        "pass...");
    struct Case {
        const char* name;
        std::string settings;
        std::string profile;
        Environment environment;
    } cases[] = {
        {"the profile's password", "", "PRD", {}},
        {"PRTG's credentials",
         "Credentials=PrtgWindows\n",
         "NOC",
         {{"prtg_windowsuser", "monitor"}, {"prtg_windowspassword", rewriting}}},
    };
    for (const Case& c : cases) {
        installation_.Settings(c.settings);
        const ChildResult result = installation_.Run({c.profile}, c.environment);
        EXPECT_EQ(result.output, refused) << c.name;
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_EQ(installation_.Journal().find("RfcOpen"), std::string::npos) << c.name;
        EXPECT_EQ(result.output.find("Zq7"), std::string::npos) << c.name;
    }
}

// PRTG runs many sensors at once in one working folder: every scan finds its own destination in
// the library's configuration file, whole, whichever scan wrote it.
TEST_F(PreparedConfigurationTest, ScansSideBySideOfTwoDestinationsAllMeasure) {
    constexpr int kScans = 20;
    std::vector<ChildResult> results(kScans);
    std::vector<std::thread> scans;
    for (int i = 0; i < kScans; ++i) {
        scans.emplace_back([this, i, &results] {
            results[static_cast<std::size_t>(i)] = installation_.Run({i % 2 == 0 ? "PRD" : "QAS"});
        });
    }
    for (std::thread& scan : scans) {
        scan.join();
    }
    for (int i = 0; i < kScans; ++i) {
        const bool prd = i % 2 == 0;
        EXPECT_EQ(results[static_cast<std::size_t>(i)].output,
                  AsStandardOutput(Result(prd ? "PRD" : "QAS", prd ? "3" : "5")))
            << "scan " << i;
    }
    EXPECT_EQ(installation_.ReadWorking("SapRfc.ini"),
              installation_.ReadWorking("SapRfc.PRD") + installation_.ReadWorking("SapRfc.QAS"));
}

// A system of a listing whose password cannot be passed counts as failed, and the run log
// says why; the others are measured.
TEST_F(PreparedConfigurationTest, ListedSystemThatCannotBePassedCountsAsFailed) {
    installation_.Profile("QAS.P00",
                          {.destination = "QAS", .password = "two words", .hostname = "sapqas"});
    installation_.WriteInSensorFolder(
        "SAP Vantorix.Gbl",
        "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
        "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias\r\n");
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS ,SYSLOG"});
    EXPECT_EQ(result.output,
              AsStandardOutput("\n<Prtg>\n\n\n<Result><Channel>PRD</Channel>\n<Value>3</Value>"
                               "</Result>\n\n<Text>(***) No_of_Locks: NoSystems=2, Processed=1, "
                               "Failed=1 </Text>\n\n</Prtg>\n\n"));
    EXPECT_EQ(result.exitCode, 0);
    const std::string log = installation_.ReadWorking("trevalunda.log");
    EXPECT_NE(log.find("0 Error 1054: Password for QAS holds a blank, which the logon through "
                       "SapRfc.ini cannot pass... \n"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace trevalunda::testing
