/*
 * Tests the diagnose command and SensorBesideTool against files held in memory and a scripted RFC
 * landscape instead of a loaded library. Each test builds a DiagnoseWorld and arranges files,
 * settings, environment variables or system behaviour on it. It then calls Diagnose with the
 * command's arguments and compares the report's text: the step lines, the sensor's exit code and
 * document, and the closing What to do remedy. Table-driven tests build a fresh world for each
 * case, so no arrangement carries over from one case to the next. The world's clock moves 5 ms on
 * every read, which is why the timings in the expected text read 5 ms.
 */
#include "tool/diagnose_command.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/library_image.h"
#include "platform/process.h"
#include "rfc/rfc_library.h"
#include "support/fake_rfc_client.h"
#include "support/library_bytes.h"
#include "support/profiles.h"
#include "support/tool_harness.h"

namespace trevalunda::tool {
namespace {

using testing::FakeSystem;

const std::string kSensorFolder = "\\Program Files\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\";
// The tool's path in quotes, as the expected remedies print it when they tell the user to run the
// tool again with check, encode, listing or diagnose.
const std::string kTool = "\"" + kSensorFolder + "trevalunda-profile.exe\"";
// A global listing for the sensor LOCKS whose systems line names PRD.P00, XXX.P00, QAS.P00 and
// PRD.P00 again, so one listing yields a missing profile, a logon to arrange and a repeated
// channel name. Its second line carries the parameters that the expected report says replace the
// command line's.
const std::string kGlobalListing =
    "# GSNG: LOCKS     : PRD.P00#XXX.P00#QAS.P00#PRD.P00#\r\n"
    "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias\r\n";

// The diagnose command over files in memory, with the fake RFC client in place of a library,
// and a clock that moves 5 ms each time it is read.
struct DiagnoseWorld {
    // Sets up a working installation: a valid PRD.P00 profile in the sensor folder, a default PRD
    // system in the landscape, and services that tests then change field by field before calling
    // Diagnose. The folder argument lets the search tests move the whole installation outside the
    // default folders.
    explicit DiagnoseWorld(std::string sensorFolder = kSensorFolder)
        : sensorFolder_(std::move(sensorFolder)) {
        harness_.files.Add(sensorFolder_ + "PRD.P00", testing::ProfileText());
        // A default system for PRD. Tests make one step fail by changing its fields (reachable,
        // logonReason, locks, identity, lines) rather than by removing it.
        landscape_.systems["PRD"] = FakeSystem{};
        // Each read adds 5 ms to ticks_ and returns that point in time, so a step timed by two
        // reads reports 5 ms. ticks_ is atomic, so reads from the threads of a side-by-side run do
        // not race.
        harness_.services.clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(ticks_ += 5));
        };
        harness_.services.isWorkingFolder = [this](const std::string& folder) {
            return folder == workingFolder_;
        };
        // Builds the services the sensor's own run gets, over the files and output sink that the
        // diagnose command hands in: a fixed time of day, the tool's path inside sensorFolder_,
        // RFC clients opened through openLibrary_, and a deadline handler that fails the test if
        // the run's deadline ever passes.
        harness_.services.sensorServices = [this](platform::FileSystem& files,
                                                  platform::OutputSink& out) {
            // openLibrary_ is called through this only when the run opens its library. A test that
            // replaces openLibrary_ after construction therefore still reaches the run.
            RunServices services{
                files,
                out,
                [] { return std::string("12:00:00"); },
                sensorFolder_ + "trevalunda-profile.exe",
                std::make_unique<testing::FakeRfcClients>([this] { return openLibrary_(); }),
                [](int) { ADD_FAILURE() << "the run's deadline passed"; }};
            // The sensor reads its variables only from environment_. A name that is not in the map
            // yields nullopt, so with an empty map no variable is set.
            services.environment = [this](std::string_view name) -> std::optional<std::string> {
                const auto found = environment_.find(std::string(name));
                return found == environment_.end() ? std::nullopt
                                                   : std::optional<std::string>(found->second);
            };
            return services;
        };
    }

    // Runs the command against the harness's services. Output then returns everything written to
    // the harness's sink.
    ToolExit Diagnose(const std::vector<std::string>& arguments) {
        return RunDiagnose(arguments, harness_.services);
    }
    std::string Output() const { return harness_.out.str(); }

    std::string sensorFolder_;
    // Deliberately differs from the sensor folder, so the search does not find the sensor's
    // profile in the working folder by its name alone.
    std::string workingFolder_ = "D:\\Work\\";
    std::map<std::string, std::string> environment_;  // the sensor's variables
    std::atomic<long long> ticks_ = 0;
    testing::ToolHarness harness_;
    // The systems that the fake RFC clients answer for, keyed by destination. The landscape also
    // records the calls the clients received and the failure text the library describes.
    testing::FakeLandscape landscape_;
    // By default opens a client over landscape_ that reports the classic library's name
    // librfc32.dll, which the expected Library lines repeat. Tests replace it with a function that
    // returns a numbered Fatal, so the library cannot load.
    std::function<Result<std::unique_ptr<RfcClient>>()> openLibrary_ = [this] {
        auto client = std::make_unique<testing::FakeRfcClient>(landscape_);
        client->SetLibraryName("librfc32.dll");
        return Result<std::unique_ptr<RfcClient>>(std::move(client));
    };
};

