/*
 * Drives whole sensor runs against an in-memory file system and a fake client landscape, then
 * checks the exact document written to the sink, the calls each fake system received, the run log
 * and what the observer heard. SensorRunTest's constructor sets up two profiles, a listing naming
 * both and two reachable systems. Each test changes files, settings or fake systems and then calls
 * Run, which puts the program name first and wires the fakes into RunServices. SideBySideRunTest
 * makes the landscape serve systems side by side and waits for its clients when it is torn down.
 * Table tests share one fixture, so they reset the sink, call lists and settings between cases.
 */
#include "run/sensor_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "run/listed_systems.h"
#include "run/run_observer.h"
#include "support/fake_file_system.h"
#include "support/fake_rfc_client.h"
#include "support/profiles.h"

namespace trevalunda {
namespace {

using testing::FakeLandscape;
using testing::FakeSystem;

// Folder that holds the executable, the settings file, the listing and the profiles. Run places
// the executable's path inside it, and the observer expectations show profiles and the listing
// being found here.
const std::string kSensorFolder = "\\Program Files\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\";
// Prefix that the expected multi-system documents start with, before their first channel or error.
// Fatal single-system documents start without the leading newline.
const std::string kOpening = "\n<Prtg>\n\n";

// Builds the expected text of a plain channel that has only a name and a value. Channels with
// units or limits are written out in full where they are expected. For example, Channel("PRD",
// "5") gives a Result element naming PRD with value 5, framed by newlines.
std::string Channel(const std::string& name, const std::string& value) {
    return "\n<Result><Channel>" + name + "</Channel>\n<Value>" + value + "</Value></Result>\n";
}

// Notes what a run tells its observer, one line per step, and the failure that ended the run.
class RecordingObserver final : public RunObserver {
  public:
    // Steps in the order the run reported them. Tests compare the whole list, so an extra or
    // reordered notification fails them.
    std::vector<std::string> steps;
    // Set only by RunEnded; the failure-number test asserts that it holds a value after each fatal
    // run.
    Status failure;

    // Records the profile name on success, or the fatal message, so a bad command line shows its
    // reason in the step.
    void CommandLineRead(const Result<RunContext>& context) override {
        steps.push_back("command line " +
                        (context.ok() ? context.value().ProfileName : context.fatal().message));
    }
    // A missing settings file adds " not there" and is not a failure by itself: the observer
    // expectations go on past it. A read failure adds its message after a colon.
    void SettingsRead(const std::string& path, bool fileThere,
                      const Result<InstallationSettings>& settings) override {
        steps.push_back("settings " + path + (fileThere ? "" : " not there") +
                        (settings.ok() ? "" : ": " + settings.fatal().message));
    }
    // Records how many places the search tried, then the path it found or the failure. The
    // expectations show four places for every search in the sensor folder.
    void ProfileSearched(LocatePolicy, const SearchTrail& trail,
                         const Result<ProfileLocation>& location) override {
        steps.push_back("search of " + std::to_string(trail.size()) + " places: " +
                        (location.ok() ? location.value().ProfilePath : location.fatal().message));
    }
    void ListingRead(const Result<SensorListing>& listing) override {
        steps.push_back("listing " +
                        (listing.ok() ? listing.value().SystemList : listing.fatal().message));
    }
    // The outcomes are checked in order: an unopenable file wins over a fault, and only a profile
    // with neither records the host it logs on to. That host reflects a ,HOST= override, as in the
    // first observer case.
    void ProfileRead(const ProfileSeen& seen) override {
        std::string step = "profile " + std::to_string(seen.index) + " " + seen.entry;
        if (seen.file != platform::ReadStatus::Ok) {
            step += " cannot be opened";
        } else if (seen.fault) {
            step += ": " + seen.fault->message;
        } else {
            step += " logs on to " + seen.logon.host;
        }
        steps.push_back(step);
    }
    void SystemStarts(std::size_t index, RfcClient&) override {
        steps.push_back("system " + std::to_string(index) + " starts");
    }
    // A missing answer means the system was never served, as with a profile that cannot be opened.
    // Otherwise processed tells a measured system from a failed one.
    void SystemWritten(std::size_t index, const std::optional<SystemAnswer>& answer,
                       bool processed) override {
        steps.push_back("system " + std::to_string(index) + " written" +
                        (!answer     ? ", not served"
                         : processed ? ", processed"
                                     : ", failed"));
    }
    // Records the exit code as its integer value and keeps the status the run ended with for the
    // failure-number test.
    void RunEnded(ExitCode code, const Status& ended) override {
        steps.push_back("ended with " + std::to_string(static_cast<int>(code)));
        failure = ended;
    }
};

// A run of the sensor over files in memory and the fake RFC client: no library is loaded.
class SensorRunTest : public ::testing::Test {
  public:
    // Every test starts from two profiles and a listing of both under LOCKS with the Alias label
    // kind. PRD's fake reports the default lock count, which shows as 5 in the expectations. QAS's
    // is set to 0 so that the two channels differ.
    SensorRunTest() {
        files_.Add(kSensorFolder + "PRD.P00", testing::ProfileText());
        files_.Add(kSensorFolder + "QAS.P00",
                   testing::ProfileText({.destination = "QAS", .hostname = "sapqas"}));
        // Later files added under this path replace it, as the tests that rewrite the listing or
        // the settings rely on.
        files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
                   "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
                   "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias\r\n");
        landscape_.systems["PRD"] = FakeSystem{};
        landscape_.systems["QAS"] = FakeSystem{};
        landscape_.systems["QAS"].locks.count = 0;
    }

