// At the end of a multi-system run, on a fatal verdict as at its normal end, every connection
// still open is closed, or cancelled, and every function destroyed before the process ends,
// within the time left: each system's SystemTimeout and the run's deadline over all. Only what
// outlasts those is abandoned. The stand-in checks at the process's end that nothing is left
// open (an interface mismatch otherwise), and its journal counts the connections open after
// each logon, close and cancel.

#include <gtest/gtest.h>

#include <regex>
#include <tuple>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

const std::string kOpening = "\n<Prtg>\n\n";

std::string Channel(const std::string& name, const std::string& value) {
    return "\n<Result><Channel>" + name + "</Channel>\n<Value>" + value + "</Value></Result>\n";
}

const std::string kMismatch =
    kOpening + Channel("PRD", "1") +
    "<Error>1</Error>\n<Text>Error 1018: DataBase mismatch !</Text>\n</Prtg>\n";
const std::string kMeasured =
    kOpening + Channel("PRD", "1") + Channel("MSQ", "2") + Channel("QAS", "3") +
    "\n<Text>(***) No_of_Locks: NoSystems=3, Processed=3, Failed=0 </Text>\n\n</Prtg>\n\n";

// The connections that the stand-in had open when the process ended: the count of its journal's
// last "open=" field.
int OpenAtTheEnd(const std::string& journal) {
    static const std::regex kOpen("open=([0-9]+)");
    int open = -1;
    for (auto match = std::sregex_iterator(journal.begin(), journal.end(), kOpen);
         match != std::sregex_iterator(); ++match) {
        open = std::stoi((*match)[1]);
    }
    return open;
}

// PRD, MSQ and QAS, listed in this order; MSQ does not run on Oracle unless the case says so.
struct EndCase {
    std::string name;
    std::string settings;
    std::string prd;
    std::string msq;
    std::string qas;
    std::string output;
    int exitCode;
    int openAtTheEnd;  // 0: everything closed in time
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kNotOracle = "DatabaseSystem=MSSQL\n";

class MultiSystemEndTest : public ::testing::TestWithParam<std::tuple<MultiSystemSetup, EndCase>> {
  protected:
    MultiSystemEndTest() : installation_(std::get<0>(GetParam())) {
        installation_.Profile("PRD.P00");
        installation_.Profile("MSQ.P00", {.destination = "MSQ", .hostname = "sapmsq"});
        installation_.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
        installation_.WriteInSensorFolder("SAP Vantorix.Gbl",
                                          "# GSNG: LOCKS     : PRD.P00#MSQ.P00#QAS.P00#\r\n"
                                          "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                          "Trevalunda\",Alias\r\n");
    }

    void Check() {
        const EndCase& c = std::get<1>(GetParam());
        installation_.Settings(c.settings);
        installation_.Landscape(SystemSection("PRD", c.prd, 1) + SystemSection("MSQ", c.msq, 2) +
                                SystemSection("QAS", c.qas, 3));
        const ChildResult result = installation_.Run({"GLOBAL", "LOCKS"});
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << result.errors;
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        const std::string journal = installation_.Journal();
        EXPECT_EQ(OpenAtTheEnd(journal), c.openAtTheEnd) << journal;
    }

    RfcInstallation installation_;
};

std::string EndCaseName(
    const ::testing::TestParamInfo<std::tuple<MultiSystemSetup, EndCase>>& info) {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

// Served one after another or side by side, every connection is closed before the process ends.
using MultiSystemEndClosesEverythingTest = MultiSystemEndTest;

INSTANTIATE_TEST_SUITE_P(
    EverySetup, MultiSystemEndClosesEverythingTest,
    ::testing::Combine(
        ::testing::ValuesIn(MultiSystemSetups()),
        ::testing::Values(
            // PRD is measured and closing when MSQ's verdict comes.
            EndCase{"EarlierSystemClosing", "", "CloseMilliseconds=1000\n",
                    kNotOracle + "LogonMilliseconds=100\n", "", kMismatch, 2, 0},
            // QAS, behind MSQ, is measured and closing when MSQ's verdict comes.
            EndCase{"LaterSystemClosing", "", "", kNotOracle + "LogonMilliseconds=300\n",
                    "CloseMilliseconds=1000\n", kMismatch, 2, 0},
            // QAS's call hangs when MSQ's verdict comes: it is cancelled and its function
            // destroyed.
            EndCase{"LaterSystemCallCancelled", "", "", kNotOracle + "LogonMilliseconds=300\n",
                    "Hang=S_DB_EXCLUSIVE_LOCK_WAITERS\nHangSeconds=60\n", kMismatch, 2, 0},
            EndCase{"NormalEndLastSystemClosing", "", "", "", "CloseMilliseconds=1000\n", kMeasured,
                    0, 0})),
    EndCaseName);

TEST_P(MultiSystemEndClosesEverythingTest, BeforeTheProcessEnds) {
    Check();
}

// Side by side, a close that outlasts its system's limit or the run's deadline is abandoned:
// PRD's connection is still open when the process ends, without waiting for it.
using MultiSystemEndAbandonsTest = MultiSystemEndTest;

INSTANTIATE_TEST_SUITE_P(
    SideBySide, MultiSystemEndAbandonsTest,
    ::testing::Combine(
        ::testing::Values(MultiSystemSetups().back()),
        ::testing::Values(EndCase{"CloseOutlastsSystemTimeout", "SystemTimeout=1\n",
                                  "CloseMilliseconds=30000\n",
                                  kNotOracle + "LogonMilliseconds=100\n", "", kMismatch, 2, 1},
                          EndCase{"CloseOutlastsTheDeadline", "SystemTimeout=0\nTimeout=2\n",
                                  "CloseMilliseconds=30000\n",
                                  kNotOracle + "LogonMilliseconds=100\n", "", kMismatch, 2, 1})),
    EndCaseName);

TEST_P(MultiSystemEndAbandonsTest, WhatOutlastsTheTimeLeft) {
    Check();
}

}  // namespace
}  // namespace trevalunda::testing