// Each case breaks one step of a single-system diagnosis. The command must refuse, the report must
// contain that step's line, the last line must be the step's remedy, and no Result line may
// appear, since a failing report ends at its remedy.
TEST(DiagnoseTest, NamesTheFirstFailingStepAndWhatToDo) {
    // name labels the failures, arrange breaks the world, stepLine must start a report line, and
    // remedy is what the final What to do line must say.
    struct Case {
        std::string name;
        std::function<void(DiagnoseWorld&)> arrange;
        std::string stepLine;
        std::string remedy;
    } cases[] = {
        {"no profile", [](DiagnoseWorld& t) { t.harness_.files.Remove(kSensorFolder + "PRD.P00"); },
         "Profile........: Error 1002: Profile PRD.P00 is missing...",
         "put PRD.P00 beside the sensor, into " + kSensorFolder},
        {"settings error",
         [](DiagnoseWorld& t) {
             // A value the settings file cannot hold, which the case expects as Error 1043 on the
             // Settings line, followed by a remedy pointing at the line that the message names.
             t.harness_.files.Add(kSensorFolder + "trevalunda.ini", "Timeout=x\n");
         },
         "Settings.......: " + kSensorFolder + "trevalunda.ini: Error 1043:",
         "mend the line of the settings file that the message names (trevalunda.ini.example "
         "shows every setting)"},
        {"settings unreadable",
         [](DiagnoseWorld& t) { t.harness_.files.AddFolder(kSensorFolder + "trevalunda.ini"); },
         "Settings.......: " + kSensorFolder + "trevalunda.ini: Error 1040:",
         "let the account of the PRTG probe service read " + kSensorFolder +
             "trevalunda.ini, or remove the folder of that name"},
        {"faulty profile",
         [](DiagnoseWorld& t) {
             // A profile whose client field is 1. The case expects the field check to reject it
             // with Error 1003 and the remedy to point at the tool's check command.
             t.harness_.files.Add(kSensorFolder + "PRD.P00", testing::ProfileText({.client = "1"}));
         },
         "Profile fields.: Error 1003: Invalid Parameter(s) at PRD.P00 found...",
         "mend the profile: " + kTool + " check \"" + kSensorFolder +
             "PRD.P00\" lists every problem in it"},
        {"32-bit library",
         [](DiagnoseWorld& t) {
             // The load fails with Error 1050 and the ThirtyTwoBit fault as its number. The
             // expected remedy asks for the 64-bit library.
             t.openLibrary_ = [] {
                 return Result<std::unique_ptr<RfcClient>>(Fatal::Numbered(
                     1050, "RFC library librfc32.dll cannot be loaded (a 32-bit library)...",
                     static_cast<int>(platform::LibraryFault::ThirtyTwoBit)));
             };
         },
         "Library........: Error 1050: RFC library librfc32.dll cannot be loaded (a 32-bit",
         "install the 64-bit RFC library; the sensor is a 64-bit program"},
        {"ICU libraries missing",
         [](DiagnoseWorld& t) {
             // The same error number, with kMissingIcuLibraries as its fault. The expected remedy
             // lists the ICU libraries to copy beside the sensor instead.
             t.openLibrary_ = [] {
                 return Result<std::unique_ptr<RfcClient>>(Fatal::Numbered(
                     1050,
                     "RFC library sapnwrfc.dll cannot be loaded (needs the ICU library "
                     "icudt*.dll of SAP's NetWeaver RFC SDK, which is missing)...",
                     kMissingIcuLibraries));
             };
         },
         "Library........: Error 1050: RFC library sapnwrfc.dll cannot be loaded (needs the ICU",
         "copy every DLL of the lib folder of SAP's NetWeaver RFC SDK beside the sensor, the ICU "
         "libraries icuuc*.dll, icudt*.dll and icuin*.dll among them"},
        {"wrong password",
         [](DiagnoseWorld& t) {
             // An unreachable PRD whose library describes a wrong password. The logon line quotes
             // failureDescription, and the remedy points at User and the stored password.
             t.landscape_.systems["PRD"].reachable = false;
             t.landscape_.failureDescription =
                 "error record: message Name or password is incorrect";
         },
         "Logon..........: failed after 5 ms: error record: message Name or password is incorrect",
         "check User, and store the password again (" + kTool + " encode prints the line for it)"},
        {"wrong password from PRTG's credentials",
         [](DiagnoseWorld& t) {
             // With Credentials=PrtgWindows the sensor takes user and password from the two
             // variables set below. The expected remedy therefore names the device's credentials
             // and those variables, not the profile's User.
             t.harness_.files.Add(kSensorFolder + "trevalunda.ini", "Credentials=PrtgWindows\n");
             t.environment_ = {{"prtg_windowsuser", "monitor"}, {"prtg_windowspassword", "x1"}};
             t.landscape_.systems["PRD"].reachable = false;
             t.landscape_.failureDescription = "error info: Name or password is incorrect";
         },
         "Logon..........: failed after 5 ms: error info: Name or password is incorrect",
         "check the user and password in the device's Credentials for Windows Systems in PRTG, "
         "which PRTG passes as prtg_windowsuser and prtg_windowspassword and the sensor takes as "
         "Credentials=PrtgWindows selects"},
        {"host not reached",
         [](DiagnoseWorld& t) {
             // Unlike the wrong-password case, the system also gives a logonReason. The expected
             // remedy turns to Host, Sysnr and the network.
             t.landscape_.systems["PRD"].reachable = false;
             t.landscape_.systems["PRD"].logonReason = "partner not reached";
             t.landscape_.failureDescription = "error info: partner not reached";
         },
         "Logon..........: failed after 5 ms: error info: partner not reached",
         "check Host and Sysnr in the profile (or ,HOST= and ,NO= of the parameters) and the "
         "network between the probe and the system"},
        {"address from sapnwrfc.ini",
         [](DiagnoseWorld& t) {
             // The address comes from an entry in a sapnwrfc.ini. The report must print that
             // entry's lines under Logon data, and the remedy sends the user to that file instead
             // of the profile's host.
             t.landscape_.systems["PRD"].reachable = false;
             t.landscape_.systems["PRD"].logonReason = "partner not reached";
             t.landscape_.systems["PRD"].configuration =
                 ConfigurationEntry{"C:\\x\\sapnwrfc.ini", {"DEST=PRD", "MSHOST=msprd"}};
         },
         "Logon data.....: PRD, client 100, the address from the entry for PRD in "
         "C:\\x\\sapnwrfc.ini, not the profile's host and system number\n"
         "sapnwrfc.ini...: DEST=PRD\n"
         "sapnwrfc.ini...: MSHOST=msprd\n",
         "check the system's entry in C:\\x\\sapnwrfc.ini (its message server, SAProuter and SNC "
         "lines), from which the library takes the address, and the network between the probe "
         "and the system"},
        {"R/2 with the NetWeaver library",
         [](DiagnoseWorld& t) {
             // modeUnserved marks a system that the library in use cannot serve. The expected
             // remedy asks for the classic library for R/2 systems.
             t.landscape_.systems["PRD"].reachable = false;
             t.landscape_.systems["PRD"].modeUnserved = true;
         },
         "Logon..........: failed after 5 ms:", "name the classic RFC library for R/2 systems"},
        {"not Oracle",
         [](DiagnoseWorld& t) { t.landscape_.systems["PRD"].identity.databaseSystem = "MSSQL"; },
         "Database.......: MSSQL on host hsys (RFC_SYSTEM_INFO in 5 ms): not Oracle, which the "
         "sensor measures alone",
         "the sensor measures systems on Oracle only: point the profile at an Oracle system"},
        {"lock call failure",
         [](DiagnoseWorld& t) {
             // The lock function ends with the exception NOT_FOUND. The case expects Error 1012
             // and a remedy about the authorization to call it remotely.
             t.landscape_.systems["PRD"].locks = {CallEnding::Exception, "NOT_FOUND", 0};
         },
         "Lock waiters...: Error 1012: Exception.: NOT_FOUND (S_DB_EXCLUSIVE_LOCK_WAITERS in 5 "
         "ms): error record: message the library's reason",
         "give the monitoring user the authorization to call S_DB_EXCLUSIVE_LOCK_WAITERS "
         "remotely (authorization object S_RFC)"},
        {"library error",
         [](DiagnoseWorld& t) { t.landscape_.systems["PRD"].libraryErrorAt = "identity"; },
         "Library error..: RfcCall RFC_SYSTEM_INFO failed inside the library",
         "the RFC library failed inside (its report is in the document): install a 64-bit "
         "classic or NetWeaver RFC library that fits the sensor"},
    };
    // A fresh world for each case, so every case starts from the working installation.
    for (const Case& c : cases) {
        DiagnoseWorld test;
        c.arrange(test);
        // Every case fails the scan, so the command refuses each of them.
        EXPECT_EQ(test.Diagnose({"PRD"}), ToolExit::Refused) << c.name;
        const std::string output = test.Output();
        // The leading line break anchors the step line at the start of a report line, so it cannot
        // match inside another line's text.
        EXPECT_NE(output.find("\n" + c.stepLine), std::string::npos) << c.name << "\n" << output;
        // ends_with proves that the remedy is the report's last line, not only somewhere in it.
        EXPECT_TRUE(output.ends_with("What to do.....: " + c.remedy + "\n")) << c.name << "\n"
                                                                             << output;
        // A failing scan's report has no Result line.
        EXPECT_EQ(output.find("Result."), std::string::npos) << c.name;
    }
}