    // Runs the sensor once with a fresh set of services. Changes to the observer, the environment
    // or the files between calls therefore take effect on the next run.
    ExitCode Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "trevalunda");
        RunServices services{files_,
                             out_,
                             [this] {
                                 ++clockReads_;
                                 return std::string("12:00:00");
                             },
                             kSensorFolder + "trevalunda.exe",
                             std::make_unique<testing::FakeRfcClients>([this] {
                                 ++landscape_.clientsOpened;
                                 return Result<std::unique_ptr<RfcClient>>(
                                     std::make_unique<testing::FakeRfcClient>(landscape_));
                             }),
                             [this](int code) {
                                 if (!threadsMayStay_) {
                                     ADD_FAILURE() << "the run's deadline passed";
                                 }
                                 endedWith_ = code;
                             }};
        // Null unless a test installs a recorder; the observer test runs each case both ways.
        services.observer = observer_;
        // Notes every name the run looks up, found or not, so the credentials test can check which
        // variables a run read.
        services.environment = [this](std::string_view name) -> std::optional<std::string> {
            lookedUp_.emplace_back(name);
            const auto found = environment_.find(std::string(name));
            if (found == environment_.end()) {
                return std::nullopt;
            }
            return found->second;
        };
        // The run object is a temporary, so its destructor runs at the end of this statement,
        // before Run returns the exit code.
        return SensorRun(std::move(services), std::move(arguments)).Execute();
    }

    testing::FakeFileSystem files_;
    // Collects everything the run writes; tests assign an empty sink to it between cases.
    platform::StringSink out_;
    FakeLandscape landscape_;
    std::map<std::string, std::string> environment_;
    std::vector<std::string> lookedUp_;  // the variables the run asked for
    // A run that gave up a system ends the process itself, without waiting for its thread.
    bool threadsMayStay_ = false;
    RunObserver* observer_ = nullptr;
    // The exit code handed to the end callback, if the deadline ended the run.
    std::optional<int> endedWith_;
    int clockReads_ = 0;  // how often the run asked for the time of day
};

// The library serves threads: the systems of a multi-system run are served side by side.
class SideBySideRunTest : public SensorRunTest {
  protected:
    // Set in the constructor, before any test body calls Run, so every client made in the test
    // serves side by side.
    SideBySideRunTest() { landscape_.sideBySide = true; }
    // Runs before the base's members are destroyed, the landscape among them, so clients still at
    // work finish first.
    ~SideBySideRunTest() override { testing::AwaitClientsGone(landscape_); }
};

// The trailing # turns on progress lines, which carry the fixed time. PRD's channel still comes
// before QAS's although the systems are served concurrently.
TEST_F(SideBySideRunTest, SystemsAreWrittenInListingOrderWhateverOrderTheyEndIn) {
    EXPECT_EQ(Run({"GLOBAL", "LOCKS #"}), ExitCode::Success);
    EXPECT_EQ(out_.Text(),
              "* 12:00:00 SAP Trevalunda Vers 4.3 / 29.08.22\n"
              "* 12:00:00  Item=No_of_Locks State=Executing\n" +
                  kOpening + Channel("PRD", "5") +
                  "\n* 12:00:00 PRD.P00, sapprd, PRD, 00, 100 State=Processed\n" +
                  Channel("QAS", "0") +
                  "\n* 12:00:00 QAS.P00, sapqas, QAS, 00, 100 State=Processed\n" +
                  "\n<Text>(***) No_of_Locks: NoSystems=2, Processed=2, Failed=0 </Text>\n\n"
                  "</Prtg>\n\n\n* 12:00:00 SAP Trevalunda now processed...\n");
    EXPECT_EQ(landscape_.clientsOpened, 1) << "the run's own client, and one per thread";
}

// SystemTimeout=1 gives each system one second while PRD hangs in its lock call. PRD is given up
// and counted as failed, and QAS is still written. ,SYSLOG makes the run log checked below. The
// hung thread stays behind, so threadsMayStay_ is set.
TEST_F(SideBySideRunTest, SystemPastItsTimeLimitIsGivenUpAndTheRunGoesOn) {
    threadsMayStay_ = true;
    files_.Add(kSensorFolder + "trevalunda.ini", "SystemTimeout=1\n");
    landscape_.systems["PRD"].hangsAt = "locks";
    EXPECT_EQ(Run({"GLOBAL", "LOCKS ,SYSLOG"}), ExitCode::Success);
    EXPECT_EQ(out_.Text(), kOpening + Channel("QAS", "0") +
                               "\n<Text>(***) No_of_Locks: NoSystems=2, Processed=1, Failed=1 "
                               "</Text>\n\n</Prtg>\n\n");
    EXPECT_EQ(files_.Read("trevalunda.log").bytes,
              "0 Error 1061: PRD did not answer within 1 s (S_DB_EXCLUSIVE_LOCK_WAITERS)... \n"
              "0 Unmeasured PRD.P00 (no answer in S_DB_EXCLUSIVE_LOCK_WAITERS)\n");
}

