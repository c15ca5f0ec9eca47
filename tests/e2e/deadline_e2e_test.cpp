// The run's deadline against both stand-ins: a system that hangs in a step still gets an answer
// in time that names the system and the step, and a run without a hang is unchanged.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <tuple>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

// The sensor field of a listing's parameter line. It is spliced into each GSNX line below between
// Item=No_of_Locks and Alias, so every listing these tests write carries the same parameters.
const std::string kOwnSensor = "Sensor=\"SAP Trevalunda\"";

// Builds one channel of the XML document exactly as the sensor prints it, blank lines included.
// Channel("PRD", "3") gives "\n<Result><Channel>PRD</Channel>\n<Value>3</Value></Result>\n", so
// expected documents are plain concatenations that must match byte for byte.
std::string Channel(const std::string& name, const std::string& value) {
    return "\n<Result><Channel>" + name + "</Channel>\n<Value>" + value + "</Value></Result>\n";
}

// An installation of either stand-in whose sensor answers after a second.
class DeadlineFixture {
  protected:
    // Timeout=1 gives each run a deadline of one second, which the hangs of 600 s below always
    // outlast. PRD.P00 is the profile that single-system runs log on with.
    explicit DeadlineFixture(RfcKind kind) : installation_(kind) {
        installation_.Settings("Timeout=1\n");
        installation_.Profile("PRD.P00");
    }

    // Runs the sensor and checks that it answered within the deadline and a little more: the
    // process must end even though the library call it waits for never returns.
    ChildResult RunInTime(const std::vector<std::string>& arguments) {
        // A steady clock measures the run, so a change of the wall clock during the test cannot
        // shorten or stretch it. Five seconds leave room for starting the process beyond the
        // one-second deadline and still lie far below a hang of 600 s.
        const auto started = std::chrono::steady_clock::now();
        ChildResult result = installation_.Run(arguments);
        const auto took = std::chrono::steady_clock::now() - started;
        // EXPECT rather than ASSERT: a run that took too long still hands back its result, so the
        // caller's checks of the document report as well.
        EXPECT_LT(took, std::chrono::seconds(5)) << "the run waited for the library";
        return result;
    }

    // gtest builds the fixture anew for each test, so each case writes its settings, landscape and
    // listings into an installation of its own.
    RfcInstallation installation_;
};

class DeadlineTest : public DeadlineFixture, public ::testing::TestWithParam<RfcKind> {
  protected:
    // GetParam already works in the constructor, so the installation is built for the kind of
    // library that the instance runs with.
    DeadlineTest() : DeadlineFixture(GetParam()) {}
};

// Every DeadlineTest runs once with each kind of library; KindName names the instances.
INSTANTIATE_TEST_SUITE_P(BothLibraries, DeadlineTest,
                         ::testing::Values(RfcKind::Classic, RfcKind::NetWeaver), KindName);

// Each case waits for the deadline: they are tests of their own, so that they run side by side.
template <typename Case>
class DeadlineCaseTest : public DeadlineFixture,
                         public ::testing::TestWithParam<std::tuple<RfcKind, Case>> {
  protected:
    // this-> is needed because the base class depends on Case, and names from such a base are not
    // found without it. The tuple's first element picks the library and its second the case.
    DeadlineCaseTest() : DeadlineFixture(std::get<0>(this->GetParam())) {}
    const Case& TheCase() const { return std::get<1>(this->GetParam()); }
};

// Joins the kind's name, which KindName builds from the kind and the parameter's index, with the
// case's name after an underscore. gtest accepts only letters, digits and underscores in these
// names, so no case's name holds a blank.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<std::tuple<RfcKind, Case>>& info) {
    return KindName({std::get<0>(info.param), info.index}) + "_" + std::get<1>(info.param).name;
}

// One step to hang in. name labels the test, hang is the value of Hang= in the landscape, and
// message is the error that the sensor must print.
struct HangCase {
    std::string name;
    std::string hang;
    std::string message;
};

// gtest finds this overload and prints a failing parameter by its name rather than as raw bytes;
// FormCase has the same.
void PrintTo(const HangCase& c, std::ostream* out) {
    *out << c.name;
}

using HangingStepTest = DeadlineCaseTest<HangCase>;

