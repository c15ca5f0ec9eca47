// A system given up is cancelled only while a call is under way on its connection: a cancel
// that comes between two library calls of its thread (here while the stand-in creates the
// function, which widens the window between the thread's taking its connection for the call and
// using it) starts no further call on the connection, and its thread closes it. The other
// systems keep the run going until the given-up thread has ended, so that the journal shows
// what it did.

#include <gtest/gtest.h>

#include <regex>
#include <utility>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

struct CancelCase {
    std::string name;
    std::string prd;         // PRD's landscape lines: it passes its SystemTimeout of 1 s
    std::string cancelLine;  // the journal's line of the cancel; empty for none
    std::string closeLine;   // the journal's line of PRD's close; empty for none
};

void PrintTo(const CancelCase& c, std::ostream* out) {
    *out << c.name;
}

class SideBySideCancelTest : public ::testing::TestWithParam<CancelCase> {};

std::string CancelCaseName(const ::testing::TestParamInfo<CancelCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    NetWeaver, SideBySideCancelTest,
    ::testing::Values(CancelCase{"BetweenTwoCalls", "CreateFunctionMilliseconds=2000\n", "",
                                 "RfcCloseConnection 1 -> 0 open="},
                      CancelCase{"DuringTheCall", "Hang=RFC_SYSTEM_INFO\nHangSeconds=60\n",
                                 "RfcCancel 1 -> 0 open=", ""}),
    CancelCaseName);

TEST_P(SideBySideCancelTest, OnlyACallUnderWayIsCancelled) {
    const CancelCase& c = GetParam();
    RfcInstallation installation(RfcKind::NetWeaver, "Parallel=1\nSystemTimeout=1\n");
    std::string landscape = SystemSection("PRD", c.prd, 1);
    std::string listing;
    for (const char* name : {"QAS", "DEV", "TST", "QA2"}) {
        // Each takes less than its limit, all of them longer than PRD's thread.
        landscape += SystemSection(name, "CallMilliseconds=200\n", 2);
        installation.Profile(std::string(name) + ".P00",
                             {.destination = name, .hostname = "sap" + std::string(name)});
        listing += std::string(name) + ".P00#";
    }
    installation.Profile("PRD.P00");
    installation.Landscape(landscape);
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#" + listing +
                                         "\r\n# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                         "Trevalunda\",Alias\r\n");
    const ChildResult result = installation.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.output.find("NoSystems=5, Processed=4, Failed=1"), std::string::npos)
        << result.output;
    const std::string journal = installation.Journal();
    EXPECT_EQ(journal.find(" idle"), std::string::npos) << "a cancel without a call\n" << journal;
    // The stand-in refuses a call on a cancelled connection with code 13, an invalid handle.
    static const std::regex kRefused("RfcInvoke [0-9]+ [0-9]+ -> 13\n|code=13");
    EXPECT_FALSE(std::regex_search(journal, kRefused)) << "a call after the cancel\n" << journal;
    for (const auto& [line, expected] :
         {std::pair{"RfcCancel", c.cancelLine}, std::pair{"RfcCloseConnection 1 ", c.closeLine}}) {
        if (expected.empty()) {
            EXPECT_EQ(journal.find(line), std::string::npos) << journal;
        } else {
            EXPECT_NE(journal.find(expected), std::string::npos) << journal;
        }
    }
}

}  // namespace
}  // namespace trevalunda::testing