TEST_F(SideBySideRunTest, FatalFailureCancelsTheSystemsStillUnderWay) {
    threadsMayStay_ = true;
    files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
               "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
               "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias\r\n");
    landscape_.systems["PRD"].identity.databaseSystem = "DB6";
    // PRD's DB6 is a database mismatch that ends the run fatally while QAS hangs in its identity
    // call. The run does not wait for QAS, hence threadsMayStay_.
    landscape_.systems["QAS"].hangsAt = "identity";
    EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::Fatal);
    EXPECT_EQ(out_.Text(), kOpening +
                               "<Error>1</Error>\n<Text>Error 1018: DataBase mismatch !</Text>\n"
                               "</Prtg>\n");
}

// Side by side too, a system on another database is skipped at its place in the listing.
TEST_F(SideBySideRunTest, SystemOnAnotherDatabaseIsSkipped) {
    // SummaryNames=Yes adds the Unmeasured list, which names PRD with its database; PRD gets no
    // channel.
    files_.Add(kSensorFolder + "trevalunda.ini", "OtherDatabase=skip\nSummaryNames=Yes\n");
    landscape_.systems["PRD"].identity.databaseSystem = "DB6";
    EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::Success);
    EXPECT_EQ(out_.Text(), kOpening + Channel("QAS", "0") +
                               "\n<Text>(***) No_of_Locks: NoSystems=2, Processed=1, Failed=1 "
                               "Unmeasured: PRD (not Oracle: DB6) </Text>\n\n</Prtg>\n\n");
}

TEST_F(SensorRunTest, MeasuresOneSystem) {
    // A leftover trace file is deleted after a successful run; the failure table below checks that
    // it survives a fatal one.
    files_.Add("Dev_Rfc.Trc", "old trace");
    EXPECT_EQ(Run({"PRD"}), ExitCode::Success);
    EXPECT_EQ(out_.Text(), "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=5 </Text>\n" +
                               Channel("No_of_Locks", "5") + "\n</Prtg>\n");
    // A single system is logged on to, identified, counted and closed, in that order.
    EXPECT_EQ(landscape_.calls, (std::vector<std::string>{"LogOn PRD sapprd", "AskIdentity",
                                                          "CountLockWaiters", "Close"}));
    EXPECT_FALSE(files_.Has("Dev_Rfc.Trc"));
}

// Only the progress lines show the time of day: a run without them never asks for it.
TEST_F(SensorRunTest, TimeOfDayOnlyForProgressLines) {
    // The parameters are each case's last argument; any of #, @, $ or % asks for progress lines. A
    // one-word case such as PRD counts its own name as the parameters, which holds none of them.
    // XXX has no profile, so that run fails and still must not read the clock.
    const std::vector<std::string> cases[] = {
        {"PRD"}, {"PRD", "#"}, {"PRD", "$"}, {"GLOBAL", "LOCKS"}, {"GLOBAL", "LOCKS %"}, {"XXX"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const std::string parameters = arguments.back();
        const bool progressLines = parameters.find_first_of("#@$%") != std::string::npos;
        clockReads_ = 0;
        // Emptied so the search for the time below sees only this run's output.
        out_ = {};
        Run(arguments);
        EXPECT_EQ(clockReads_ > 0, progressLines) << arguments[0] << " " << parameters;
        EXPECT_EQ(out_.Text().find("12:00:00") != std::string::npos, progressLines)
            << arguments[0] << " " << parameters;
    }
}

TEST_F(SensorRunTest, CredentialsFromPrtgReachTheLogon) {
    // The expectations show the user name upper-cased by the time it reaches the logon, while the
    // password keeps its case and its blank.
    environment_ = {{"prtg_windowsuser", "prtgMon"},
                    {"prtg_windowspassword", "Pw 1"},
                    {"prtg_linuxuser", "linux"},
                    {"prtg_linuxpassword", "linux pw"}};
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> arguments;
        std::vector<std::string> lookedUp;
        std::string user;
        std::string password;
    } cases[] = {
        {"Windows pair",
         "Credentials=PrtgWindows",
         {"PRD"},
         {"prtg_windowsuser", "prtg_windowspassword"},
         "PRTGMON",
         "Pw 1"},
        {"Linux pair",
         "Credentials=PrtgLinux",
         {"PRD"},
         {"prtg_linuxuser", "prtg_linuxpassword"},
         "LINUX",
         "linux pw"},
        {"the profile's", "Credentials=Profile", {"PRD"}, {}, "MONITOR", "secret"},
        {"a multi-system run keeps the profiles'",
         "Credentials=PrtgWindows",
         {"GLOBAL", "LOCKS"},
         {},
         "MONITOR",
         "secret"},
    };
    // Each case replaces the settings file and clears the names and logons seen, because every
    // case uses the same fixture.
    for (const Case& c : cases) {
        files_.Add(kSensorFolder + "trevalunda.ini", c.settings + "\r\n");
        lookedUp_.clear();
        landscape_.logons.clear();
        EXPECT_EQ(Run(c.arguments), ExitCode::Success) << c.name << ": " << out_.Text();
        EXPECT_EQ(lookedUp_, c.lookedUp) << c.name;
        ASSERT_FALSE(landscape_.logons.empty()) << c.name;
        // Every logon the run made must carry the expected pair; for the multi-system case that
        // covers both systems, which keep their profiles' pair.
        for (const LogonData& logon : landscape_.logons) {
            EXPECT_EQ(logon.user, c.user) << c.name;
            EXPECT_EQ(logon.password, c.password) << c.name;
        }
    }
}