// Four steps with two libraries make eight tests. The steps up to the lock-waiter call name the
// system and the step. A hang in close, which comes after the measurement, names only the run.
INSTANTIATE_TEST_SUITE_P(
    BothLibraries, HangingStepTest,
    ::testing::Combine(
        ::testing::Values(RfcKind::Classic, RfcKind::NetWeaver),
        ::testing::Values(
            HangCase{"Logon", "logon", "Error 1060: PRD did not answer within 1 s (logon)..."},
            HangCase{"SystemInfo", "RFC_SYSTEM_INFO",
                     "Error 1060: PRD did not answer within 1 s (RFC_SYSTEM_INFO)..."},
            HangCase{"LockWaiters", "S_DB_EXCLUSIVE_LOCK_WAITERS",
                     "Error 1060: PRD did not answer within 1 s (S_DB_EXCLUSIVE_LOCK_WAITERS)..."},
            HangCase{"Close", "close", "Error 1060: The run did not end within 1 s..."})),
    CaseName<HangCase>);

TEST_P(HangingStepTest, IsNamed) {
    const HangCase& c = TheCase();
    // The system hangs for 600 s in the chosen step, far beyond the deadline, so only the deadline
    // can end the run.
    installation_.Landscape(SystemSection("PRD", "Hang=" + c.hang + "\nHangSeconds=600"));
    const ChildResult result = RunInTime({"PRD", ",SYSLOG"});
    // The whole output must be the error document for the message, with exit code 2 for the error.
    EXPECT_EQ(result.output, ErrorDocumentFor(c.message));
    EXPECT_EQ(result.exitCode, 2);
    // The log's last line must end with the same message, so the deadline also reaches the log
    // when ,SYSLOG asks for it.
    const std::string log = installation_.ReadWorking("trevalunda.log");
    EXPECT_TRUE(log.ends_with("0 " + c.message + " \n")) << log;
}

// QAS is the system that hangs, in its lock-waiter call, while PRD answers.
const std::string kMultiSystemMessage =
    "Error 1060: QAS did not answer within 1 s (S_DB_EXCLUSIVE_LOCK_WAITERS)...";

// One output form. name labels the test, mode is the value of OutputMode=, listing is the run's
// first argument, and output is the expected text before AsStandardOutput.
struct FormCase {
    std::string name;
    std::string mode;
    std::string listing;
    std::string output;
};

void PrintTo(const FormCase& c, std::ostream* out) {
    *out << c.name;
}

using MultiSystemDeadlineTest = DeadlineCaseTest<FormCase>;

// The front-end modes read the listing from the folder given with its name.
const std::string kListingInTheSensorFolder =
    "\\Program Files\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\GLOBAL";

// Each form must keep PRD's measured value 3 beside QAS's error. The XML form names the listing
// GLOBAL alone, while Brevanta and Kestrin are given the folder path ending in GLOBAL.
INSTANTIATE_TEST_SUITE_P(
    BothLibraries, MultiSystemDeadlineTest,
    ::testing::Combine(::testing::Values(RfcKind::Classic, RfcKind::NetWeaver),
                       ::testing::Values(FormCase{"Xml", "EXEXML", "GLOBAL",
                                                  "\n<Prtg>\n\n" + Channel("PRD", "3") +
                                                      "<Error>1</Error>\n<Text>" +
                                                      kMultiSystemMessage + "</Text>\n</Prtg>\n"},
                                         FormCase{"Message", "Brevanta", kListingInTheSensorFolder,
                                                  "\n\n\nMessage.PRD: PRD (#)\nStatistic.PRD: 3" +
                                                      ErrorDocumentText(kMultiSystemMessage)},
                                         FormCase{"Line", "Kestrin", kListingInTheSensorFolder,
                                                  "\n\n> PRD: 3 #" +
                                                      ErrorDocumentText(kMultiSystemMessage)})),
    CaseName<FormCase>);

TEST_P(MultiSystemDeadlineTest, RunKeepsTheChannelsMeasured) {
    const FormCase& c = TheCase();
    // PRD's section is given 3, which its channel must show; QAS is given 0 and hangs in the
    // lock-waiter call. The listing below names PRD before QAS.
    installation_.Landscape(SystemSection("PRD", "", 3) +
                            SystemSection("QAS", "Hang=S_DB_EXCLUSIVE_LOCK_WAITERS", 0));
    installation_.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    installation_.WriteInSensorFolder("SAP Vantorix.Gbl",
                                      "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
                                      "# GSNX: LOCKS     : Item=No_of_Locks," +
                                          kOwnSensor + ",Alias\r\n");
    // Timeout=1 is written again beside OutputMode, so this run keeps the one-second deadline.
    installation_.Settings("Timeout=1\nOutputMode=" + c.mode + "\n");
    const ChildResult result = RunInTime({c.listing, "LOCKS"});
    EXPECT_EQ(result.output, AsStandardOutput(c.output));
    EXPECT_EQ(result.exitCode, 2);
}