// Where the search does not find the profile, or refuses the place it found it in, the remedy
// names what to do on this machine.
TEST(DiagnoseTest, SearchRemediesFitTheInstallation) {
    // An installation on D: outside the folders that the search looks in, so the search misses it
    // unless a pointer file names it.
    const std::string elsewhere = "D:\\Monitoring\\PRTG Network Monitor\\Custom Sensors\\EXEXML\\";
    // An installation on E:, which the expected remedy says the search misses because it looks in
    // the default folder on the working folder's drive.
    const std::string onDriveE =
        "E:\\Program Files (x86)\\PRTG Network Monitor\\Custom Sensors\\EXEXML\\";
    // Run from the sensor's own folder, the search finds the profile in the working folder by
    // its name alone.
    const std::string kFoundByNameAlone =
        "PRD.P00 in the working folder: found, but refused there: the search found it by its "
        "name alone, in the working folder, and a profile must lie in a folder that the search "
        "names and whose name ends in ExeXml";
    // sensorFolder moves the whole installation. lastSearchLine is the search line that must come
    // directly before the failing Profile line, that is, the last place the search tried.
    struct Case {
        std::string name;
        std::string sensorFolder;
        std::function<void(DiagnoseWorld&)> arrange;
        std::string lastSearchLine;
        std::string remedy;
    } cases[] = {
        {"PRTG outside the default folders", elsewhere, [](DiagnoseWorld&) {},
         "\\Program Files (x86)\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\PRD.P00: not "
         "there",
         "write the line D:\\Monitoring\\PRTG Network Monitor into C:\\PRTG_Path.Txt (PRTG lies "
         "outside the folders that the sensor searches)"},
        {"pointer file naming another folder", elsewhere,
         [](DiagnoseWorld& t) { t.harness_.files.Add("C:\\PRTG_Path.Txt", "E:\\Old\r\n"); },
         "E:\\Old\\PRD.P00: not there",
         "make D:\\Monitoring\\PRTG Network Monitor the last line of C:\\PRTG_Path.Txt that "
         "names a folder"},
        {"neither there nor beside the sensor", elsewhere,
         [](DiagnoseWorld& t) { t.harness_.files.Remove(t.sensorFolder_ + "PRD.P00"); },
         "\\Program Files (x86)\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\PRD.P00: not "
         "there",
         "put PRD.P00 beside the sensor, into " + elsewhere +
             ", and write the line D:\\Monitoring\\PRTG Network Monitor into C:\\PRTG_Path.Txt "
             "(PRTG lies outside the folders that the sensor searches)"},
        {"run in the sensor's own folder", kSensorFolder,
         [](DiagnoseWorld& t) {
             // A copy in the working folder, and the working folder is now the sensor's own. The
             // search finds the copy there by name alone and refuses it, and the remedy tells the
             // user to run from another folder.
             t.harness_.files.Add("PRD.P00", testing::ProfileText());
             t.workingFolder_ = kSensorFolder;
         },
         kFoundByNameAlone,
         "the search found PRD.P00 in the working folder by its name alone and refuses a profile "
         "found so, though this folder's name ends in ExeXml; PRTG starts the sensor by its full "
         "path in a working folder of its own, and the search then finds the profile beside the "
         "sensor: run the diagnosis from any other folder, as PRTG runs the sensor (cd /d "
         "C:\\Windows\\Temp), then " +
             kTool + " diagnose PRD \",HOST=sap prd\""},
        {"a copy in the working folder", kSensorFolder,
         [](DiagnoseWorld& t) { t.harness_.files.Add("PRD.P00", testing::ProfileText()); },
         kFoundByNameAlone,
         "remove PRD.P00 from the working folder: the sensor looks there first and refuses it, "
         "and then finds the one beside it"},
        {"PRTG on another drive than the working folder", onDriveE, [](DiagnoseWorld&) {},
         "\\Program Files (x86)\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\PRD.P00: not "
         "there",
         "write the line E:\\Program Files (x86)\\PRTG Network Monitor into C:\\PRTG_Path.Txt: "
         "without it the search looks in \\Program Files (x86)\\PRTG Network Monitor\\Custom "
         "Sensors\\ExeXml\\ on the drive of the working folder, not on E:, where the sensor and "
         "its profiles lie"},
        {"a folder in the profile's place", kSensorFolder,
         [](DiagnoseWorld& t) {
             // A folder takes the profile file's place. The search reports it as not there, but
             // the remedy explains that the place holds a folder.
             t.harness_.files.Remove(kSensorFolder + "PRD.P00");
             t.harness_.files.AddFolder(kSensorFolder + "PRD.P00");
         },
         "\\Program Files (x86)\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\PRD.P00: not "
         "there",
         "put the profile PRD.P00 in the place of " + kSensorFolder +
             "PRD.P00, which is not a file (a folder of that name): the search looks for the "
             "profile there"},
        {"a profile that the sensor may not read", kSensorFolder,
         [](DiagnoseWorld& t) { t.harness_.files.AddUnreadable(kSensorFolder + "PRD.P00"); },
         "\\Program Files (x86)\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\PRD.P00: not "
         "there",
         "let the account of the PRTG probe service read " + kSensorFolder +
             "PRD.P00: the search finds the profile there but cannot read it"},
    };
    // Each world is built in the case's sensor folder. The parameter ",HOST=sap prd" holds a
    // space, so the run-from-elsewhere remedy shows how the tool quotes it.
    for (const Case& c : cases) {
        DiagnoseWorld test(c.sensorFolder);
        c.arrange(test);
        EXPECT_EQ(test.Diagnose({"PRD", ",HOST=sap prd"}), ToolExit::Refused) << c.name;
        const std::string output = test.Output();
        // The last search line must be followed directly by the Profile line that reports the
        // failure.
        EXPECT_NE(output.find("Profile search.: " + c.lastSearchLine + "\nProfile........: "),
                  std::string::npos)
            << c.name << "\n"
            << output;
        EXPECT_TRUE(output.ends_with("What to do.....: " + c.remedy + "\n")) << c.name << "\n"
                                                                             << output;
    }
}

