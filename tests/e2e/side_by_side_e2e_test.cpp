// A multi-system run with SAP's NetWeaver RFC library serves its systems side by side: several
// connections open at once, a system that does not answer given up after its SystemTimeout
// while the others are measured, a fatal failure that ends the run at its place in the listing
// whatever order the systems end in, and the run's deadline over systems still under way. The
// classic library keeps serving one system after another.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

const std::string kOpening = "\n<Prtg>\n\n";

std::string Channel(const std::string& name, const std::string& value) {
    return "\n<Result><Channel>" + name + "</Channel>\n<Value>" + value + "</Value></Result>\n";
}

std::string Summary(int systems, int processed, int failed) {
    return "\n<Text>(***) No_of_Locks: NoSystems=" + std::to_string(systems) +
           ", Processed=" + std::to_string(processed) + ", Failed=" + std::to_string(failed) +
           " </Text>\n\n</Prtg>\n\n";
}

std::string StateLine(const std::string& entry, const std::string& state) {
    std::string host = "sap" + entry.substr(0, 3);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "\n* hh:mm:ss " + entry + ", " + host + ", " + entry.substr(0, 3) +
           ", 00, 100 State=" + state + "\n";
}

// The most connections the stand-in had open at once, from its journal's "open=" counts.
int MostOpenAtOnce(const std::string& journal) {
    static const std::regex kOpen("open=([0-9]+)");
    int most = 0;
    for (auto match = std::sregex_iterator(journal.begin(), journal.end(), kOpen);
         match != std::sregex_iterator(); ++match) {
        most = std::max(most, std::stoi((*match)[1]));
    }
    return most;
}

class SideBySideTest : public ::testing::Test {
  protected:
    explicit SideBySideTest(RfcKind kind = RfcKind::NetWeaver) : installation_(kind) {
        for (const char* name : {"PRD", "QAS", "DEV", "TST", "QA2"}) {
            installation_.Profile(std::string(name) + ".P00",
                                  {.destination = name, .hostname = Host(name)});
        }
    }

    static std::string Host(std::string name) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return "sap" + name;
    }

    void Listing(const std::string& systems) {
        installation_.WriteInSensorFolder(
            "SAP Vantorix.Gbl", "# GSNG: LOCKS     : " + systems +
                                    "\r\n# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                    "Trevalunda\",Alias\r\n");
    }

    RfcInstallation installation_;
};

TEST_F(SideBySideTest, SystemsAreServedAtOnceAndWrittenInListingOrder) {
    // The later a system stands in the listing, the sooner it answers.
    installation_.Landscape(SystemSection("PRD", "CallMilliseconds=300", 1) +
                            SystemSection("QAS", "CallMilliseconds=200", 2) +
                            SystemSection("DEV", "CallMilliseconds=100", 3));
    Listing("PRD.P00#QAS.P00#DEV.P00#");
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.output, AsStandardOutput(kOpening + Channel("PRD", "1") + Channel("QAS", "2") +
                                              Channel("DEV", "3") + Summary(3, 3, 0)));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GE(MostOpenAtOnce(installation_.Journal()), 2) << installation_.Journal();

    installation_.Settings("Parallel=2\n");
    installation_.Write("Work/rfcsim.journal", "");
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output, result.output);
    EXPECT_EQ(MostOpenAtOnce(installation_.Journal()), 2) << installation_.Journal();
}

// QAS never answers its logon, DEV never answers its lock-waiter call: both are given up after a
// second, DEV's call is cancelled, and the three others are measured long before the run's
// deadline.
TEST_F(SideBySideTest, SystemThatDoesNotAnswerCostsOnlyItself) {
    installation_.Settings("SystemTimeout=1\nTimeout=30\n");
    installation_.Landscape(
        SystemSection("PRD", "", 1) + SystemSection("QAS", "Hang=logon\nHangSeconds=60", 2) +
        SystemSection("DEV", "Hang=S_DB_EXCLUSIVE_LOCK_WAITERS\nHangSeconds=60", 3) +
        SystemSection("TST", "", 4) + SystemSection("QA2", "", 5));
    Listing("PRD.P00#QAS.P00#DEV.P00#TST.P00#QA2.P00#");
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS ,SYSLOG #"});
    EXPECT_EQ(
        WithoutTimes(result.output),
        AsStandardOutput("* hh:mm:ss SAP Trevalunda Vers 4.3 / 29.08.22\n"
                         "* hh:mm:ss  Item=No_of_Locks State=Executing\n" +
                         kOpening + Channel("PRD", "1") + StateLine("PRD.P00", "Processed") +
                         StateLine("QAS.P00", "Rfc Failure") + StateLine("DEV.P00", "Rfc Failure") +
                         Channel("TST", "4") + StateLine("TST.P00", "Processed") +
                         Channel("QA2", "5") + StateLine("QA2.P00", "Processed") +
                         Summary(5, 3, 2) + "\n* hh:mm:ss SAP Trevalunda now processed...\n"));
    EXPECT_EQ(result.exitCode, 0);
    const std::string log = installation_.ReadWorking("trevalunda.log");
    EXPECT_NE(log.find("0 Error 1061: QAS did not answer within 1 s (logon)... \n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("0 Error 1061: DEV did not answer within 1 s "
                       "(S_DB_EXCLUSIVE_LOCK_WAITERS)... \n"),
              std::string::npos)
        << log;
    const std::string journal = installation_.Journal();
    EXPECT_NE(journal.find("RfcCancel"), std::string::npos) << journal;
}

