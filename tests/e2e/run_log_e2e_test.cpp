// The run log: opened when the parameter text in force asks for it with ",SYSLOG", the command
// line's or, in a multi-system run, the listing's that replaces it; and begun anew between runs
// once it has grown past its size, the grown file kept as trevalunda.log.1, also when runs side
// by side share the working folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

// PRD and QAS measured, each connection traced.
const std::string kTraced =
    "1 RfcOpen called \n1 RfcCall called \n1 RfcReceive called \n1 RfcCall called \n"
    "1 RfcReceive called \n2 RfcOpen called \n2 RfcCall called \n2 RfcReceive called \n"
    "2 RfcCall called \n2 RfcReceive called \n";

struct LogCase {
    std::string name;
    std::string commandLine;  // the parameters after GLOBAL
    std::string listed;       // the listing's parameters before its sensor mark
    bool logged;
};

void PrintTo(const LogCase& c, std::ostream* out) {
    *out << c.name;
}

class MultiSystemRunLogTest
    : public ::testing::TestWithParam<std::tuple<MultiSystemSetup, LogCase>> {};

std::string LogCaseName(
    const ::testing::TestParamInfo<std::tuple<MultiSystemSetup, LogCase>>& info) {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    EverySetup, MultiSystemRunLogTest,
    ::testing::Combine(
        ::testing::ValuesIn(MultiSystemSetups()),
        ::testing::Values(LogCase{"AskedByTheListing", "LOCKS", "Item=No_of_Locks,SYSLOG", true},
                          LogCase{"AskedByTheCommandLine", "LOCKS ,SYSLOG", "Item=No_of_Locks",
                                  true},
                          LogCase{"AskedByBoth", "LOCKS ,SYSLOG", "Item=No_of_Locks,SYSLOG", true},
                          LogCase{"AskedByNeither", "LOCKS", "Item=No_of_Locks", false})),
    LogCaseName);

TEST_P(MultiSystemRunLogTest, OpensWhenTheParametersInForceAskForIt) {
    const LogCase& c = std::get<1>(GetParam());
    RfcInstallation installation(std::get<0>(GetParam()));
    installation.Landscape(SystemSection("PRD", "", 1) + SystemSection("QAS", "", 2));
    installation.Profile("PRD.P00");
    installation.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
                                     "# GSNX: LOCKS     : " +
                                         c.listed + ",Sensor=\"SAP Trevalunda\",Alias\r\n");
    const ChildResult result = installation.Run({"GLOBAL", c.commandLine});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(installation.HasWorking("trevalunda.log"), c.logged);
    if (c.logged) {
        EXPECT_EQ(installation.ReadWorking("trevalunda.log"), kTraced);
    }
}

// The lines a single-system run traces for PRD.
const std::string kSingleTrace = " RfcEnvironment called \n1 RfcOpen called \n";

struct GrownCase {
    std::string name;
    std::size_t size;  // of the log before the run
    bool begunAnew;
};

void PrintTo(const GrownCase& c, std::ostream* out) {
    *out << c.name;
}

class RunLogSizeTest : public ::testing::TestWithParam<std::tuple<RfcKind, GrownCase>> {
  protected:
    RunLogSizeTest() : installation_(std::get<0>(GetParam())) {
        installation_.Landscape(SystemSection("PRD", "", 1));
        installation_.Profile("PRD.P00");
    }

    RfcInstallation installation_;
};

constexpr std::size_t kLimit = 10 * 1024 * 1024;

std::string GrownCaseName(const ::testing::TestParamInfo<std::tuple<RfcKind, GrownCase>>& info) {
    return KindName({std::get<0>(info.param), info.index}) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    BothLibraries, RunLogSizeTest,
    ::testing::Combine(::testing::Values(RfcKind::Classic, RfcKind::NetWeaver),
                       ::testing::Values(GrownCase{"BelowItsSize", kLimit - 1, false},
                                         GrownCase{"AtItsSize", kLimit, true},
                                         GrownCase{"PastItsSize", kLimit + 4096, true})),
    GrownCaseName);

TEST_P(RunLogSizeTest, IsBegunAnewOnceItHasGrown) {
    const GrownCase& c = std::get<1>(GetParam());
    const std::string earlier(c.size, 'x');
    installation_.Write("Work/trevalunda.log", earlier);
    installation_.Write("Work/trevalunda.log.1", "the log before\n");
    const ChildResult result = installation_.Run({"PRD", ",SYSLOG"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string log = installation_.ReadWorking("trevalunda.log");
    const std::string older = installation_.ReadWorking("trevalunda.log.1");
    EXPECT_EQ(older == earlier, c.begunAnew);
    EXPECT_EQ(log.starts_with(earlier), !c.begunAnew);
    EXPECT_EQ(log.size() < kLimit, c.begunAnew);
    EXPECT_NE(log.find(kSingleTrace), std::string::npos);
}

// Runs side by side on one working folder all find the log grown: the grown file becomes
// trevalunda.log.1 whole, every run's lines go to the new log, and nothing else stays behind.
TEST(RunLogSideBySideTest, GrownLogIsBegunAnewOnceAndNoLineIsLost) {
    constexpr int kRuns = 12;
    RfcInstallation installation(RfcKind::NetWeaver);
    installation.Landscape(SystemSection("PRD", "", 1));
    installation.Profile("PRD.P00");
    const std::string earlier(kLimit, 'x');
    installation.Write("Work/trevalunda.log", earlier);
    std::vector<std::thread> runs;
    std::vector<int> exitCodes(kRuns, -1);
    for (int i = 0; i < kRuns; ++i) {
        runs.emplace_back([&, i] {
            exitCodes[static_cast<std::size_t>(i)] = installation.Run({"PRD", ",SYSLOG"}).exitCode;
        });
    }
    for (std::thread& run : runs) {
        run.join();
    }
    EXPECT_EQ(std::count(exitCodes.begin(), exitCodes.end(), 0), kRuns);
    EXPECT_EQ(installation.ReadWorking("trevalunda.log.1"), earlier);
    const std::string log = installation.ReadWorking("trevalunda.log");
    std::size_t started = 0;
    for (std::size_t at = log.find("program started"); at != std::string::npos;
         at = log.find("program started", at + 1)) {
        ++started;
    }
    EXPECT_EQ(started, static_cast<std::size_t>(kRuns)) << log;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(installation.WorkingFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("trevalunda.log")) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"trevalunda.log", "trevalunda.log.1"}));
}

}  // namespace
}  // namespace trevalunda::testing