// A system's channel goes out before its connection is closed: a close that never ends loses
// no value that was measured.
TEST_P(DeadlineTest, MeasuredSystemKeepsItsChannelWhenItsCloseHangs) {
    // The hang comes in close, after PRD's value 3 is measured. The expected document holds that
    // channel followed by the error of a run that did not end.
    installation_.Landscape(SystemSection("PRD", "Hang=close\nHangSeconds=600", 3));
    installation_.WriteInSensorFolder("SAP Vantorix.Gbl",
                                      "# GSNG: LOCKS     : PRD.P00#\r\n"
                                      "# GSNX: LOCKS     : Item=No_of_Locks," +
                                          kOwnSensor + ",Alias\r\n");
    const ChildResult result = RunInTime({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.output,
              AsStandardOutput("\n<Prtg>\n\n" + Channel("PRD", "3") +
                               "<Error>1</Error>\n<Text>Error 1060: The run did not end within 1 "
                               "s...</Text>\n</Prtg>\n"));
    EXPECT_EQ(result.exitCode, 2);
}

// A library that takes longer to load than the run may take: single-system and multi-system
// runs name the loading.
TEST(LibraryLoadingDeadlineTest, IsNamed) {
    // Classic kind only: the slowly loading library is copied beside the sensor and named with
    // RfcLibrary=, so its loading alone meets the deadline.
    RfcInstallation installation(RfcKind::Classic);
    installation.Profile("PRD.P00");
    fs::copy_file(BuildFolder() / TREVALUNDA_PROBE_SLOW_LOADING_FILE,
                  installation.CustomSensorFolder() / TREVALUNDA_PROBE_SLOW_LOADING_FILE);
    installation.WriteInSensorFolder(
        "trevalunda.ini",
        std::string("Timeout=1\nRfcLibrary=") + TREVALUNDA_PROBE_SLOW_LOADING_FILE + "\n");
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#\r\n"
                                     "# GSNX: LOCKS     : Item=No_of_Locks," +
                                         kOwnSensor + ",Alias\r\n");
    // One message serves both runs. The single-system run gets the plain error document; the
    // listing run gets the XML document with the error and no channel, since no system was
    // reached.
    const std::string message = "Error 1060: The RFC library did not load within 1 s...";
    const struct {
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {{"PRD"}, ErrorDocumentFor(message)},
        {{"GLOBAL", "LOCKS"},
         AsStandardOutput("\n<Prtg>\n\n<Error>1</Error>\n<Text>" + message + "</Text>\n</Prtg>\n")},
    };
    // With no fixture, each run is timed inline against the same five-second bound; c.arguments[0]
    // tells the two runs apart in a failure.
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const ChildResult result = installation.Run(c.arguments);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5))
            << c.arguments[0] << ": the run waited for the library";
        EXPECT_EQ(result.output, c.output) << c.arguments[0];
        EXPECT_EQ(result.exitCode, 2) << c.arguments[0];
    }
}

TEST_P(DeadlineTest, RunWithoutAHangIsUnchanged) {
    installation_.Landscape(SystemSection("PRD"));
    const std::string result =
        "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=5 </Text>\n\n<Result><Channel>"
        "No_of_Locks</Channel>\n<Value>5</Value></Result>\n\n</Prtg>\n";
    // The same successful document, with exit code 0, must come with Timeout=1, with Timeout=0 and
    // with no Timeout at all: a run that answers in time is unchanged by the setting.
    for (const char* settings : {"Timeout=1\n", "Timeout=0\n", ""}) {
        installation_.Settings(settings);
        const ChildResult run = installation_.Run({"PRD"});
        EXPECT_EQ(run.output, AsStandardOutput(result)) << settings;
        EXPECT_EQ(run.exitCode, 0) << settings;
    }
    // A key in lower case with a unit. The expected message names Timeout and the value 60s, so
    // the key is matched whatever its case and the value is refused with Error 1043.
    installation_.Settings("timeout=60s\n");
    EXPECT_EQ(installation_.Run({"PRD"}).output,
              ErrorDocumentFor("Error 1043: Invalid Timeout 60s in trevalunda.ini line 2..."));
}

}  // namespace
}  // namespace trevalunda::testing