TEST_F(SensorRunTest, FailuresOfOneSystemEndTheRun) {
    struct Case {
        const char* name;
        void (*arrange)(FakeSystem& system);
        std::string message;
        std::vector<std::string> calls;
    } cases[] = {
        {"logon",
         [](FakeSystem& s) { s.reachable = false; },
         "Error 1011: RFC-Open for PRD failed !",
         {"LogOn PRD sapprd"}},
        {"logon with the library's reason",
         [](FakeSystem& s) {
             // Unreachable with a reason from the library: the reason is appended to the message
             // after a dash.
             s.reachable = false, s.logonReason = "Name or password is incorrect";
         },
         "Error 1011: RFC-Open for PRD failed ! - Name or password is incorrect",
         {"LogOn PRD sapprd"}},
        {"identity call",
         [](FakeSystem& s) {
             // A communication failure in the identity call. The calls show a failure finding
             // being asked for before the connection closes.
             s.identity = {CallEnding::CommunicationFailure, "", "", ""};
         },
         "Error 1014: RFC-Failure raised ! - finding",
         {"LogOn PRD sapprd", "AskIdentity", "FailureFinding", "Close"}},
        {"not Oracle",
         [](FakeSystem& s) { s.identity.databaseSystem = "MSSQL"; },
         "Error 1018: DataBase mismatch !",
         {"LogOn PRD sapprd", "AskIdentity", "Close"}},
        {"lock waiters",
         [](FakeSystem& s) {
             // An exception in the lock count. Here the failure finding comes after Close, unlike
             // in the identity case.
             s.locks = {CallEnding::Exception, "NOT_FOUND", 0};
         },
         "Error 1012: Exception.: NOT_FOUND - finding",
         {"LogOn PRD sapprd", "AskIdentity", "CountLockWaiters", "Close", "FailureFinding"}},
    };
    // Each case starts from a fresh PRD, a cleared call list and a new trace file. The trace must
    // still be there after the fatal run.
    for (const Case& c : cases) {
        out_ = {};
        landscape_.calls.clear();
        landscape_.systems["PRD"] = FakeSystem{};
        c.arrange(landscape_.systems["PRD"]);
        files_.Add("Dev_Rfc.Trc", "trace");
        EXPECT_EQ(Run({"PRD"}), ExitCode::Fatal) << c.name;
        EXPECT_EQ(out_.Text(),
                  "<Prtg>\n<Error>1</Error>\n<Text>" + c.message + "</Text>\n</Prtg>\n")
            << c.name;
        EXPECT_EQ(landscape_.calls, c.calls) << c.name;
        EXPECT_TRUE(files_.Has("Dev_Rfc.Trc")) << c.name;
    }
}

TEST_F(SensorRunTest, FailedLogonCountsAndTheNextSystemIsMeasured) {
    // A failed logon in a multi-system run only counts as a failure: PRD gets no further calls and
    // QAS is measured.
    landscape_.systems["PRD"].reachable = false;
    EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::Success);
    EXPECT_EQ(out_.Text(), kOpening + Channel("QAS", "0") +
                               "\n<Text>(***) No_of_Locks: NoSystems=2, Processed=1, Failed=1 "
                               "</Text>\n\n</Prtg>\n\n");
    EXPECT_EQ(landscape_.calls,
              (std::vector<std::string>{"LogOn PRD sapprd", "LogOn QAS sapqas", "AskIdentity",
                                        "CountLockWaiters", "Close"}));
    EXPECT_EQ(landscape_.clientsOpened, 1) << "one client serves every system";
}

TEST_F(SensorRunTest, LibraryErrorAfterTheFirstChannelEndsWithTheLibrarysReport) {
    // A library error in QAS's lock call stops the run after PRD's channel, and the library's
    // report takes the place of the document's end.
    landscape_.systems["QAS"].libraryErrorAt = "locks";
    EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::RfcError);
    EXPECT_EQ(out_.Text(), kOpening + Channel("PRD", "5") +
                               "RFC error\noperation/code  : ItCreate EXCLUSIVE_LOCK_WAITERS\n");
    EXPECT_EQ(landscape_.calls.back(), "CountLockWaiters")
        << "the connection stays: the library closes it with its report";
}

