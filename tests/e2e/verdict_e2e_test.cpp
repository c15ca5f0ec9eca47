// A listed system's verdict counts from the moment it is known: a system that does not run on
// Oracle, a failed system-information call and a measured value stay what they are whatever
// the system's close does afterwards, which here takes longer than the system's time limit
// (SystemTimeout) or the run's deadline. Each case gives the document that the same landscape
// gives with no limit at all, one system after another and side by side.

#include <gtest/gtest.h>

#include <tuple>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

const std::string kOpening = "\n<Prtg>\n\n";

std::string Channel(const std::string& name, const std::string& value) {
    return "\n<Result><Channel>" + name + "</Channel>\n<Value>" + value + "</Value></Result>\n";
}

std::string Failure(const std::string& message) {
    return "<Error>1</Error>\n<Text>" + message + "</Text>\n</Prtg>\n";
}

const std::string kSummary =
    "\n<Text>(***) No_of_Locks: NoSystems=3, Processed=3, Failed=0 </Text>\n\n</Prtg>\n\n";

// MSQ, the second of three systems, with a close that takes three seconds.
struct VerdictCase {
    std::string name;
    std::string settings;
    std::string msq;  // MSQ's landscape lines besides its slow close
    std::string output;
    int exitCode;
};

void PrintTo(const VerdictCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kSlowClose = "CloseMilliseconds=3000\n";

std::vector<VerdictCase> VerdictCases() {
    const std::string notOracle = "DatabaseSystem=MSSQL\n";
    const std::string identityFails = "SystemInfoReceiveCode=1\n";
    const std::string mismatch =
        kOpening + Channel("PRD", "1") + Failure("Error 1018: DataBase mismatch !");
    const std::string callFailed =
        kOpening + Channel("PRD", "1") +
        Failure("Error 1014: RFC-Failure raised ! - RFC_SYSTEM_INFO failed with code 1");
    const std::string measured =
        kOpening + Channel("PRD", "1") + Channel("MSQ", "2") + Channel("QAS", "3") + kSummary;
    return {
        {"NotOracleWithoutLimits", "SystemTimeout=0\nTimeout=0\n", notOracle, mismatch, 2},
        {"NotOracleCloseOutlastsSystemTimeout", "SystemTimeout=1\n", notOracle, mismatch, 2},
        {"NotOracleCloseOutlastsDeadline", "SystemTimeout=0\nTimeout=2\n", notOracle, mismatch, 2},
        {"IdentityFailsWithoutLimits", "SystemTimeout=0\nTimeout=0\n", identityFails, callFailed,
         2},
        {"IdentityFailsCloseOutlastsSystemTimeout", "SystemTimeout=1\n", identityFails, callFailed,
         2},
        {"IdentityFailsCloseOutlastsDeadline", "SystemTimeout=0\nTimeout=2\n", identityFails,
         callFailed, 2},
        {"MeasuredWithoutLimits", "SystemTimeout=0\nTimeout=0\n", "", measured, 0},
        {"MeasuredCloseOutlastsSystemTimeout", "SystemTimeout=1\n", "", measured, 0},
    };
}

class MultiSystemVerdictTest
    : public ::testing::TestWithParam<std::tuple<MultiSystemSetup, VerdictCase>> {
  protected:
    MultiSystemVerdictTest() : installation_(std::get<0>(GetParam())) {
        installation_.Profile("PRD.P00");
        installation_.Profile("MSQ.P00", {.destination = "MSQ", .hostname = "sapmsq"});
        installation_.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
        installation_.WriteInSensorFolder("SAP Vantorix.Gbl",
                                          "# GSNG: LOCKS     : PRD.P00#MSQ.P00#QAS.P00#\r\n"
                                          "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                          "Trevalunda\",Alias\r\n");
    }

    RfcInstallation installation_;
};

std::string VerdictCaseName(
    const ::testing::TestParamInfo<std::tuple<MultiSystemSetup, VerdictCase>>& info) {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EverySetup, MultiSystemVerdictTest,
                         ::testing::Combine(::testing::ValuesIn(MultiSystemSetups()),
                                            ::testing::ValuesIn(VerdictCases())),
                         VerdictCaseName);

TEST_P(MultiSystemVerdictTest, StaysWhateverTheCloseDoes) {
    const VerdictCase& c = std::get<1>(GetParam());
    installation_.Settings(c.settings);
    installation_.Landscape(SystemSection("PRD", "", 1) +
                            SystemSection("MSQ", c.msq + kSlowClose, 2) +
                            SystemSection("QAS", "", 3));
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS ,SYSLOG"});
    EXPECT_EQ(result.output, AsStandardOutput(c.output)) << result.errors;
    EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
    const std::string log = installation_.ReadWorking("trevalunda.log");
    EXPECT_EQ(log.find("Error 106"), std::string::npos) << "MSQ answered\n" << log;
}

}  // namespace
}  // namespace trevalunda::testing