// The full report of a successful single-system scan. The search tries the pointer file, the
// working folder and the default folder before the sensor's folder, and ",HOST=sapalt" replaces
// the profile's host in the Logon data line.
TEST(DiagnoseTest, ReportsEveryStepOfASuccessfulScan) {
    DiagnoseWorld world;
    EXPECT_EQ(world.Diagnose({"PRD", ",HOST=sapalt"}), ToolExit::Success);
    const std::string folder = kSensorFolder;
    // The default folder appears without a drive letter, as in every search line of these tests,
    // and the sensor's document appears verbatim between the Document and Result lines.
    EXPECT_EQ(world.Output(),
              "Sensor.........: " + folder + "trevalunda.exe\n" + "Settings.......: no " + folder +
                  "trevalunda.ini, so the defaults apply\n"
                  "Profile search.: C:\\PRTG_Path.Txt: not there, so the working folder is next\n"
                  "Profile search.: PRD.P00 in the working folder: not there\n"
                  "Profile search.: \\Programme\\PRTG Network Monitor\\Custom "
                  "Sensors\\ExeXml\\PRD.P00: not there\n"
                  "Profile search.: " +
                  folder + "PRD.P00: found\n" + "Profile........: " + folder + "PRD.P00\n" +
                  testing::ReportedFieldLines() +
                  "Logon data.....: PRD, client 100, host sapalt, system number 00\n"
                  "Library........: librfc32.dll, the classic RFC library, loaded in 5 ms\n"
                  "Logon..........: done in 5 ms\n"
                  "Database.......: ORACLE on host hsys (RFC_SYSTEM_INFO in 5 ms)\n"
                  "Lock waiters...: 5 (S_DB_EXCLUSIVE_LOCK_WAITERS in 5 ms)\n"
                  "Files..........: the sensor changed none\n"
                  "Exit code......: 0\n"
                  "Document.......: what the sensor prints follows\n"
                  "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=5 </Text>\n"
                  "\n<Result><Channel>No_of_Locks</Channel>\n<Value>5</Value></Result>\n"
                  "\n</Prtg>\n"
                  "Result.........: the scan succeeds\n");
}

// The progress lines that a switch adds are for a person: PRTG cannot read the document.
TEST(DiagnoseTest, ScanWithProgressLinesIsNoScanThatPrtgReads) {
    // arguments are the command's; parameters is how the remedy must print them with the switches
    // dropped. In the second case "% ,HOST=sap%prd" loses both % signs and becomes ,HOST=sapprd,
    // and the third keeps its space, so it is printed in quotes.
    struct Case {
        std::vector<std::string> arguments;
        std::string parameters;
    } cases[] = {
        {{"PRD", "#"}, "PRD"},
        {{"PRD", ",SYSLOG $", "% ,HOST=sap%prd"}, "PRD ,SYSLOG ,HOST=sapprd"},
        {{"PRD", "# ,HOST=sap prd"}, "PRD \",HOST=sap prd\""},
    };
    // The sensor exits 0 in each case, yet the command refuses, because the document it printed
    // carries progress lines that the expected report says cannot be read.
    for (const Case& c : cases) {
        DiagnoseWorld world;
        EXPECT_EQ(world.Diagnose(c.arguments), ToolExit::Refused) << c.parameters;
        const std::string output = world.Output();
        EXPECT_NE(output.find("\nExit code......: 0\n"), std::string::npos) << output;
        EXPECT_TRUE(output.ends_with(
            "Progress lines.: the parameters ask for them, for a person at a console; PRTG "
            "cannot read the document with them\n"
            "What to do.....: give PRTG the parameters without #, @, $ and %: " +
            c.parameters + "\n"))
            << output;
    }
}