TEST_F(SensorRunTest, FailedIdentityCheckCompletesTheOpenDocument) {
    // The mismatch is on the second system, so the error is written after PRD's channel and the
    // document is closed.
    landscape_.systems["QAS"].identity.databaseSystem = "DB6";
    EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::Fatal);
    EXPECT_EQ(out_.Text(), kOpening + Channel("PRD", "5") +
                               "<Error>1</Error>\n<Text>Error 1018: DataBase mismatch !</Text>\n"
                               "</Prtg>\n");
}

// With OtherDatabase=Skip a system on another database counts as failed and gets no channel,
// the run goes on, and the summary and the run log name it with its database; with the default
// it ends the run at its place, and the run log names it all the same.
TEST_F(SensorRunTest, SystemOnAnotherDatabaseIsSkippedOrEndsTheRun) {
    // Three systems, with XXX in the middle having no profile.
    files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
               "# GSNG: LOCKS     : PRD.P00#XXX.P00#QAS.P00#\r\n"
               "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias\r\n");
    // Trailing blanks in the database name do not appear where the summary and the run log name
    // it.
    landscape_.systems["PRD"].identity.databaseSystem = "MSSQL     ";
    files_.Add(kSensorFolder + "trevalunda.ini", "OtherDatabase=Skip\nSummaryNames=Yes\n");
    EXPECT_EQ(Run({"GLOBAL", "LOCKS ,SYSLOG"}), ExitCode::Success);
    EXPECT_EQ(out_.Text(), kOpening + Channel("QAS", "0") +
                               "\n<Text>(***) No_of_Locks: NoSystems=3, Processed=1, Failed=1 "
                               "Unmeasured: PRD (not Oracle: MSSQL), XXX (profile missing) "
                               "</Text>\n\n</Prtg>\n\n");
    // The skipped PRD is still logged on to, identified and closed; XXX makes no calls at all.
    EXPECT_EQ(landscape_.calls, (std::vector<std::string>{
                                    "LogOn PRD sapprd", "AskIdentity", "Close", "LogOn QAS sapqas",
                                    "AskIdentity", "CountLockWaiters", "Close"}));
    EXPECT_EQ(files_.Read("trevalunda.log").bytes,
              "0 Unmeasured PRD.P00 (not Oracle: MSSQL)\n0 Unmeasured XXX.P00 (profile missing)\n");

    // Second half: the same listing with Stop. The old log is removed so the check below sees only
    // this run's lines.
    out_ = {};
    landscape_.calls.clear();
    files_.Remove("trevalunda.log");
    files_.Add(kSensorFolder + "trevalunda.ini", "OtherDatabase=Stop\nSummaryNames=Yes\n");
    EXPECT_EQ(Run({"GLOBAL", "LOCKS ,SYSLOG"}), ExitCode::Fatal);
    EXPECT_EQ(out_.Text(), kOpening +
                               "<Error>1</Error>\n<Text>Error 1018: DataBase mismatch !</Text>\n"
                               "</Prtg>\n");
    // The run stops at PRD, so XXX is never reached and QAS is never logged on to.
    EXPECT_EQ(landscape_.calls,
              (std::vector<std::string>{"LogOn PRD sapprd", "AskIdentity", "Close"}));
    EXPECT_EQ(files_.Read("trevalunda.log").bytes, "0 Unmeasured PRD.P00 (not Oracle: MSSQL)\n");
}

// A single system on another database ends its run whatever OtherDatabase says.
TEST_F(SensorRunTest, SingleSystemOnAnotherDatabaseEndsItsRunWithEitherSetting) {
    landscape_.systems["PRD"].identity.databaseSystem = "MSSQL";
    // The empty setting covers the default.
    for (const char* setting : {"OtherDatabase=Skip\n", "OtherDatabase=Stop\n", ""}) {
        out_ = {};
        files_.Add(kSensorFolder + "trevalunda.ini", setting);
        EXPECT_EQ(Run({"PRD"}), ExitCode::Fatal) << setting;
        EXPECT_EQ(out_.Text(),
                  "<Prtg>\n<Error>1</Error>\n<Text>Error 1018: DataBase mismatch !</Text>\n"
                  "</Prtg>\n")
            << setting;
    }
}

// Two systems on one host: with the label kind Host the second channel is renamed, so that PRTG
// keeps both values; the summary names an unmeasured system by the name its channel would have.
TEST_F(SensorRunTest, RepeatedLabelsGetChannelsOfTheirOwn) {
    // QAS and DEV now share PRD's host, so with the Host label all three would have the channel
    // name sapprd.
    files_.Add(kSensorFolder + "QAS.P00",
               testing::ProfileText({.destination = "QAS", .hostname = "sapprd"}));
    files_.Add(kSensorFolder + "DEV.P00",
               testing::ProfileText({.destination = "DEV", .hostname = "sapprd"}));
    files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
               "# GSNG: LOCKS     : PRD.P00#QAS.P00#DEV.P00#\r\n"
               "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Host\r\n");
    // The value is accepted in lower case.
    files_.Add(kSensorFolder + "trevalunda.ini", "SummaryNames=yes\n");
    landscape_.systems["DEV"] = FakeSystem{};
    // DEV, the third system, fails its logon and is named by the label its channel would have had,
    // sapprd (3).
    landscape_.systems["DEV"].reachable = false;
    EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::Success);
    EXPECT_EQ(out_.Text(), kOpening + Channel("sapprd", "5") + Channel("sapprd (2)", "0") +
                               "\n<Text>(***) No_of_Locks: NoSystems=3, Processed=2, Failed=1 "
                               "Unmeasured: sapprd (3) (logon failed) </Text>\n\n</Prtg>\n\n");
}