// MSQ does not run on Oracle and answers late, while QAS behind it is measured at once (its
// close then hangs, so that its place stays taken, until its SystemTimeout): the run ends at
// MSQ's place after PRD's channel, QAS gets none, no system after the failure is started, and
// DEV, whose call hangs, is cancelled.
TEST_F(SideBySideTest, FatalFailureEndsTheRunAtItsPlaceInTheListing) {
    installation_.Settings("Parallel=4\nSystemTimeout=2\n");
    installation_.Profile("MSQ.P00", {.destination = "MSQ", .hostname = "sapmsq"});
    installation_.Landscape(
        SystemSection("PRD", "CallMilliseconds=400", 3) +
        SystemSection("MSQ", "DatabaseSystem=MSSQL\nLogonMilliseconds=300", 0) +
        SystemSection("QAS", "Hang=close\nHangSeconds=60", 2) +
        SystemSection("DEV", "Hang=S_DB_EXCLUSIVE_LOCK_WAITERS\nHangSeconds=60", 3) +
        SystemSection("TST", "", 4));
    Listing("PRD.P00#MSQ.P00#QAS.P00#DEV.P00#TST.P00#");
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.output,
              AsStandardOutput(kOpening + Channel("PRD", "3") +
                               "<Error>1</Error>\n<Text>Error 1018: DataBase mismatch !</Text>\n"
                               "</Prtg>\n"));
    EXPECT_EQ(result.exitCode, 2);
    const std::string journal = installation_.Journal();
    EXPECT_NE(journal.find("RfcGetRowCount"), std::string::npos) << "QAS was measured\n" << journal;
    EXPECT_EQ(journal.find("ashost=\"saptst\""), std::string::npos) << "TST never started\n"
                                                                    << journal;
    EXPECT_NE(journal.find("RfcCancel"), std::string::npos) << journal;
}

// At the deadline PRD's logon still hangs and DEV's system information call too: QAS, measured
// behind PRD, keeps its channel, and the answer names the first system still under way.
TEST_F(SideBySideTest, DeadlineKeepsWhatIsMeasuredAndNamesTheFirstSystemUnderWay) {
    installation_.Settings("Timeout=1\n");
    installation_.Landscape(SystemSection("PRD", "Hang=logon\nHangSeconds=60", 1) +
                            SystemSection("QAS", "", 2) +
                            SystemSection("DEV", "Hang=RFC_SYSTEM_INFO\nHangSeconds=60", 3));
    Listing("PRD.P00#QAS.P00#DEV.P00#");
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.output,
              AsStandardOutput(kOpening + Channel("QAS", "2") +
                               "<Error>1</Error>\n<Text>Error 1060: PRD did not answer within 1 s "
                               "(logon)...</Text>\n</Prtg>\n"));
    EXPECT_EQ(result.exitCode, 2);
}

// The classic library serves one system after another whatever the settings say: a system that
// hangs holds up the run until its deadline.
class ClassicOneAfterAnotherTest : public SideBySideTest {
  protected:
    ClassicOneAfterAnotherTest() : SideBySideTest(RfcKind::Classic) {}
};

TEST_F(ClassicOneAfterAnotherTest, ParallelAndSystemTimeoutHaveNoEffect) {
    installation_.Settings("Parallel=8\nSystemTimeout=1\nTimeout=2\n");
    installation_.Landscape(SystemSection("PRD", "", 1) +
                            SystemSection("QAS", "Hang=logon\nHangSeconds=60", 2) +
                            SystemSection("DEV", "", 3));
    Listing("PRD.P00#QAS.P00#DEV.P00#");
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.output,
              AsStandardOutput(kOpening + Channel("PRD", "1") +
                               "<Error>1</Error>\n<Text>Error 1060: QAS did not answer within 2 s "
                               "(logon)...</Text>\n</Prtg>\n"));
    EXPECT_EQ(MostOpenAtOnce(installation_.Journal()), 1) << installation_.Journal();
}

}  // namespace
}  // namespace trevalunda::testing