// Four listed entries: PRD is measured, XXX.P00 has no profile, QAS fails its logon, and PRD comes
// again. The expected report traces each in listing order and ends with the missing profile's
// remedy, followed by the logon remedy.
TEST(DiagnoseTest, DiagnosesEverySystemOfAListing) {
    DiagnoseWorld world;
    // The listing lies in the sensor folder. The arguments GLOBAL LOCKS select its LOCKS sensor,
    // as the expected Listing line shows.
    world.harness_.files.Add(kSensorFolder + "SAP Vantorix.Gbl", kGlobalListing);
    world.harness_.files.Add(kSensorFolder + "QAS.P00",
                             testing::ProfileText({.destination = "QAS", .hostname = "sapqas"}));
    // QAS exists but cannot be reached, so its logon fails with the host-and-network reason.
    world.landscape_.systems["QAS"] = FakeSystem{};
    world.landscape_.systems["QAS"].reachable = false;
    world.landscape_.systems["QAS"].logonReason = "partner not reached";
    world.landscape_.failureDescription = "error info: partner not reached";
    // The sensor exits 0, but a listed system failed and one had no profile, so the command
    // refuses.
    EXPECT_EQ(world.Diagnose({"GLOBAL", "LOCKS"}), ToolExit::Refused);
    const std::string folder = kSensorFolder;
    // The classic library serves one system at a time. The second PRD is read as for system 1 and
    // gets the channel "PRD (2)", and the document counts NoSystems=4, Processed=2, Failed=1.
    EXPECT_EQ(
        world.Output(),
        "Sensor.........: " + folder + "trevalunda.exe\n" + "Settings.......: no " + folder +
            "trevalunda.ini, so the defaults apply\n"
            "Profile search.: C:\\PRTG_Path.Txt: not there, so the working folder is next\n"
            "Profile search.: SAP Vantorix.Gbl in the working folder: not there\n"
            "Profile search.: \\Programme\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\SAP "
            "Vantorix.Gbl: not there\n"
            "Profile search.: " +
            folder + "SAP Vantorix.Gbl: found\n" + "Listing........: " + folder +
            "SAP Vantorix.Gbl\n"
            "Listing........: the global listing for the sensor LOCKS: 4 systems, item "
            "No_of_Locks\n"
            "Parameters.....: \" Item=No_of_Locks\" from the listing's parameter line replaces "
            "the command line's\n"
            "Channels.......: a run writes up to 4 channels, one for each listed system\n"
            "Listed profile.: " +
            folder +
            "XXX.P00: not there; the run counts it in NoSystems only and reports no failure\n"
            "Library........: librfc32.dll, the classic RFC library, loaded in 5 ms\n"
            "Served.........: one after another (the classic RFC library serves one system at a "
            "time)\n"
            "System.........: 1 of 4, PRD.P00\n"
            "Profile........: " +
            folder + "PRD.P00\n" + testing::ReportedFieldLines() +
            "Logon data.....: PRD, client 100, host sapprd, system number 00\n"
            "Logon..........: done in 5 ms\n"
            "Database.......: ORACLE on host hsys (RFC_SYSTEM_INFO in 5 ms)\n"
            "Lock waiters...: 5 (S_DB_EXCLUSIVE_LOCK_WAITERS in 5 ms)\n"
            "System.........: 2 of 4, XXX.P00\n"
            "Profile........: " +
            folder +
            "XXX.P00: not there; the run counts it in NoSystems only\n"
            "System.........: 3 of 4, QAS.P00\n"
            "Profile........: " +
            folder + "QAS.P00\n" + testing::ReportedFieldLines("QAS", "sapqas") +
            "Logon data.....: QAS, client 100, host sapqas, system number 00\n"
            "Logon..........: failed after 5 ms: error info: partner not reached\n"
            "System.........: 4 of 4, PRD.P00\n"
            "Channel........: renamed to \"PRD (2)\", since system 1 \"PRD.P00\" has the channel "
            "\"PRD\" and PRTG keeps one channel per name\n"
            "Profile........: " +
            folder +
            "PRD.P00, read as for system 1\n"
            "Logon data.....: PRD, client 100, host sapprd, system number 00\n"
            "Logon..........: done in 5 ms\n"
            "Database.......: ORACLE on host hsys (RFC_SYSTEM_INFO in 5 ms)\n"
            "Lock waiters...: 5 (S_DB_EXCLUSIVE_LOCK_WAITERS in 5 ms)\n"
            "Files..........: the sensor changed none\n"
            "Exit code......: 0\n"
            "Document.......: what the sensor prints follows\n"
            "\n<Prtg>\n\n\n<Result><Channel>PRD</Channel>\n<Value>5</Value></Result>\n"
            "\n<Result><Channel>PRD (2)</Channel>\n<Value>5</Value></Result>\n"
            "\n<Text>(***) No_of_Locks: NoSystems=4, Processed=2, Failed=1 </Text>\n\n</Prtg>\n\n"
            "Systems........: PRD.P00: measured\n"
            "Systems........: XXX.P00: not served: its profile is not there\n"
            "Systems........: QAS.P00: failed in the step logon\n"
            "Systems........: PRD.P00: measured\n"
            "What to do.....: XXX.P00: put the profile into " +
            folder + ", or take it out of " + folder +
            "SAP Vantorix.Gbl\n"
            "Also to do.....: QAS.P00: check Host and Sysnr in the profile (or ,HOST= and ,NO= of "
            "the parameters) and the network between the probe and the system\n");
}

// With a library that serves threads, the systems are diagnosed side by side, as the sensor
// serves them.
TEST(DiagnoseTest, ListingServedSideBySide) {
    // sideBySide lets the fake library serve threads. The run then serves the systems at once with
    // the limits Parallel=8 and SystemTimeout=20 that apply without a settings file.
    DiagnoseWorld world;
    world.landscape_.sideBySide = true;
    world.harness_.files.Add(kSensorFolder + "SAP Vantorix.Gbl", kGlobalListing);
    // Here XXX.P00 exists, with QAS as its destination, so all four entries are measured and the
    // scan succeeds.
    world.harness_.files.Add(kSensorFolder + "XXX.P00",
                             testing::ProfileText({.destination = "QAS", .hostname = "sapqas"}));
    world.harness_.files.Add(kSensorFolder + "QAS.P00",
                             testing::ProfileText({.destination = "QAS", .hostname = "sapqas"}));
    world.landscape_.systems["QAS"] = FakeSystem{};
    // answersAfter ties PRD's answer to QAS's. The expected Systems lines still follow the
    // listing's order, whatever order the answers come in.
    world.landscape_.systems["PRD"].answersAfter = "QAS";
    EXPECT_EQ(world.Diagnose({"GLOBAL", "LOCKS"}), ToolExit::Success);
    // Waits until the clients of the side-by-side run are gone before the world and its landscape
    // are destroyed at the end of the test.
    testing::AwaitClientsGone(world.landscape_);
    const std::string output = world.Output();
    EXPECT_NE(output.find("Served.........: side by side, up to 8 at once, each given up after "
                          "20 s (Parallel=8, SystemTimeout=20)\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Systems........: PRD.P00: measured\n"
                          "Systems........: XXX.P00: measured\n"
                          "Systems........: QAS.P00: measured\n"
                          "Systems........: PRD.P00: measured\n"
                          "Result.........: the scan succeeds\n"),
              std::string::npos)
        << output;
}

// OTHERS CH=1 names no sensor of the listing. The sensor exits 2 with Error 1030 and its error
// document, and the remedy points at the tool's listing command to name the line and the cause.
TEST(DiagnoseTest, ListingThatTheSensorRefuses) {
    DiagnoseWorld world;
    world.harness_.files.Add(kSensorFolder + "SAP Vantorix.Gbl", kGlobalListing);
    EXPECT_EQ(world.Diagnose({"GLOBAL", "OTHERS CH=1"}), ToolExit::Refused);
    EXPECT_TRUE(world.Output().ends_with(
        "Listing........: Error 1030: Global Sensor OTHERS CH=1 not found...\n"
        "Files..........: the sensor changed none\n"
        "Exit code......: 2\n"
        "Document.......: what the sensor prints follows\n"
        "<Prtg>\n<Error>1</Error>\n<Text>Error 1030: Global Sensor OTHERS CH=1 not "
        "found...</Text>\n"
        "</Prtg>\n"
        "What to do.....: mend the listing: " +
        kTool + " listing \"" + kSensorFolder +
        "SAP Vantorix.Gbl\" \"OTHERS CH=1\" names the line and the cause\n"))
        << world.Output();
}