TEST_F(SensorRunTest, NoLibraryIsOpenedWithoutAProfileToServe) {
    // The only listed profile is missing, so the run succeeds without opening any client.
    files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
               "# GSNG: LOCKS     : XXX.P00#\r\n"
               "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\"\r\n");
    EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::Success);
    EXPECT_EQ(landscape_.clientsOpened, 0);
}

TEST_F(SensorRunTest, ObserverHearsEachStepAndTheOutputStaysTheSame) {
    const std::string settings = kSensorFolder + "trevalunda.ini";
    // BAD.P00 carries an invalid client, so its profile read has a fault. In the multi-system case
    // the system still starts and is then written as failed.
    files_.Add(kSensorFolder + "BAD.P00", testing::ProfileText({.client = "1"}));
    files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
               "# GSNG: LOCKS     : PRD.P00#XXX.P00#BAD.P00#\r\n"
               "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\"\r\n");
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> steps;
    } cases[] = {
        {{"PRD", ",HOST=sapalt"},
         {"command line PRD", "settings " + settings + " not there",
          "search of 4 places: " + kSensorFolder + "PRD.P00", "profile 0 PRD.P00 logs on to sapalt",
          "system 0 starts", "ended with 0"}},
        {{"BAD"},
         {"command line BAD", "settings " + settings + " not there",
          "search of 4 places: " + kSensorFolder + "BAD.P00",
          "profile 0 BAD.P00: Error 1003: Invalid Parameter(s) at BAD.P00 found...",
          "ended with 2"}},
        {{"GLOBAL", "LOCKS"},
         {"command line GLOBAL", "settings " + settings + " not there",
          "search of 4 places: " + kSensorFolder + "SAP Vantorix.Gbl",
          "listing PRD.P00#XXX.P00#BAD.P00#", "profile 0 PRD.P00 logs on to sapprd",
          "system 0 starts", "system 0 written, processed", "profile 1 XXX.P00 cannot be opened",
          "system 1 written, not served",
          "profile 2 BAD.P00: Error 1003: Invalid Parameter(s) at BAD.P00 found...",
          "system 2 starts", "system 2 written, failed", "ended with 0"}},
    };
    // Each case runs twice, without and with the recorder, and the outputs must match, so
    // observing never changes what is written.
    for (const Case& c : cases) {
        out_ = {};
        Run(c.arguments);
        const std::string unobserved = out_.Text();
        RecordingObserver observer;
        observer_ = &observer;
        out_ = {};
        Run(c.arguments);
        // Cleared so that the next run does not reach the recorder, which goes out of scope at the
        // end of this iteration.
        observer_ = nullptr;
        EXPECT_EQ(out_.Text(), unobserved) << c.arguments.front();
        EXPECT_EQ(observer.steps, c.steps) << c.arguments.front();
    }
}

// Builds one lock-waiter row whose holder session, host, held seconds and waited seconds vary; the
// waiter side is the same for every row.
LockWaiter WaiterLine(std::string object, std::int32_t holder, std::string host, std::uint32_t held,
                      std::uint32_t waited) {
    LockWaiter line;
    line.object = std::move(object);
    line.holder = {holder, std::move(host), 4000};
    line.waiter = {300, "sapprd02", 5000};
    line.heldSeconds = held;
    line.waitedSeconds = waited;
    return line;
}