// The remedy at the end is the one of the failure that decides PRTG's document: here the
// system that is not on Oracle ends the run with Error 1018, though a system before it failed
// first; each other failing system follows with its own remedy.
TEST(DiagnoseTest, RemedyOfTheFailureThatDecidesTheDocumentComesFirst) {
    DiagnoseWorld world;
    // QAS, MSQ and PRD in that order: QAS's logon fails and is counted, MSQ's MSSQL database ends
    // the run, and PRD never gets a turn.
    world.harness_.files.Add(kSensorFolder + "SAP Vantorix.Gbl",
                             "# GSNG: LOCKS     : QAS.P00#MSQ.P00#PRD.P00#\r\n"
                             "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\"\r\n");
    world.harness_.files.Add(kSensorFolder + "QAS.P00",
                             testing::ProfileText({.destination = "QAS", .hostname = "sapqas"}));
    world.harness_.files.Add(kSensorFolder + "MSQ.P00",
                             testing::ProfileText({.destination = "MSQ", .hostname = "sapmsq"}));
    world.landscape_.systems["QAS"] = FakeSystem{};
    world.landscape_.systems["QAS"].reachable = false;
    world.landscape_.systems["QAS"].logonReason = "partner not reached";
    world.landscape_.systems["MSQ"] = FakeSystem{};
    world.landscape_.systems["MSQ"].identity.databaseSystem = "MSSQL";
    EXPECT_EQ(world.Diagnose({"GLOBAL", "LOCKS"}), ToolExit::Refused);
    const std::string output = world.Output();
    EXPECT_TRUE(output.ends_with(
        "Systems........: QAS.P00: failed in the step logon\n"
        "Systems........: MSQ.P00: ended the run with Error 1018: DataBase mismatch !: its "
        "database is MSSQL, not Oracle\n"
        "Systems........: PRD.P00: not served: the run ended before its turn\n"
        "What to do.....: MSQ.P00: take it out of the listing: its system runs on MSSQL, and the "
        "sensor measures systems on Oracle only; until then OtherDatabase=Skip in \"" +
        kSensorFolder +
        "trevalunda.ini\" lets the run count it as failed and serve the other systems\n"
        "Also to do.....: QAS.P00: check Host and Sysnr in the profile (or ,HOST= and ,NO= of the "
        "parameters) and the network between the probe and the system\n"))
        << output;
}

// A systems line longer than the sensor reads loses the systems beyond: diagnose warns as
// listing does, and the entry that the cut leaves gets the cut as its remedy, not a profile
// to put where it already lies.
TEST(DiagnoseTest, SystemsLineLongerThanTheSensorReads) {
    // Eighteen entries of ten characters make the first systems line longer than the sensor reads.
    // The expected report warns of the cut and names the entry S1017.P00PRD.P00, which is what the
    // cut leaves, as not served.
    DiagnoseWorld world;
    std::string systems;
    // Profiles S1000.P00 to S1017.P00 all exist, so the only unserved entry is the one the cut
    // leaves, and its remedy must be the cut, not a profile to put in place.
    for (int i = 0; i < 18; ++i) {
        const std::string name = "S" + std::to_string(1000 + i);
        systems += name + ".P00#";  // 10 characters each
        world.harness_.files.Add(kSensorFolder + name + ".P00",
                                 testing::ProfileText({.destination = "PRD"}));
    }
    // A second systems line carries PRD.P00, which the expected leftover entry ends with.
    world.harness_.files.Add(
        kSensorFolder + "Vantorix.Prf",
        "# Gsng: xxxxxxxxxxxx" + systems + "\r\n# Gsng: xxxxxxxxxxxxPRD.P00#\r\n");
    // The arguments X ITEM=No_of_Locks make the run read this listing. The command refuses because
    // an entry went unserved.
    EXPECT_EQ(world.Diagnose({"X", "ITEM=No_of_Locks"}), ToolExit::Refused);
    const std::string output = world.Output();
    EXPECT_NE(output.find("\nListing........: line 1: this line is longer than the sensor reads "
                          "(198 characters before its line end): the systems after column 198 "
                          "are not served; put them on a systems line of their own\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Systems........: S1017.P00PRD.P00: not served: its profile is not "
                          "there\n"),
              std::string::npos)
        << output;
    EXPECT_TRUE(output.ends_with(
        "What to do.....: put the systems after column 198 of line 1 of " + kSensorFolder +
        "Vantorix.Prf on a systems line of their own: the sensor reads a line only so far and "
        "serves none of the systems beyond, without a failure\n"
        "Also to do.....: S1017.P00PRD.P00: its entry is what is left of a system where line 1 "
        "of the listing is cut, since the sensor reads a line only so far: put the systems after "
        "column 198 of that line on a systems line of their own\n"))
        << output;
}

// Both default libraries beside the sensor: the report says which one the sensor takes and
// how to take the other; an old 32-bit classic library beside a usable NetWeaver library is
// removed, not replaced.
TEST(DiagnoseTest, BothLibrariesBesideTheSensor) {
    // The default library names in the order the sensor looks for them. The expected text calls
    // names[0] the classic library, which it takes first, and names[1] the NetWeaver library.
    const std::vector<std::string> names = DefaultRfcLibraryNames();
    // Real library bytes read from the file named by TREVALUNDA_PROBE_LIBRARY beside the test
    // executable. The diagnosis inspects the files beside the sensor, and the assertion stops the
    // test if that file was not found.
    const std::string library = testing::FileBytes(
        std::filesystem::path(platform::ExecutablePath()).parent_path() / TREVALUNDA_PROBE_LIBRARY);
    ASSERT_FALSE(library.empty());
    // The line that the report must print after the Library line when both names lie beside the
    // sensor, whether the load succeeded or failed.
    const std::string choice = "Library........: " + names[0] + " and " + names[1] +
                               " both lie beside the sensor; without RfcLibrary= the sensor "
                               "takes " +
                               names[0] +
                               ", the classic RFC library, which it looks for first: it serves "
                               "the systems of a listing one after another and gives none up "
                               "(Parallel and SystemTimeout have no effect). For SAP's NetWeaver "
                               "RFC library set RfcLibrary=" +
                               names[1] + " in \"" + kSensorFolder +
                               "trevalunda.ini\", or remove " + names[0] + "\n";
    {
        DiagnoseWorld world;
        // Both files hold the same 64-bit bytes, so the load succeeds and the choice line sits
        // between the Library and Logon lines.
        world.harness_.files.Add(kSensorFolder + names[0], library);
        world.harness_.files.Add(kSensorFolder + names[1], library);
        EXPECT_EQ(world.Diagnose({"PRD"}), ToolExit::Success);
        EXPECT_NE(world.Output().find(
                      "\nLibrary........: librfc32.dll, the classic RFC library, loaded in 5 ms\n" +
                      choice + "Logon..........: done"),
                  std::string::npos)
            << world.Output();
    }
    DiagnoseWorld world;
    // The first library is now a 32-bit copy and the load fails as such. The choice line follows
    // the failure, and the remedy removes that copy or names the other library instead of
    // installing a 64-bit one.
    world.harness_.files.Add(kSensorFolder + names[0], testing::ThirtyTwoBitCopy(library));
    world.harness_.files.Add(kSensorFolder + names[1], library);
    // Captures names by reference. The lambda runs only inside Diagnose, while names is still
    // alive.
    world.openLibrary_ = [&] {
        return Result<std::unique_ptr<RfcClient>>(Fatal::Numbered(
            1050, "RFC library " + names[0] + " cannot be loaded (a 32-bit library)...",
            static_cast<int>(platform::LibraryFault::ThirtyTwoBit)));
    };
    EXPECT_EQ(world.Diagnose({"PRD"}), ToolExit::Refused);
    const std::string output = world.Output();
    EXPECT_NE(output.find("cannot be loaded (a 32-bit library)...\n" + choice + "Files"),
              std::string::npos)
        << output;
    EXPECT_TRUE(output.ends_with(
        "What to do.....: remove the 32-bit " + names[0] +
        " from beside the sensor, or set RfcLibrary=" + names[1] + " in \"" + kSensorFolder +
        "trevalunda.ini\": without RfcLibrary= the sensor takes " + names[0] +
        " first, and the 64-bit " + names[1] + " beside it is the library to load\n"))
        << output;
}

// Settings that the sensor takes but that give no listed system up before the deadline are
// warned of after the settings line of a listing's diagnosis; the scan itself succeeds.
TEST(DiagnoseTest, WarnsOfASystemTimeoutNotBelowTimeout) {
    DiagnoseWorld world;
    // SystemTimeout equal to Timeout is what the expected warning objects to. For Timeout=30 it
    // proposes SystemTimeout=12.
    world.harness_.files.Add(kSensorFolder + "trevalunda.ini", "Timeout=30\nSystemTimeout=30\n");
    world.harness_.files.Add(kSensorFolder + "Vantorix.Prf", "# Gsng: xxxxxxxxxxxxPRD.P00#\r\n");
    EXPECT_EQ(world.Diagnose({"PRD"}), ToolExit::Success);
    EXPECT_EQ(world.Output().find("warning"), std::string::npos) << "a single system has no limit";
    // The same world then diagnoses a listing with the same settings, and the warning must appear
    // between the settings line and the profile search.
    EXPECT_EQ(world.Diagnose({"X", "ITEM=No_of_Locks"}), ToolExit::Success);
    EXPECT_NE(world.Output().find(
                  "Settings.......: " + kSensorFolder +
                  "trevalunda.ini\n"
                  "Settings.......: warning: SystemTimeout=30 is not below Timeout=30, so the "
                  "deadline comes first: with SAP's NetWeaver RFC library one listed system that "
                  "does not answer holds a multi-system run until the deadline, Timeout=30 s, and "
                  "the run then ends with Error 1060 after the channels measured so far (PRTG "
                  "shows the sensor down) instead of counting that system as failed and serving "
                  "the others; set SystemTimeout=12, below Timeout=30\n"
                  "Profile search"),
              std::string::npos)
        << world.Output();
}

// After a failed logon, the diagnosis asks the library to describe the failure and makes no
// further call, so exactly two calls are recorded.
TEST(DiagnoseTest, AsksTheLibraryAboutAFailedLogonBeforeTheRunGoesOn) {
    DiagnoseWorld world;
    world.landscape_.systems["PRD"].reachable = false;
    EXPECT_EQ(world.Diagnose({"PRD"}), ToolExit::Refused);
    EXPECT_EQ(world.landscape_.calls,
              (std::vector<std::string>{"LogOn PRD sapprd", "DescribeLastFailure"}));
}