// The lines are asked for only with ",DETAIL" (in any letter case); the text and channels
// then carry their figures.
TEST_F(SensorRunTest, DetailReadsTheLinesOnlyWhenAsked) {
    // Of the two rows, the first has waited longest at 90 s and the second has held its lock
    // longest at 600 s. The detail text names the object, holder and held time of the longest
    // wait.
    landscape_.systems["PRD"].locks.count = 2;
    landscape_.systems["PRD"].lines = {WaiterLine("SAPSR3.NRIV", 203, "sapprd01", 180, 90),
                                       WaiterLine("SAPSR3.VBHDR", 204, "sapprd01", 600, 30)};
    // WaitError=60 puts an error limit of 60 on the Longest_Wait channel.
    files_.Add(kSensorFolder + "trevalunda.ini", "WaitError=60\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string lockStep;
        // The lines are asked for by ,DETAIL even after other text, as in x,detail, but not by
        // DETAIL without its comma.
        std::string text;
    } cases[] = {
        {{"PRD"}, "CountLockWaiters", "(PRD) Oracle-Locks: No_of_Locks=2 "},
        {{"PRD", ",SYSLOG"}, "CountLockWaiters", "(PRD) Oracle-Locks: No_of_Locks=2 "},
        {{"PRD", ",DETAIL"},
         "CountLockWaiters with lines",
         "(PRD) Oracle-Locks: No_of_Locks=2 Longest_Wait=90 s (SAPSR3.NRIV, held by session 203 "
         "on sapprd01 for 180 s) Blockers=2 "},
        {{"PRD", "x,detail"},
         "CountLockWaiters with lines",
         "(PRD) Oracle-Locks: No_of_Locks=2 Longest_Wait=90 s (SAPSR3.NRIV, held by session 203 "
         "on sapprd01 for 180 s) Blockers=2 "},
        {{"PRD", "DETAIL"}, "CountLockWaiters", "(PRD) Oracle-Locks: No_of_Locks=2 "},
    };
    for (const Case& c : cases) {
        out_ = {};
        landscape_.calls.clear();
        EXPECT_EQ(Run(c.arguments), ExitCode::Success) << c.arguments.back();
        EXPECT_EQ(landscape_.calls, (std::vector<std::string>{"LogOn PRD sapprd", "AskIdentity",
                                                              c.lockStep, "Close"}))
            << c.arguments.back();
        EXPECT_TRUE(out_.Text().starts_with("\n<Prtg>\n\n<Text>" + c.text + "</Text>\n"))
            << out_.Text();
        // Only the cases that read the lines may write the Longest_Wait and Oldest_Lock channels.
        const bool detail = c.lockStep != "CountLockWaiters";
        EXPECT_EQ(out_.Text().find("<Channel>Longest_Wait</Channel>\n<Unit>TimeSeconds</Unit>"
                                   "\n<Value>90</Value>\n<LimitMode>1</LimitMode>"
                                   "\n<LimitMaxError>60</LimitMaxError>") != std::string::npos,
                  detail)
            << out_.Text();
        EXPECT_EQ(out_.Text().find("<Channel>Oldest_Lock</Channel>\n<Unit>TimeSeconds</Unit>"
                                   "\n<Value>600</Value></Result>") != std::string::npos,
                  detail)
            << out_.Text();
    }
}

// A library that cannot read the lines ends a run that asks for them before the first logon;
// without the request it serves as ever.
TEST_F(SensorRunTest, LibraryWithoutTheRowFunctionsRefusesOnlyTheLines) {
    // The fake library lacks a function the lines need. The run is refused before any logon, both
    // for ,DETAIL and for a listing whose item needs the lines.
    landscape_.missingForLines = "RfcMoveTo";
    EXPECT_EQ(Run({"PRD", ",DETAIL"}), ExitCode::Fatal);
    EXPECT_TRUE(landscape_.calls.empty());
    EXPECT_EQ(out_.Text(),
              "<Prtg>\n<Error>1</Error>\n<Text>Error 1057: Function RfcMoveTo "
              "missing in RFC library , needed for ,DETAIL and the items "
              "Longest_Wait, Oldest_Lock and Blockers...</Text>\n</Prtg>\n");
    out_ = {};
    files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
               "# GSNG: LOCKS     : PRD.P00#\r\n"
               "# GSNX: LOCKS     : Item=Blockers,Sensor=\"SAP Trevalunda\",Alias\r\n");
    EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::Fatal);
    EXPECT_TRUE(landscape_.calls.empty());
    EXPECT_TRUE(out_.Text().starts_with(kOpening + "<Error>1</Error>\n<Text>Error 1057: "))
        << out_.Text();
    // Without the request, the same library serves a plain run's four calls.
    out_ = {};
    EXPECT_EQ(Run({"PRD"}), ExitCode::Success);
    EXPECT_EQ(landscape_.calls.size(), 4u);
}