// Credentials=PrtgLinux with no variables in environment_ makes the field check fail with Error
// 1008. The remedy tells the user how to get the variables passed.
TEST(DiagnoseTest, ShowsCredentialsFromPrtgAsTheirVariables) {
    DiagnoseWorld world;
    world.harness_.files.Add(kSensorFolder + "trevalunda.ini", "Credentials=PrtgLinux\n");
    EXPECT_EQ(world.Diagnose({"PRD"}), ToolExit::Refused);
    const std::string output = world.Output();
    EXPECT_NE(output.find("Profile fields.: Error 1008"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with(
        "What to do.....: switch on \"Set placeholders as environment values\" in the sensor's "
        "settings in PRTG and give the device its Linux credentials\n"))
        << output;
}

// The sensor's name replaces the tool's file name while the folder and extension stay. A path
// without a folder or an extension works too.
TEST(SensorBesideToolTest, KeepsTheFolderAndTheExtension) {
    EXPECT_EQ(SensorBesideTool("C:\\x\\trevalunda-profile.exe"), "C:\\x\\trevalunda.exe");
    EXPECT_EQ(SensorBesideTool("/opt/prtg/trevalunda-profile"), "/opt/prtg/trevalunda");
    EXPECT_EQ(SensorBesideTool("trevalunda-profile"), "trevalunda");
}

// Builds a waiter whose fields follow from number, so that WaiterLine can print the same values:
// holder session 200+n with process 4000+n, waiter session 300+n with process 5000+n, held 60 s,
// lock level 6.
LockWaiter Waiter(int number, std::uint32_t waited) {
    LockWaiter line;
    line.object = "OBJ" + std::to_string(number);
    line.holder = {200 + number, "h", 4000 + number};
    line.waiter = {300 + number, "w", 5000 + number};
    line.heldSeconds = 60;
    line.waitedSeconds = waited;
    line.lockLevel = 6;
    line.addInfo = "info " + std::to_string(number);
    return line;
}

// The report line expected for Waiter(number, waited). For example, 2 and 90 give session 302 on w
// (process 5002) waiting 90 s for session 202 on h (process 4002).
std::string WaiterLine(int number, std::uint32_t waited) {
    const std::string n = std::to_string(number);
    return "Waiter.........: OBJ" + n + ": session " + std::to_string(300 + number) +
           " on w (process " + std::to_string(5000 + number) + ") has waited " +
           std::to_string(waited) + " s for session " + std::to_string(200 + number) +
           " on h (process " + std::to_string(4000 + number) +
           "), which has held the lock 60 s; lock level 6; info " + n + "\n";
}

// The hint that follows the waiter lines in both tests that list them.
const std::string kDetailHint =
    "Waiters........: ,DETAIL in the parameters brings the longest wait, the oldest lock and the "
    "blockers to PRTG as channels, and so do the items Longest_Wait, Oldest_Lock and Blockers of "
    "a listing\n";

// Whenever the lock step answers, the report shows how many waited and the ten that waited
// longest, longest first and of equal waits the earlier line; the run itself, which did not ask
// for the lines, gets the count alone and prints its usual document.
TEST(DiagnoseTest, ShowsTheTenLongestWaiters) {
    DiagnoseWorld world;
    std::vector<LockWaiter>& lines = world.landscape_.systems["PRD"].lines;
    const std::uint32_t waits[] = {5, 90, 7, 90, 1, 2, 3, 4, 8, 9, 10, 6, 0};
    for (int i = 0; i < 13; ++i) {
        lines.push_back(Waiter(i + 1, waits[i]));
    }
    // The count comes from locks.count, which is set apart from the lines; here both give 13.
    world.landscape_.systems["PRD"].locks.count = 13;
    EXPECT_EQ(world.Diagnose({"PRD"}), ToolExit::Success);
    const std::string output = world.Output();
    const std::string expected =
        "Lock waiters...: 13 (S_DB_EXCLUSIVE_LOCK_WAITERS in 5 ms)\n" + WaiterLine(2, 90) +
        WaiterLine(4, 90) + WaiterLine(11, 10) + WaiterLine(10, 9) + WaiterLine(9, 8) +
        WaiterLine(3, 7) + WaiterLine(12, 6) + WaiterLine(1, 5) + WaiterLine(8, 4) +
        WaiterLine(7, 3) + "Waiters........: ... and 3 more\n" + kDetailHint + "Files..........: ";
    EXPECT_NE(output.find(expected), std::string::npos) << output;
    // The sensor's document shows the count alone, as a run without ,DETAIL does.
    EXPECT_NE(output.find("<Text>(PRD) Oracle-Locks: No_of_Locks=13 </Text>"), std::string::npos)
        << output;
    // The third recorded call is the lock count, made with lines because the diagnosis asked for
    // them.
    EXPECT_EQ(world.landscape_.calls[2], "CountLockWaiters with lines")
        << "the diagnosis asked for the lines";
}

// What keeps the lines from the report: no waiters, a library without the row functions, a
// row that cannot be read. None of them changes the run's document.
TEST(DiagnoseTest, WaitersThatCannotBeShown) {
    struct Case {
        const char* name;
        std::function<void(DiagnoseWorld&)> arrange;
        std::string after;  // what follows the line of the lock waiters
    } cases[] = {
        {"no waiters", [](DiagnoseWorld& t) { t.landscape_.systems["PRD"].locks.count = 0; },
         "Files..........: "},
        {"the library lacks a row function",
         [](DiagnoseWorld& t) {
             // The library lacks RfcGetInt2, so the lines are not read and the report names the
             // missing function.
             t.landscape_.systems["PRD"].lines = {Waiter(1, 1)};
             t.landscape_.missingForLines = "RfcGetInt2";
         },
         "Waiters........: not read: the library lacks RfcGetInt2\nFiles..........: "},
        {"a row that cannot be read",
         [](DiagnoseWorld& t) {
             // Reading a row fails, and the report quotes the library's failure description.
             t.landscape_.systems["PRD"].lines = {Waiter(1, 1)};
             t.landscape_.systems["PRD"].lineReadFails = true;
             t.landscape_.failureDescription = "error info: row gone";
         },
         "Waiters........: the library could not hand them over: error info: row gone\n"
         "Files..........: "},
    };
    for (const Case& c : cases) {
        DiagnoseWorld world;
        c.arrange(world);
        EXPECT_EQ(world.Diagnose({"PRD"}), ToolExit::Success) << c.name;
        const std::string output = world.Output();
        // Compares the text right after the lock waiters line, whatever count that line shows.
        const std::size_t locks = output.find("Lock waiters...: ");
        ASSERT_NE(locks, std::string::npos) << c.name;
        // The + 1 moves past the line break to the start of the next line.
        const std::size_t after = output.find('\n', locks) + 1;
        EXPECT_EQ(output.substr(after, c.after.size()), c.after) << c.name << "\n" << output;
        // None of these cases keeps the scan from succeeding.
        EXPECT_NE(output.find("\nResult.........: the scan succeeds\n"), std::string::npos)
            << c.name;
    }
}

// A run that asks for the lines gets them through the diagnosis unchanged; with a library that
// cannot read them the run ends before its logon, and the report says why.
TEST(DiagnoseTest, DetailOfTheRunItself) {
    DiagnoseWorld world;
    world.landscape_.systems["PRD"].lines = {Waiter(1, 30), Waiter(2, 40)};
    world.landscape_.systems["PRD"].locks.count = 2;
    EXPECT_EQ(world.Diagnose({"PRD", ",DETAIL"}), ToolExit::Success);
    EXPECT_NE(world.Output().find(WaiterLine(2, 40) + WaiterLine(1, 30) + kDetailHint),
              std::string::npos)
        << world.Output();
    EXPECT_NE(world.Output().find("No_of_Locks=2 Longest_Wait=40 s (OBJ2, held by session 202 "
                                  "on h for 60 s) Blockers=2 "),
              std::string::npos)
        << world.Output();

    // RfcMoveTo is missing while ,DETAIL is asked for, so the run fails with Error 1057 right
    // after loading the library.
    DiagnoseWorld refused;
    refused.landscape_.missingForLines = "RfcMoveTo";
    EXPECT_EQ(refused.Diagnose({"PRD", ",DETAIL"}), ToolExit::Refused);
    const std::string message =
        "Error 1057: Function RfcMoveTo missing in RFC library librfc32.dll, needed for ,DETAIL "
        "and the items Longest_Wait, Oldest_Lock and Blockers...";
    EXPECT_NE(refused.Output().find("Library........: librfc32.dll, the classic RFC library, "
                                    "loaded in 5 ms\nLibrary........: " +
                                    message + "\nFiles..........: "),
              std::string::npos)
        << refused.Output();
    EXPECT_TRUE(refused.Output().ends_with(
        "What to do.....: install a NetWeaver RFC library that reads a table's rows (RfcMoveTo, "
        "RfcGetCurrentRow, RfcGetInt and RfcGetInt2, as SAP's NetWeaver RFC SDK has them), or "
        "leave ,DETAIL out of the parameters and Longest_Wait, Oldest_Lock and Blockers out of "
        "the items\n"))
        << refused.Output();
    // The run ended before its logon, so the fake recorded no call at all.
    EXPECT_TRUE(refused.landscape_.calls.empty());
}

}  // namespace
}  // namespace trevalunda::tool