// Each measured system's channel holds the item's figure, with its unit and limits; a system
// that is not measured gets none, and SummaryChannels counts as for No_of_Locks.
TEST_F(SensorRunTest, ItemsOfTheLinesFigures) {
    // PRD gives two rows and QAS cannot be reached, so for each item one system is measured and
    // one fails.
    landscape_.systems["PRD"].lines = {WaiterLine("A", 203, "sapprd01", 180, 90),
                                       WaiterLine("B", 204, "sapprd01", 600, 30)};
    landscape_.systems["QAS"].reachable = false;
    // LockWarning limits the No_of_Locks channel and WaitWarning limits the Longest_Wait channel;
    // the expectations give Oldest_Lock and Blockers no limit.
    files_.Add(kSensorFolder + "trevalunda.ini",
               "WaitWarning=30\nLockWarning=1\nSummaryChannels=Yes\n");
    // SummaryChannels adds channels for systems, processed and failed, plus an Unmeasured channel
    // with an error limit of 0; here it reads 1 because QAS failed.
    const std::string summaryChannels =
        Channel("Systems", "2") + Channel("Processed", "1") + Channel("Failed", "1") +
        "\n<Result><Channel>Unmeasured</Channel>\n<Value>1</Value>\n<LimitMode>1</LimitMode>"
        "\n<LimitMaxError>0</LimitMaxError></Result>\n";
    struct Case {
        std::string item;
        std::string channel;
        std::string lockStep;
    } cases[] = {
        {"No_of_Locks",
         "\n<Result><Channel>PRD</Channel>\n<Value>5</Value>\n<LimitMode>1</LimitMode>"
         "\n<LimitMaxWarning>1</LimitMaxWarning></Result>\n",
         "CountLockWaiters"},
        {"Longest_Wait",
         "\n<Result><Channel>PRD</Channel>\n<Unit>TimeSeconds</Unit>\n<Value>90</Value>"
         "\n<LimitMode>1</LimitMode>\n<LimitMaxWarning>30</LimitMaxWarning></Result>\n",
         "CountLockWaiters with lines"},
        {"Oldest_Lock",
         "\n<Result><Channel>PRD</Channel>\n<Unit>TimeSeconds</Unit>\n<Value>600</Value>"
         "</Result>\n",
         "CountLockWaiters with lines"},
        {"Blockers", Channel("PRD", "2"), "CountLockWaiters with lines"},
    };
    for (const Case& c : cases) {
        // The listing is rewritten per case to name the item. The third call shows that only
        // No_of_Locks leaves the lines unread.
        files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
                   "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
                   "# GSNX: LOCKS     : Item=" +
                       c.item + ",Sensor=\"SAP Trevalunda\",Alias\r\n");
        out_ = {};
        landscape_.calls.clear();
        EXPECT_EQ(Run({"GLOBAL", "LOCKS"}), ExitCode::Success) << c.item;
        EXPECT_EQ(out_.Text(), kOpening + c.channel + summaryChannels + "\n<Text>(***) " + c.item +
                                   ": NoSystems=2, Processed=1, Failed=1 </Text>\n\n</Prtg>\n\n")
            << c.item;
        // The third call is PRD's lock call, after its logon and identity check; QAS's logon comes
        // later.
        EXPECT_EQ(landscape_.calls[2], c.lockStep) << c.item;
    }
}

// A run of its own for each case of a table.
struct FreshRun final : SensorRunTest {
    // An empty body makes the fixture a concrete class, so the table test below can build a new
    // one for each case outside TEST_F.
    void TestBody() override {}
};

// A failure names the number of its message, which a reader goes by instead of its words.
TEST(SensorRunFailureTest, EachFailureCarriesTheNumberOfItsMessage) {
    // Each arrangement changes one thing in the constructor's setup and expects a fatal run
    // carrying that number.
    struct Case {
        std::vector<std::string> arguments;
        std::function<void(FreshRun&)> arrange;
        int number;
    } cases[] = {
        {{}, [](FreshRun&) {}, 1001},
        {{"NONE"}, [](FreshRun&) {}, 1002},
        {{"PRD"},
         [](FreshRun& t) { t.files_.Add("PRD.P00", testing::ProfileText()); },
         kInvalidPathUsage},
        {{"PRD"},
         [](FreshRun& t) { t.files_.Add(kSensorFolder + "trevalunda.ini", "Timeout=x\n"); },
         1043},
        {{"PRD"}, [](FreshRun& t) { t.files_.AddFolder(kSensorFolder + "trevalunda.ini"); }, 1040},
        {{"PRD"},
         [](FreshRun& t) {
             // A profile with an empty user.
             t.files_.Add(kSensorFolder + "PRD.P00", testing::ProfileText({.user = ""}));
         },
         1006},
        {{"PRD"},
         [](FreshRun& t) {
             // Linux credentials are asked for while FreshRun leaves the environment empty.
             t.files_.Add(kSensorFolder + "trevalunda.ini", "Credentials=PrtgLinux\n");
         },
         1008},
        {{"PRD"}, [](FreshRun& t) { t.landscape_.systems["PRD"].reachable = false; }, 1011},
        {{"PRD"},
         [](FreshRun& t) { t.landscape_.systems["PRD"].identity.databaseSystem = "DB6"; },
         1018},
        {{"GLOBAL", "OTHERS"}, [](FreshRun&) {}, 1030},
        {{"GLOBAL", "LOCKS"},
         [](FreshRun& t) {
             // A listing that keeps only the second of the constructor's two lines.
             t.files_.Add(kSensorFolder + "SAP Vantorix.Gbl",
                          "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\"\r\n");
         },
         1025},
    };
    for (const Case& c : cases) {
        // A new fixture per case, so one case's files and settings cannot reach the next.
        FreshRun test;
        c.arrange(test);
        RecordingObserver observer;
        test.observer_ = &observer;
        EXPECT_EQ(test.Run(c.arguments), ExitCode::Fatal) << c.number;
        ASSERT_TRUE(observer.failure.has_value()) << c.number;
        const std::string& message = observer.failure->message;
        EXPECT_EQ(observer.failure->number, c.number) << message;
        // The message's leading "Error <number>: " is checked only for positive numbers.
        if (c.number > 0) {
            EXPECT_TRUE(message.starts_with("Error " + std::to_string(c.number) + ": ")) << message;
        }
        // The message the observer got must also appear in the written document.
        EXPECT_NE(test.out_.Text().find(message), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace trevalunda
