// The profile tool's diagnose command as an administrator runs it on the probe, beside the
// installed sensor, in the sensor's working folder: each step's failure with the exact report
// and exit code, for both kinds of RFC library where their reasons differ. The durations of the
// steps are read as "n ms". Where a remedy says what to do, the test does it and diagnoses again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "e2e/rfc_installation.h"
#include "support/command_words.h"
#include "support/library_bytes.h"
#include "support/windows_text.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

// The file-name suffix of the sensor and the tool as the build defines it; Diagnose checks that
// sensor paths end with "trevalunda" plus this suffix.
const std::string kSuffix = TREVALUNDA_EXECUTABLE_SUFFIX;
// The document of a successful single-system run of PRD with 5 lock waiters, the count that
// MeasuredLines expects by default.
const std::string kPrdResult =
    "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=5 </Text>\n\n<Result><Channel>"
    "No_of_Locks</Channel>\n<Value>5</Value></Result>\n\n</Prtg>\n";
// The custom-sensor folder as the reports write it: without a drive, and with a trailing backslash
// so that file names append directly.
const std::string kSensorFolder = "\\Program Files\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\";
// Three listed systems. DiagnoseListingTest writes no profile for MISSING.P00, so the listing
// mixes a measured system, one whose profile is not there and one that fails its logon.
const std::string kListing =
    "# GSNG: LOCKS     : PRD.P00#MISSING.P00#QAS.P00#\r\n"
    "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias\r\n";

// The sensor's path as the tool names it: the first line of its report.
std::string SensorPathIn(const std::string& output) {
    // Every report label is 17 characters long, this one among them. A report that does not start
    // with it gives "", so expectations built from the path fail visibly instead of throwing.
    // Otherwise the path runs to the first "\r" or "\n": "Sensor.........: D:\S\x.exe\r\n..."
    // gives "D:\S\x.exe". With no line end at all, npos makes substr take the rest.
    const std::string label = "Sensor.........: ";
    if (!output.starts_with(label)) {
        return "";
    }
    return output.substr(label.size(), output.find_first_of("\r\n") - label.size());
}

std::string FolderOf(const std::string& sensor) {
    // Keeps the trailing separator, either "\" or "/": "D:\S\x.exe" gives "D:\S\". A path with no
    // separator gives "", since npos + 1 wraps to 0.
    return sensor.substr(0, sensor.find_last_of("\\/") + 1);
}

std::string SettingsPathOf(const std::string& sensor) {
    // The settings file that the reports name lies beside the sensor, so its path follows from the
    // sensor's folder.
    return FolderOf(sensor) + "trevalunda.ini";
}

// The profile tool beside the sensor, as the remedies name it: in double quotes.
std::string QuotedTool(const std::string& sensor) {
    // The quotes keep a folder with blanks, such as one under Program Files, as one word when a
    // remedy's command is split again.
    return "\"" + FolderOf(sensor) + "trevalunda-profile" + kSuffix + "\"";
}

// The report's lines up to the profile, when the profile lies in the custom-sensor folder.
std::string SearchLines(const std::string& sensor, const std::string& name = "PRD.P00") {
    return "Sensor.........: " + sensor + "\n" + "Settings.......: " + SettingsPathOf(sensor) +
           "\n"
           "Profile search.: C:\\PRTG_Path.Txt: not there, so the working folder is next\n"
           "Profile search.: " +
           name +
           " in the working folder: not there\n"
           "Profile search.: \\Programme\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\" +
           name + ": not there\n" + "Profile search.: " + kSensorFolder + name + ": found\n";
}

// The report's lines up to the logon data, for the test profile.
std::string ProfileLines(const std::string& sensor) {
    // ReportedFieldLines supplies the profile's fields between the profile's path and the logon
    // data; the logon data are those of the PRD profile that the tests write.
    return SearchLines(sensor) + "Profile........: " + kSensorFolder + "PRD.P00\n" +
           ReportedFieldLines() +
           "Logon data.....: PRD, client 100, host sapprd, system number 00\n";
}

std::string LibraryLine(RfcKind kind) {
    // The duration reads "n ms" because Comparable removes the real one; the library's description
    // follows from the kind alone.
    return "Library........: " + StandInFile(kind) +
           (kind == RfcKind::Classic ? ", the classic RFC library"
                                     : ", SAP's NetWeaver RFC library") +
           ", loaded in n ms\n";
}

// The report's lines of the lock waiters that rfcsim generates for a system, longest wait first.
std::string WaiterLines(const std::string& host, int locks) {
    // The objects cycle every three waiters through (n - 1) % 3, so a list of more than three
    // waiters repeats them in the same order.
    constexpr const char* kObjects[] = {"SAPSR3.VBHDR", "SAPSR3.NRIV", "SAPSR3.DDLOG"};
    std::string lines;
    // n counts down from locks to 1, so the longest wait, 30 * n s, comes first. With locks = 2, n
    // = 2 gives SAPSR3.NRIV, session 302, process 5002, waited 60 s for session 202, process 4002,
    // held 120 s; then n = 1 gives SAPSR3.VBHDR with 301, 5001, 30 s, 201, 4001, 60 s.
    for (int n = locks; n >= 1; --n) {
        const auto number = [](int value) { return std::to_string(value); };
        lines += std::string("Waiter.........: ") + kObjects[(n - 1) % 3] + ": session " +
                 number(300 + n) + " on " + host + " (process " + number(5000 + n) +
                 ") has waited " + number(30 * n) + " s for session " + number(200 + n) + " on " +
                 host + " (process " + number(4000 + n) + "), which has held the lock " +
                 number(60 * n) + " s; lock level 6; simulated lock waiter " + number(n) + "\n";
    }
    // The hint on ,DETAIL follows only a list with at least one waiter; locks = 0 gives an empty
    // string.
    if (locks > 0) {
        lines +=
            "Waiters........: ,DETAIL in the parameters brings the longest wait, the oldest lock "
            "and the blockers to PRTG as channels, and so do the items Longest_Wait, Oldest_Lock "
            "and Blockers of a listing\n";
    }
    return lines;
}

// The lines of a measured system's steps.
std::string MeasuredLines(const std::string& host = "hPRD", int locks = 5) {
    // The defaults, host hPRD and 5 waiters, are what the tests expect from a PRD section given no
    // count. The steps come in the order logon, RFC_SYSTEM_INFO, lock waiters, then the waiters
    // themselves.
    return "Logon..........: done in n ms\n"
           "Database.......: ORACLE on host " +
           host +
           " (RFC_SYSTEM_INFO in n ms)\n"
           "Lock waiters...: " +
           std::to_string(locks) + " (S_DB_EXCLUSIVE_LOCK_WAITERS in n ms)\n" +
           WaiterLines(host, locks);
}

// The report's end: the files, the exit code and the sensor's document, and the last line.
std::string Ending(const std::string& files, int exitCode, const std::string& document,
                   const std::string& last) {
    // document carries its own line ends, so last follows it directly and gets only its "\n".
    // exitCode is the sensor's, which in the failure tests differs from the tool's own: 2 against
    // 1.
    return "Files..........: " + files + "\nExit code......: " + std::to_string(exitCode) +
           "\nDocument.......: what the sensor prints follows\n" + document + last + "\n";
}

// The files line of a report in which the library wrote its trace file during this run.
const std::string kTraceWritten = "Dev_Rfc.Trc written by the library, its own trace file";

// The report as the tests compare it: "\n" line ends and durations as "n ms".
std::string Comparable(const std::string& output) {
    // The copy keeps the caller's output untouched for checks against the raw text.
    std::string text = output;
    // Where AsStandardOutput("\n") is not "\n", the "\r" of each "\r\n" is erased. The search
    // resumes at the "\n" left behind, so "a\r\nb\r\n" becomes "a\nb\n".
    if (AsStandardOutput("\n") != "\n") {
        for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) {
            text.erase(at, 1);
        }
    }
    // Durations are replaced last, once every line ends alike.
    return WithoutDurations(text);
}

// The last line's text after its label.
std::string LastLineOf(const std::string& report) {
    // The search starts at size() - 2 to skip the report's final "\n", and so finds the line end
    // before the last line. A report of a single line makes rfind give npos, and npos + 1 starts
    // at 0.
    const std::size_t start = report.rfind('\n', report.size() - 2) + 1;
    // 17 is the label's length, as in "What to do.....: ", and 18 also drops the final "\n": a
    // last line "What to do.....: do it\n" gives "do it". The report must end with "\n", and its
    // last line must carry a label.
    return report.substr(start + 17, report.size() - start - 18);
}

class DiagnoseProgramTest : public ::testing::TestWithParam<RfcKind> {
  protected:
    // Each test starts with the PRD profile and a PRD system that answers; a test changes the
    // landscape or the settings before it diagnoses.
    DiagnoseProgramTest() : installation_(GetParam()) {
        installation_.Profile("PRD.P00");
        installation_.Landscape(SystemSection("PRD"));
    }

    // Runs diagnose and gives the report as Comparable gives it, and the sensor's path.
    std::string Diagnose(const std::vector<std::string>& arguments, int expectedExitCode) {
        // The tool runs as "diagnose" followed by the arguments.
        std::vector<std::string> command{"diagnose"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const ChildResult result = installation_.RunToolBesideSensor(command);
        // Besides the exit code, the run must leave the error stream empty and name a sensor path
        // ending in trevalunda plus the suffix. That path is kept in sensor_, which callers may
        // read only after this call.
        EXPECT_EQ(result.exitCode, expectedExitCode) << result.output << result.errors;
        EXPECT_EQ(result.errors, "");
        sensor_ = SensorPathIn(result.output);
        EXPECT_TRUE(sensor_.ends_with("trevalunda" + kSuffix)) << result.output;
        const std::string text = Comparable(result.output);
        // Turning the normalized text back with AsStandardOutput must give the raw output,
        // durations removed on both sides; one line ending unlike the rest would make the two
        // differ.
        EXPECT_EQ(WithoutDurations(AsStandardOutput(text)), WithoutDurations(result.output))
            << "every line ends alike";
        return text;
    }

    RfcInstallation installation_;
    // Empty until Diagnose has run.
    std::string sensor_;
};

TEST_P(DiagnoseProgramTest, ReportsEveryStepOfASuccessfulScan) {
    // A scan that succeeds: the whole report, exit code 0 from both the tool and the sensor, and
    // no files changed.
    const std::string report = Diagnose({"PRD"}, 0);
    EXPECT_EQ(report, ProfileLines(sensor_) + LibraryLine(GetParam()) + MeasuredLines() +
                          Ending("the sensor changed none", 0, kPrdResult,
                                 "Result.........: the scan succeeds"));
}

TEST_P(DiagnoseProgramTest, ShowsCredentialsFromPrtgAndTheFilesThatTheSensorWrote) {
    // With Credentials=PrtgLinux the user and password come from the two pairs passed with the
    // run. The expected lines are the usual ones with each field's source appended.
    installation_.Settings("Credentials=PrtgLinux\n");
    const ChildResult result = installation_.RunToolBesideSensor(
        {"diagnose", "PRD", ",SYSLOG"},
        {{"prtg_linuxuser", "monitor"}, {"prtg_linuxpassword", "secret"}});
    EXPECT_EQ(result.exitCode, 0);
    const std::string sensor = SensorPathIn(result.output);
    std::string lines = ProfileLines(sensor);
    // If the usual user and password lines were missing from ProfileLines, find would give npos
    // and replace would throw out_of_range.
    lines.replace(lines.find("User...........: MONITOR\nPassword.......: set\n"),
                  std::string("User...........: MONITOR\nPassword.......: set\n").size(),
                  "User...........: MONITOR (from prtg_linuxuser)\n"
                  "Password.......: set (from prtg_linuxpassword)\n");
    // ,SYSLOG makes the sensor write trevalunda.log; the files line names it, and it must not be
    // empty.
    EXPECT_EQ(Comparable(result.output), lines + LibraryLine(GetParam()) + MeasuredLines() +
                                             Ending("trevalunda.log written", 0, kPrdResult,
                                                    "Result.........: the scan succeeds"));
    EXPECT_NE(installation_.ReadWorking("trevalunda.log"), "");
}

TEST_P(DiagnoseProgramTest, SaysWhyTheLogonFailedInTheLibrarysWords) {
    // The classic library names no reason, so its report falls back to the trace file. The
    // NetWeaver library's error info gives the reason with its key, and its message also extends
    // the document's error text.
    const bool classic = GetParam() == RfcKind::Classic;
    struct Case {
        // The landscape lines that make the logon fail.
        std::string faults;
        std::string classicReason;
        std::string netWeaverReason;
        std::string documentReason;  // what the NetWeaver library's message adds to the document
        std::string remedy;          // after the tool's path
    } cases[] = {
        {"Password=other",
         "the library names no reason; Dev_Rfc.Trc: Name or password is incorrect",
         "error info: Name or password is incorrect (key RFC_LOGON_FAILURE)",
         "Name or password is incorrect", "password"},
        {"Host=elsewhere",
         "the library names no reason; Dev_Rfc.Trc: partner not reached (host sapprd, system "
         "number 0)",
         "error info: partner not reached (host sapprd, system number 0) (key "
         "RFC_COMMUNICATION_FAILURE)",
         "partner not reached (host sapprd, system number 0)",
         "check Host and Sysnr in the profile (or ,HOST= and ,NO= of the parameters) and the "
         "network between the probe and the system"},
        {"Client=200",
         "the library names no reason; Dev_Rfc.Trc: Client 100 is not available in this system",
         "error info: Client 100 is not available in this system (key RFC_LOGON_FAILURE)",
         "Client 100 is not available in this system",
         "check Client in the profile: the system has no such client"},
    };
    for (const Case& c : cases) {
        // Each case replaces the previous case's landscape in the same installation.
        installation_.Landscape(SystemSection("PRD", c.faults));
        // Removing the trace file before each case makes the files line report the trace written
        // by this run, not one left by the case before.
        fs::remove(installation_.WorkingFolder() / "Dev_Rfc.Trc");
        const std::string report = Diagnose({"PRD"}, 1);
        const std::string message =
            "Error 1011: RFC-Open for PRD failed !" + (classic ? "" : " - " + c.documentReason);
        // "password" is a marker: that remedy holds the quoted tool path, which is known only once
        // Diagnose has set sensor_, so it is built here.
        const std::string remedy = c.remedy == "password"
                                       ? "check User, and store the password again (" +
                                             QuotedTool(sensor_) + " encode prints the line for it)"
                                       : c.remedy;
        // The tool exits with 1 for a failed scan, while the sensor's exit code in the report is
        // 2; c.faults labels a failing case.
        EXPECT_EQ(report, ProfileLines(sensor_) + LibraryLine(GetParam()) +
                              "Logon..........: failed after n ms: " +
                              (classic ? c.classicReason : c.netWeaverReason) + "\n" +
                              Ending(kTraceWritten, 2, ErrorDocumentText(message),
                                     "What to do.....: " + remedy))
            << c.faults;
    }
}

// A listing is diagnosed system by system, in each setup of multi-system runs: a listed profile
// that does not exist leaves the sensor green, and the diagnosis names it first.
class DiagnoseListingTest : public ::testing::TestWithParam<MultiSystemSetup> {};

TEST_P(DiagnoseListingTest, DiagnosesEverySystemOfAListing) {
    // The setup gives the library kind and the settings of a multi-system run.
    const MultiSystemSetup& setup = GetParam();
    {
        // The block bounds the installation's lifetime within the test.
        RfcInstallation installation(setup);
        installation.Profile("PRD.P00");
        installation.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
        installation.WriteInSensorFolder("SAP Vantorix.Gbl", kListing);
        // QAS gets a wrong password and a count of 2; MISSING.P00 has no profile at all.
        installation.Landscape(SystemSection("PRD") + SystemSection("QAS", "Password=other", 2));
        // The sensor itself must stay green: exit code 0 and a document with PRD's value 5 and the
        // totals NoSystems=3, Processed=1, Failed=1, where the missing profile counts in NoSystems
        // only.
        const ChildResult sensorRun = installation.Run({"GLOBAL", "LOCKS"});
        EXPECT_EQ(sensorRun.exitCode, 0) << setup.name;
        const std::string document =
            "\n<Prtg>\n\n\n<Result><Channel>PRD</Channel>\n<Value>5</Value></"
            "Result>\n\n<Text>(***) "
            "No_of_Locks: NoSystems=3, Processed=1, Failed=1 </Text>\n\n</Prtg>\n\n";
        EXPECT_EQ(sensorRun.output, AsStandardOutput(document)) << setup.name;

        const ChildResult result =
            installation.RunToolBesideSensor({"diagnose", "GLOBAL", "LOCKS"});
        // Diagnose on the same installation exits with 1 because QAS failed, while the sensor's
        // exit code in the report stays 0.
        EXPECT_EQ(result.exitCode, 1) << setup.name;
        const std::string sensor = SensorPathIn(result.output);
        // The Served line depends on library and setup. The classic library serves one system
        // after another whatever the settings. With the NetWeaver library, Parallel=1 gives one
        // thread at a time, and any other setup is expected to run Parallel=8.
        const std::string served =
            setup.kind == RfcKind::Classic
                ? "one after another (the classic RFC library serves one system at a time)"
            : setup.settings == "Parallel=1\n"
                ? "one at a time, each on a thread of its own and given up after 20 s "
                  "(Parallel=1, SystemTimeout=20)"
                : "side by side, up to 8 at once, each given up after 20 s (Parallel=8, "
                  "SystemTimeout=20)";
        // The logon failure in each library's words, as in
        // SaysWhyTheLogonFailedInTheLibrarysWords.
        const std::string qasReason =
            setup.kind == RfcKind::Classic
                ? "the library names no reason; Dev_Rfc.Trc: Name or password is incorrect"
                : "error info: Name or password is incorrect (key RFC_LOGON_FAILURE)";
        // Systems are diagnosed in listing order, 1 of 3 to 3 of 3. The end lists each system's
        // state and gives the missing profile's remedy first, QAS's password after it.
        EXPECT_EQ(Comparable(result.output),
                  SearchLines(sensor, "SAP Vantorix.Gbl") + "Listing........: " + kSensorFolder +
                      "SAP Vantorix.Gbl\n"
                      "Listing........: the global listing for the sensor LOCKS: 3 systems, item "
                      "No_of_Locks\n"
                      "Parameters.....: \" Item=No_of_Locks\" from the listing's parameter line "
                      "replaces the command line's\n"
                      "Channels.......: a run writes up to 3 channels, one for each listed "
                      "system\n"
                      "Listed profile.: " +
                      kSensorFolder +
                      "MISSING.P00: not there; the run counts it in NoSystems only and reports no "
                      "failure\n" +
                      LibraryLine(setup.kind) + "Served.........: " + served +
                      "\n"
                      "System.........: 1 of 3, PRD.P00\n"
                      "Profile........: " +
                      kSensorFolder + "PRD.P00\n" + ReportedFieldLines() +
                      "Logon data.....: PRD, client 100, host sapprd, system number 00\n" +
                      MeasuredLines() +
                      "System.........: 2 of 3, MISSING.P00\n"
                      "Profile........: " +
                      kSensorFolder +
                      "MISSING.P00: not there; the run counts it in NoSystems only\n"
                      "System.........: 3 of 3, QAS.P00\n"
                      "Profile........: " +
                      kSensorFolder + "QAS.P00\n" + ReportedFieldLines("QAS", "sapqas") +
                      "Logon data.....: QAS, client 100, host sapqas, system number 00\n"
                      "Logon..........: failed after n ms: " +
                      qasReason + "\n" +
                      Ending(kTraceWritten, 0, document,
                             "Systems........: PRD.P00: measured\n"
                             "Systems........: MISSING.P00: not served: its profile is not there\n"
                             "Systems........: QAS.P00: failed in the step logon\n"
                             "What to do.....: MISSING.P00: put the profile into " +
                                 kSensorFolder + ", or take it out of " + kSensorFolder +
                                 "SAP Vantorix.Gbl\n"
                                 "Also to do.....: QAS.P00: check User, and store the password "
                                 "again (" +
                                 QuotedTool(sensor) + " encode prints the line for it)"))
            << setup.name;
    }
}

// At the sensor's deadline the systems that finished keep their lines, and the one under way is
// named with its step.
TEST_P(DiagnoseListingTest, DeadlineKeepsTheSystemsThatFinished) {
    RfcInstallation installation(GetParam());
    // Timeout=1 ends the run after a second; with SystemTimeout=0, the NetWeaver remedy below
    // says, the hanging system held the whole run until then.
    installation.Settings("Timeout=1\nSystemTimeout=0\n");
    installation.Profile("PRD.P00");
    installation.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
                                     "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                     "Trevalunda\",Alias\r\n");
    // QAS hangs 60 s in its logon, far beyond the deadline, after PRD has been measured.
    installation.Landscape(SystemSection("PRD") +
                           SystemSection("QAS", "Hang=logon\nHangSeconds=60", 2));
    const ChildResult result = installation.RunToolBesideSensor({"diagnose", "GLOBAL", "LOCKS"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string report = Comparable(result.output);
    const std::string qasBlock =
        "System.........: 2 of 2, QAS.P00\n"
        "Profile........: " +
        kSensorFolder + "QAS.P00\n" + ReportedFieldLines("QAS", "sapqas") +
        "Logon data.....: QAS, client 100, host sapqas, system number 00\n"
        "Deadline.......: the library had not finished the step logon "
        "after n ms (Timeout=1)\n";
    // PRD's last lines must be followed directly by QAS's block and then the files line: nothing
    // of PRD is lost, and QAS ends with the Deadline line of its step.
    EXPECT_NE(report.find("Lock waiters...: 5 (S_DB_EXCLUSIVE_LOCK_WAITERS in n ms)\n" +
                          WaiterLines("hPRD", 5) + qasBlock + "Files..........: "),
              std::string::npos)
        << report;
    // Only the NetWeaver remedy adds the advice on SystemTimeout. The classic library gives no
    // system up, as the choice line of SaysWhichLibraryTheSensorTakes states.
    EXPECT_TRUE(report.ends_with(
        "\n<Prtg>\n\n\n<Result><Channel>PRD</Channel>\n<Value>5</Value></Result>\n<Error>1</"
        "Error>\n<Text>Error 1060: QAS did not answer within 1 s (logon)...</Text>\n</Prtg>\n"
        "Systems........: PRD.P00: measured\n"
        "Systems........: QAS.P00: under way in the step logon when the run ended\n"
        "What to do.....: QAS.P00: QAS never answered its logon, which a longer Timeout would "
        "not change: check that the system runs and that the probe reaches host sapqas with "
        "system number 00 (the SAP gateway's port 3300): the host name, any SAProuter or "
        "message server on the way, and a firewall between the probe and the system" +
        (GetParam().kind == RfcKind::Classic
             ? std::string()
             : "; with SystemTimeout=0 it held the whole run until the deadline: in \"" +
                   SettingsPathOf(SensorPathIn(result.output)) +
                   "\" raise Timeout and set SystemTimeout below it (the defaults: Timeout=50, "
                   "SystemTimeout=20), Timeout some seconds below PRTG's timeout of the sensor, "
                   "so that such a system is given up and the others are measured") +
        "\n"))
        << report;
}

// With "#" the sensor prints its progress lines into the document, which PRTG cannot read:
// the scan succeeds for a person, not for PRTG, and the parameters for PRTG are named.
TEST_P(DiagnoseProgramTest, ParametersWithProgressLinesAreNoneForPrtg) {
    // "#" in the parameters asks for progress lines. The sensor itself exits with 0, which the
    // report shows, while the tool exits with 1.
    const std::string report = Diagnose({"PRD", ",SYSLOG #"}, 1);
    EXPECT_NE(report.find("\nExit code......: 0\n"), std::string::npos) << report;
    EXPECT_TRUE(report.ends_with(
        "Progress lines.: the parameters ask for them, for a person at a console; PRTG cannot "
        "read the document with them\n"
        "What to do.....: give PRTG the parameters without #, @, $ and %: PRD ,SYSLOG\n"))
        << report;
    // The parameters are taken from the remedy as printed, after its fixed text, and split into
    // words. Run again with them, diagnose must succeed, so the remedy works as written.
    const std::vector<std::string> parameters = WordsOfCommand(LastLineOf(report).substr(
        std::string("give PRTG the parameters without #, @, $ and %: ").size()));
    std::vector<std::string> again{"diagnose"};
    again.insert(again.end(), parameters.begin(), parameters.end());
    const ChildResult result = installation_.RunToolBesideSensor(again);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Comparable(result.output).ends_with("Result.........: the scan succeeds\n"));
}

// Each case of this table prepares an installation of its own. Where the installations share
// the real drive (under Wine), no other installation may be alive beside them: an installation
// leaves alone whatever lay on the drive when it was made.
class DiagnoseStepTest : public ::testing::TestWithParam<RfcKind> {};

// Each case prepares a fresh installation; lines and remedy take the sensor's path, which is known
// only after the run.
TEST_P(DiagnoseStepTest, NamesTheStepThatFailsAndWhatToDo) {
    const RfcKind kind = GetParam();
    const std::string library = StandInFile(kind);
    struct Case {
        std::string name;
        std::function<void(RfcInstallation&)> prepare;
        // The report's lines before the files line, for the sensor's path.
        std::function<std::string(const std::string&)> lines;
        std::string files;
        std::string message;  // of the sensor's error document
        std::function<std::string(const std::string&)> remedy;
    } cases[] = {
        {"settings error", [](RfcInstallation& i) { i.Settings("Timeout=x\n"); },
         [](const std::string& sensor) {
             // A settings error stops the report at the Settings line, before any search for the
             // profile.
             return "Sensor.........: " + sensor + "\nSettings.......: " + SettingsPathOf(sensor) +
                    ": Error 1043: Invalid Timeout x in trevalunda.ini line 2...\n";
         },
         "the sensor changed none", "Error 1043: Invalid Timeout x in trevalunda.ini line 2...",
         [](const std::string&) {
             return "mend the line of the settings file that the message names "
                    "(trevalunda.ini.example shows every setting)";
         }},
        {"no profile", [](RfcInstallation& i) { fs::remove(i.CustomSensorFolder() / "PRD.P00"); },
         [](const std::string& sensor) {
             // With the profile removed, the search goes on past the custom-sensor folder to the
             // Program Files (x86) one and ends with Error 1002. The text is SearchLines cut just
             // before its "found\n", with "not there" in its place.
             return SearchLines(sensor).substr(0, SearchLines(sensor).rfind("found\n")) +
                    "not there\n"
                    "Profile search.: \\Program Files (x86)\\PRTG Network Monitor\\Custom "
                    "Sensors\\ExeXml\\PRD.P00: not there\n"
                    "Profile........: Error 1002: Profile PRD.P00 is missing...\n";
         },
         "the sensor changed none", "Error 1002: Profile PRD.P00 is missing...",
         [](const std::string& sensor) {
             // The remedy points at the folder that the sensor lies in.
             return "put PRD.P00 beside the sensor, into " + FolderOf(sensor);
         }},
        {"a copy of the profile in the working folder",
         [](RfcInstallation& i) {
             // A copy in the working folder is found there first and refused, although the
             // original lies beside the sensor.
             fs::copy_file(i.CustomSensorFolder() / "PRD.P00", i.WorkingFolder() / "PRD.P00");
         },
         [](const std::string& sensor) {
             // The report keeps SearchLines up to the working-folder line, which is the first line
             // starting "Profile search.: PRD"; the C:\PRTG_Path.Txt line before it starts
             // otherwise and stays.
             return SearchLines(sensor).substr(0,
                                               SearchLines(sensor).find("Profile search.: PRD")) +
                    "Profile search.: PRD.P00 in the working folder: found, but refused there: the "
                    "search found it by its name alone, in the working folder, and a profile must "
                    "lie in a folder that the search names and whose name ends in ExeXml\n"
                    "Profile........: Sorry, invalid Path-Usage...\n";
         },
         "the sensor changed none", "Sorry, invalid Path-Usage...",
         [](const std::string&) {
             return "remove PRD.P00 from the working folder: the sensor looks there first and "
                    "refuses it, and then finds the one beside it";
         }},
        {"library not found, and a trace file of an earlier run",
         [](RfcInstallation& i) {
             // RfcLibrary= names a file that does not exist, with the platform's library suffix.
             i.WriteInSensorFolder("trevalunda.ini",
                                   "RfcLibrary=nowhere" TREVALUNDA_LIBRARY_SUFFIX "\n");
             // A trace file from an earlier run: the files line must say that this run did not
             // write it.
             i.Write("Work/Dev_Rfc.Trc", "**** ERROR file opened at 20260101 080000\nold\n");
         },
         [](const std::string& sensor) {
             return ProfileLines(sensor) +
                    "Library........: Error 1050: RFC library nowhere" TREVALUNDA_LIBRARY_SUFFIX
                    " cannot be loaded (not found)...\n";
         },
         "Dev_Rfc.Trc is there from before the run, which did not write it",
         "Error 1050: RFC library nowhere" TREVALUNDA_LIBRARY_SUFFIX
         " cannot be loaded (not found)...",
         [](const std::string&) {
             return "put the RFC library beside the sensor, or name it with RfcLibrary= in the "
                    "settings file";
         }},
        {"32-bit library",
         [library](RfcInstallation& i) {
             // The library's bytes are read whole and written back under the same name as their
             // ThirtyTwoBitCopy; the lambda captures the file name by value.
             const fs::path path = i.CustomSensorFolder() / library;
             std::ifstream in(path, std::ios::binary);
             const std::string bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
             in.close();
             i.WriteInSensorFolder(library, ThirtyTwoBitCopy(bytes));
         },
         [library](const std::string& sensor) {
             return ProfileLines(sensor) + "Library........: Error 1050: RFC library " + library +
                    " cannot be loaded (a 32-bit library; the sensor needs a 64-bit one)...\n";
         },
         "the sensor changed none",
         "Error 1050: RFC library " + library +
             " cannot be loaded (a 32-bit library; the sensor needs a 64-bit one)...",
         [](const std::string&) {
             return "install the 64-bit RFC library; the sensor is a 64-bit program";
         }},
        {"not Oracle",
         [](RfcInstallation& i) { i.Landscape(SystemSection("PRD", "DatabaseSystem=MSSQL")); },
         [kind](const std::string& sensor) {
             // Logon and RFC_SYSTEM_INFO succeed, but the database reported is MSSQL, and the
             // sensor ends with Error 1018.
             return ProfileLines(sensor) + LibraryLine(kind) +
                    "Logon..........: done in n ms\n"
                    "Database.......: MSSQL on host hPRD (RFC_SYSTEM_INFO in n ms): not Oracle, "
                    "which the sensor measures alone\n";
         },
         "the sensor changed none", "Error 1018: DataBase mismatch !",
         [](const std::string&) {
             return "the sensor measures systems on Oracle only: point the profile at an Oracle "
                    "system";
         }},
        {"lock call failure",
         [](RfcInstallation& i) {
             // The lock-waiter call returns code 2 with the exception NOT_FOUND and the given last
             // error.
             i.Landscape(SystemSection("PRD",
                                       "LockWaitersReceiveCode=2\nException=NOT_FOUND\n"
                                       "LastError=RFC_ERROR_EXCEPTION|E|NOT_FOUND raised"));
         },
         [kind](const std::string& sensor) {
             // The classic report shows the error record and the trace file, the NetWeaver report
             // its error info; the document's message is the same for both.
             return ProfileLines(sensor) + LibraryLine(kind) +
                    "Logon..........: done in n ms\n"
                    "Database.......: ORACLE on host hPRD (RFC_SYSTEM_INFO in n ms)\n"
                    "Lock waiters...: Error 1012: Exception.: NOT_FOUND "
                    "(S_DB_EXCLUSIVE_LOCK_WAITERS in n ms): " +
                    (kind == RfcKind::Classic
                         ? "error record: key RFC_ERROR_EXCEPTION, status E, message NOT_FOUND "
                           "raised; Dev_Rfc.Trc: S_DB_EXCLUSIVE_LOCK_WAITERS failed with code 2"
                         : "error info: S_DB_EXCLUSIVE_LOCK_WAITERS failed with code 2 (key "
                           "NOT_FOUND)") +
                    "\n";
         },
         kTraceWritten,
         "Error 1012: Exception.: NOT_FOUND - S_DB_EXCLUSIVE_LOCK_WAITERS failed with code 2",
         [](const std::string&) {
             return "give the monitoring user the authorization to call "
                    "S_DB_EXCLUSIVE_LOCK_WAITERS remotely (authorization object S_RFC)";
         }},
        {"deadline in the logon",
         [](RfcInstallation& i) {
             // Timeout=1 ends the run while the logon hangs; no HangSeconds is given here.
             i.Settings("Timeout=1\n");
             i.Landscape(SystemSection("PRD", "Hang=logon"));
         },
         [kind](const std::string& sensor) {
             return ProfileLines(sensor) + LibraryLine(kind) +
                    "Deadline.......: the library had not finished the step logon after n ms "
                    "(Timeout=1)\n";
         },
         "the sensor changed none", "Error 1060: PRD did not answer within 1 s (logon)...",
         [](const std::string&) {
             // A system that never answered its logon gets checks on the way to it, not a longer
             // Timeout.
             return "PRD never answered its logon, which a longer Timeout would not change: check "
                    "that the system runs and that the probe reaches host sapprd with system "
                    "number 00 (the SAP gateway's port 3300): the host name, any SAProuter or "
                    "message server on the way, and a firewall between the probe and the system";
         }},
        {"deadline in the lock-waiter call, after the steps that finished",
         [](RfcInstallation& i) {
             // The hang comes in the third step, after logon and RFC_SYSTEM_INFO have finished.
             i.Settings("Timeout=1\n");
             i.Landscape(SystemSection("PRD", "Hang=S_DB_EXCLUSIVE_LOCK_WAITERS"));
         },
         [kind](const std::string& sensor) {
             return ProfileLines(sensor) + LibraryLine(kind) +
                    "Logon..........: done in n ms\n"
                    "Database.......: ORACLE on host hPRD (RFC_SYSTEM_INFO in n ms)\n"
                    "Deadline.......: the library had not finished the step "
                    "S_DB_EXCLUSIVE_LOCK_WAITERS after n ms (Timeout=1)\n";
         },
         "the sensor changed none",
         "Error 1060: PRD did not answer within 1 s (S_DB_EXCLUSIVE_LOCK_WAITERS)...",
         [](const std::string& sensor) {
             // A system that answered and then was slow gets the durations of its finished steps
             // and the advice to raise Timeout in the settings file beside the sensor.
             return "PRD answered the logon in n ms and RFC_SYSTEM_INFO in n ms and then had not "
                    "finished S_DB_EXCLUSIVE_LOCK_WAITERS after n ms, when Timeout=1 ended the "
                    "run: a slow or busy system; when it answers in time otherwise, raise "
                    "Timeout= above 1 in \"" +
                    SettingsPathOf(sensor) +
                    "\", together with PRTG's timeout of the sensor (Timeout some seconds below "
                    "it), else look into what keeps the system busy";
         }},
        {"library crashes in the logon",
         [](RfcInstallation& i) { i.Landscape(SystemSection("PRD", "Crash=logon")); },
         [kind, library](const std::string& sensor) {
             // Crash= makes the library end the process in the logon; the report names the crash
             // with Error 1062.
             return ProfileLines(sensor) + LibraryLine(kind) +
                    "Library crash..: Error 1062: The RFC library " + library +
                    " crashed in logon...\n";
         },
         "the sensor changed none",
         "Error 1062: The RFC library " + library + " crashed in logon...",
         [](const std::string&) {
             return "install the RFC library anew from SAP's package, a complete 64-bit copy "
                    "(SAP's NetWeaver RFC library with every DLL of the SDK's lib folder): the "
                    "library crashed the process in the step the message names";
         }},
    };
    // Each case builds its installation inside the loop, and it is destroyed before the next one
    // is made, as the note above the class asks. prepare runs after the common PRD profile and
    // landscape, so it can replace either.
    for (const Case& c : cases) {
        RfcInstallation installation(kind);
        installation.Profile("PRD.P00");
        installation.Landscape(SystemSection("PRD"));
        c.prepare(installation);
        std::vector<std::string> command{"diagnose", "PRD"};
        const ChildResult result = installation.RunToolBesideSensor(command);
        // The tool exits with 1 in every case, while the sensor's exit code in the report is 2.
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_EQ(result.errors, "") << c.name;
        const std::string sensor = SensorPathIn(result.output);
        EXPECT_EQ(Comparable(result.output),
                  c.lines(sensor) + Ending(c.files, 2, ErrorDocumentText(c.message),
                                           "What to do.....: " + c.remedy(sensor)))
            << c.name;
    }
}

// Run by hand from the sensor's own folder, the search takes the profile in the working folder
// and refuses it there; PRTG never runs the sensor so. The diagnosis says so, and run again as
// the remedy says, from another folder, the scan succeeds.
TEST_P(DiagnoseStepTest, RunInTheSensorsOwnFolder) {
    // The working folder is the sensor's own folder, where the profile also lies.
    RfcInstallation installation(GetParam());
    installation.Profile("PRD.P00");
    installation.Landscape(SystemSection("PRD"));
    const ChildResult inOwnFolder =
        installation.RunToolBesideSensorIn(installation.CustomSensorFolder(), {"diagnose", "PRD"});
    EXPECT_EQ(inOwnFolder.exitCode, 1);
    const std::string sensor = SensorPathIn(inOwnFolder.output);
    const std::string report = Comparable(inOwnFolder.output);
    // The report ends at the refused profile, and its remedy names a command to run from another
    // folder.
    EXPECT_EQ(
        report,
        SearchLines(sensor).substr(0, SearchLines(sensor).find("Profile search.: PRD")) +
            "Profile search.: PRD.P00 in the working folder: found, but refused there: the "
            "search found it by its name alone, in the working folder, and a profile must lie "
            "in a folder that the search names and whose name ends in ExeXml\n"
            "Profile........: Sorry, invalid Path-Usage...\n" +
            Ending("the sensor changed none", 2, ErrorDocumentText("Sorry, invalid Path-Usage..."),
                   "What to do.....: the search found PRD.P00 in the working folder by its name "
                   "alone and refuses a profile found so, though this folder's name ends in "
                   "ExeXml; PRTG starts the sensor by its full path in a working folder of its "
                   "own, and the search then finds the profile beside the sensor: run the "
                   "diagnosis from any other folder, as PRTG runs the sensor (cd /d "
                   "C:\\Windows\\Temp), then " +
                       QuotedTool(sensor) + " diagnose PRD"));
    // The command after " then " (6 characters) is split into words. Its first word, the tool's
    // path, is dropped, and the rest, diagnose PRD, runs again through RunToolBesideSensor.
    const std::string remedy = LastLineOf(report);
    std::vector<std::string> again = WordsOfCommand(remedy.substr(remedy.rfind(" then ") + 6));
    again.erase(again.begin());  // the tool's path
    const ChildResult elsewhere = installation.RunToolBesideSensor(again);
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.output;
}

// PRTG installed outside the folders that the sensor searches: the profile lies beside the
// sensor, and the remedy names the line for C:\PRTG_Path.Txt. Written so, the scan succeeds,
// and the search notes each place once.
TEST_P(DiagnoseStepTest, PrtgOutsideTheDefaultFolders) {
    RfcInstallation installation(GetParam());
    // The sensor goes under a Monitoring folder of the drive, outside the folders the search
    // knows, and its library files are copied beside it.
    const fs::path folder =
        installation.Drive() / "Monitoring" / "PRTG Network Monitor" / "Custom Sensors" / "ExeXml";
    installation.InstallSensor(folder);
    for (const std::string& file : StandInFiles(GetParam())) {
        fs::copy_file(installation.CustomSensorFolder() / file, folder / file);
    }
    // Write takes paths relative to the drive, so the folder is made relative before the settings
    // and the profile are written.
    const fs::path relative = fs::relative(folder, installation.Drive());
    installation.Write(relative / "trevalunda.ini", "RfcLibrary=" + StandInFile(GetParam()) + "\n");
    installation.Write(relative / "PRD.P00", ProfileText());
    installation.Landscape(SystemSection("PRD"));

    // Without C:\PRTG_Path.Txt the profile is not found, and the tool exits with 1.
    const ChildResult missing = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(missing.exitCode, 1);
    const std::string sensor = SensorPathIn(missing.output);
    const std::string report = Comparable(missing.output);
    // The sensor's folder without its last two parts: "...\Monitoring\PRTG Network Monitor\Custom
    // Sensors\ExeXml\" gives "...\Monitoring\PRTG Network Monitor".
    const std::string prtgFolder = FolderOf(sensor).substr(
        0, FolderOf(sensor).size() - std::string("\\Custom Sensors\\ExeXml\\").size());
    EXPECT_TRUE(report.ends_with("What to do.....: write the line " + prtgFolder +
                                 " into C:\\PRTG_Path.Txt (PRTG lies outside the folders that the "
                                 "sensor searches)\n"))
        << report;

    // The file gets the folder with a "\r\n" line end, as the remedy asks.
    installation.Write("PRTG_Path.Txt", prtgFolder + "\r\n");
    const ChildResult found = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(found.exitCode, 0) << found.output;
    // below ends with "\". The search first tries a PRTG Network Monitor folder below the named
    // one, then the named folder's own Custom Sensors\ExeXml, and notes each place once.
    const std::string below = prtgFolder + "\\";
    EXPECT_NE(Comparable(found.output)
                  .find("Profile search.: C:\\PRTG_Path.Txt: names the folder " + below +
                        "\n"
                        "Profile search.: " +
                        below +
                        "PRTG Network Monitor\\Custom Sensors\\ExeXml\\PRD.P00: not there\n"
                        "Profile search.: " +
                        below +
                        "Custom Sensors\\ExeXml\\PRD.P00: found\n"
                        "Profile........: " +
                        below + "Custom Sensors\\ExeXml\\PRD.P00\n"),
              std::string::npos)
        << found.output;
}

// A faulty profile in a folder whose path holds blanks and parentheses: the suggested check
// command, split as cmd.exe splits it, reads that profile and says what is wrong with it.
TEST_P(DiagnoseStepTest, SuggestedCheckCommandWorksAsWritten) {
    RfcInstallation installation(GetParam());
    installation.Landscape(SystemSection("PRD"));
    // The path as the report writes it, with blanks and parentheses that the check command must
    // keep as one word.
    const std::string x86 = "\\Program Files (x86)\\PRTG Network Monitor\\Custom Sensors\\ExeXml\\";
    const fs::path relative = fs::path("Program Files (x86)") / "PRTG Network Monitor" /
                              "Custom Sensors" / "ExeXml" / "U16NB.P00";
    // UTF-16 without its byte-order mark, as some editors save it.
    installation.Write(relative, Utf16WithMark(ProfileText()).substr(2));
    // The profile named U16NB is found, but none of its fields are read, so the username is
    // missing: Error 1006.
    const ChildResult result = installation.RunToolBesideSensor({"diagnose", "U16NB"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string report = Comparable(result.output);
    const std::string sensor = SensorPathIn(result.output);
    EXPECT_TRUE(
        report.ends_with("Profile fields.: Error 1006: Username in Profile U16NB.P00 is "
                         "missing...\n" +
                         Ending("the sensor changed none", 2,
                                ErrorDocumentText("Error 1006: Username in Profile "
                                                  "U16NB.P00 is missing..."),
                                "What to do.....: mend the profile: " + QuotedTool(sensor) +
                                    " check \"" + x86 + "U16NB.P00\" lists every problem in it")))
        << report;
    // The check command is the text between the quoted tool and " lists every".
    const std::string remedy = LastLineOf(report);
    const std::size_t start = remedy.find(QuotedTool(sensor)) + QuotedTool(sensor).size();
    const std::vector<std::string> check =
        WordsOfCommand(remedy.substr(start, remedy.find(" lists every") - start));
    // Split as a command line, it must give exactly check and the path. ASSERT stops the test
    // before the profile tool could run with other words.
    ASSERT_EQ(check, (std::vector<std::string>{"check", x86 + "U16NB.P00"}));
    // The profile tool's check names the zero bytes and how to save the file, and exits with 1.
    const ChildResult checked = installation.RunProfileTool(check);
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_NE(
        checked.output.find(AsStandardOutput(
            x86 + "U16NB.P00: warning: every second byte of this file is zero: it is saved as "
                  "UTF-16 without a byte-order mark, and the sensor reads it byte for byte and "
                  "finds no field; save it as ANSI or UTF-8, or as UTF-16 with its mark "
                  "(Notepad: Save as, Encoding UTF-16 LE)\n")),
        std::string::npos)
        << checked.output;
}

// The classic library's error handler ends the process from inside the library: the report is
// finished before, with the library's own report as the document.
TEST(DiagnoseClassicProgramTest, EndsWithTheReportOfTheLibrarysErrorHandler) {
    RfcInstallation installation(RfcKind::Classic);
    installation.Profile("PRD.P00");
    // HandlerError=RfcOpen makes the classic library report a failure to the sensor's error
    // handler during the logon. The tool exits with 1, and the document is the handler's report,
    // with the sensor's exit code 1.
    installation.Landscape(SystemSection(
        "PRD", "HandlerError=RfcOpen\nLastError=RFC_ERROR_SYSTEM_FAILURE|E|gateway down"));
    const ChildResult result = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string sensor = SensorPathIn(result.output);
    EXPECT_EQ(Comparable(result.output),
              ProfileLines(sensor) + LibraryLine(RfcKind::Classic) +
                  "Library error..: the library reported a failure to the sensor's error handler "
                  "during the step logon\n" +
                  Ending(kTraceWritten, 1,
                         "RFC error\n"
                         "operation/code  : RfcOpen\n"
                         "key             : RFC_ERROR_SYSTEM_FAILURE\n"
                         "status          : E\n"
                         "message         : gateway down\n"
                         "internal status : \n"
                         "\n"
                         "* Programm aborted...\n"
                         "* Error at EoXput-File...\n",
                         "What to do.....: read the library's own report in the document: its "
                         "message says what failed"));
}

// The library's configuration, installed from a prepared one, is the sensor's own change in the
// working folder.
TEST(DiagnoseClassicProgramTest, NamesTheCopyOfAPreparedConfiguration) {
    RfcInstallation installation(RfcKind::Classic);
    installation.Profile("PRD.P00");
    installation.Landscape(SystemSection("PRD"));
    // A prepared configuration for the destination PRD, written into the working folder.
    installation.Write("Work/SapRfc.PRD", "DEST=PRD\r\nTYPE=A\r\nASHOST=sapprd\r\nSYSNR=00\r\n");
    const ChildResult result = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string sensor = SensorPathIn(result.output);
    EXPECT_EQ(
        Comparable(result.output),
        ProfileLines(sensor) + LibraryLine(RfcKind::Classic) + MeasuredLines() +
            Ending("SapRfc.ini written", 0, kPrdResult, "Result.........: the scan succeeds"));
    // The sensor copies it to SapRfc.ini in the working folder, as the files line says, so both
    // files must hold the same text.
    EXPECT_EQ(installation.ReadWorking("SapRfc.ini"), installation.ReadWorking("SapRfc.PRD"));
}

// With sapnwrfc.ini beside the sensor the logon takes the system's address from its entry: the
// report shows the entry, its password as "set", and the remedy points at it. With the entry
// mended the scan succeeds.
TEST(DiagnoseNetWeaverProgramTest, ShowsTheEntryOfSapnwrfcIni) {
    RfcInstallation installation(RfcKind::NetWeaver);
    installation.Profile("PRD.P00");
    // The landscape expects the message server msprd, but the entry for PRD names msold, so the
    // logon fails.
    installation.Landscape(SystemSection("PRD", "MessageServer=msprd"));
    // Two entries, the one for QAS first: only the PRD entry's lines appear in the report, in
    // order, with its password shown as "set".
    installation.WriteInSensorFolder("sapnwrfc.ini",
                                     "DEST=QAS\r\nASHOST=sapqas\r\n\r\n"
                                     "DEST=PRD\r\nMSHOST=msold\r\nGROUP=PUBLIC\r\n"
                                     "SAPROUTER=/H/saprouter/S/3299/H/\r\nPASSWD=secret\r\n");
    const ChildResult result = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string sensor = SensorPathIn(result.output);
    const std::string ini = FolderOf(sensor) + "sapnwrfc.ini";
    const std::string reason = "partner not reached (message server msold, logon group PUBLIC)";
    EXPECT_EQ(Comparable(result.output),
              SearchLines(sensor) + "Profile........: " + kSensorFolder + "PRD.P00\n" +
                  ReportedFieldLines() +
                  "Logon data.....: PRD, client 100, the address from the entry for PRD in " + ini +
                  ", not the profile's host and system number\n"
                  "sapnwrfc.ini...: DEST=PRD\n"
                  "sapnwrfc.ini...: MSHOST=msold\n"
                  "sapnwrfc.ini...: GROUP=PUBLIC\n"
                  "sapnwrfc.ini...: SAPROUTER=/H/saprouter/S/3299/H/\n"
                  "sapnwrfc.ini...: PASSWD=set\n" +
                  LibraryLine(RfcKind::NetWeaver) +
                  "Logon..........: failed after n ms: error info: " + reason +
                  " (key RFC_COMMUNICATION_FAILURE)\n" +
                  Ending(kTraceWritten, 2,
                         ErrorDocumentText("Error 1011: RFC-Open for PRD failed ! - " + reason),
                         "What to do.....: check the system's entry in " + ini +
                             " (its message server, SAProuter and SNC lines), from which the "
                             "library takes the address, and the network between the probe and "
                             "the system"));
    // With the entry changed to msprd the scan succeeds.
    installation.WriteInSensorFolder("sapnwrfc.ini", "DEST=PRD\r\nMSHOST=msprd\r\n");
    EXPECT_EQ(installation.RunToolBesideSensor({"diagnose", "PRD"}).exitCode, 0);
}

// A system whose close hangs is given up after SystemTimeout with its value written; the run
// ends the process without waiting for its thread, and the diagnosis, finished before, keeps the
// exit code of a scan that succeeds.
TEST(DiagnoseNetWeaverProgramTest, RunThatLeavesAThreadBehindEndsWithItsOwnVerdict) {
    RfcInstallation installation(RfcKind::NetWeaver);
    // SystemTimeout=1 gives PRD up after a second of its close, which hangs 60 s. The measured
    // value was written before, so the tool's exit code is 0 and the systems line says measured.
    installation.Settings("SystemTimeout=1\n");
    installation.Profile("PRD.P00");
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#\r\n"
                                     "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                     "Trevalunda\",Alias\r\n");
    installation.Landscape(SystemSection("PRD", "Hang=close\nHangSeconds=60"));
    const ChildResult result = installation.RunToolBesideSensor({"diagnose", "GLOBAL", "LOCKS"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Comparable(result.output)
                    .ends_with("Systems........: PRD.P00: measured\n"
                               "Result.........: the scan succeeds\n"))
        << result.output;
}

// PRTG shows the error of the system that ended the run, so the report ends with that system's
// remedy; each other system that failed follows with its own: one that never answered its
// logon gets what to check on the way to it, one that answered and then was slow the times it
// took and the limit to raise.
TEST(DiagnoseNetWeaverProgramTest, RemedyOfWhatPrtgShowsComesFirst) {
    // The settings go to the constructor. QAS hangs 3 s in the logon and TST 3 s in the
    // lock-waiter call, both beyond SystemTimeout=1, and MSQ runs on MSSQL, which ends the run
    // with Error 1018.
    RfcInstallation installation(RfcKind::NetWeaver, "SystemTimeout=1\n");
    installation.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    installation.Profile("TST.P00", {.destination = "TST", .hostname = "saptst"});
    installation.Profile("MSQ.P00", {.destination = "MSQ", .hostname = "sapmsq"});
    installation.Landscape(SystemSection("QAS", "Hang=logon\nHangSeconds=3") +
                           SystemSection("TST", "Hang=S_DB_EXCLUSIVE_LOCK_WAITERS\nHangSeconds=3") +
                           SystemSection("MSQ", "DatabaseSystem=MSSQL"));
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : QAS.P00#TST.P00#MSQ.P00#\r\n"
                                     "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                     "Trevalunda\",Alias\r\n");
    const ChildResult result = installation.RunToolBesideSensor({"diagnose", "GLOBAL", "LOCKS"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string settings = SettingsPathOf(SensorPathIn(result.output));
    const std::string report = Comparable(result.output);
    // The report ends with MSQ's error in the document, then each system's state in listing order,
    // then MSQ's remedy and after it QAS's and TST's, each in the form of its case.
    EXPECT_TRUE(report.ends_with(
        "<Text>Error 1018: DataBase mismatch !</Text>\n</Prtg>\n"
        "Systems........: QAS.P00: failed: given up in the step logon\n"
        "Systems........: TST.P00: failed: given up in the step S_DB_EXCLUSIVE_LOCK_WAITERS\n"
        "Systems........: MSQ.P00: ended the run with Error 1018: DataBase mismatch !: its "
        "database is MSSQL, not Oracle\n"
        "What to do.....: MSQ.P00: take it out of the listing: its system runs on MSSQL, and the "
        "sensor measures systems on Oracle only; until then OtherDatabase=Skip in \"" +
        settings +
        "\" lets the run count it as failed and serve the other systems\n"
        "Also to do.....: QAS.P00: QAS never answered its logon, which a longer SystemTimeout "
        "would not change: check that the system runs and that the probe reaches host sapqas "
        "with system number 00 (the SAP gateway's port 3300): the host name, any SAProuter or "
        "message server on the way, and a firewall between the probe and the system\n"
        "Also to do.....: TST.P00: TST answered the logon in n ms and RFC_SYSTEM_INFO in n ms "
        "and then had not finished S_DB_EXCLUSIVE_LOCK_WAITERS, when SystemTimeout=1 gave it up: "
        "a slow or busy system; when it answers in time otherwise, raise SystemTimeout= above 1 "
        "in \"" +
        settings + "\" (below Timeout=50), else look into what keeps the system busy\n"))
        << report;
}

// The classic and the NetWeaver library both beside the sensor, under their own names: the
// report says which one the sensor takes and how to take the other. An old 32-bit classic
// library beside them is to be removed; removed, the NetWeaver library serves.
TEST(DiagnoseBothLibrariesTest, SaysWhichLibraryTheSensorTakes) {
    RfcInstallation installation(RfcKind::Classic);
    installation.Profile("PRD.P00");
    installation.Landscape(SystemSection("PRD"));
    // The library suffix tells the platform, and the two libraries get the names they carry there.
    const bool windows = std::string(TREVALUNDA_LIBRARY_SUFFIX) == ".dll";
    const std::string classic = windows ? "librfc32.dll" : "librfccm.so";
    const std::string netWeaver = windows ? "sapnwrfc.dll" : "libsapnwrfc.so";
    const fs::path folder = installation.CustomSensorFolder();
    // The NetWeaver files are copied beside the classic ones, overwriting any of the same name,
    // and then both libraries are renamed.
    for (const std::string& file : StandInFiles(RfcKind::NetWeaver)) {
        fs::copy_file(BuildFolder() / file, folder / file, fs::copy_options::overwrite_existing);
    }
    fs::rename(folder / StandInFile(RfcKind::Classic), folder / classic);
    fs::rename(folder / StandInFile(RfcKind::NetWeaver), folder / netWeaver);
    // An empty settings file names no RfcLibrary=, so the sensor chooses by itself.
    installation.WriteInSensorFolder("trevalunda.ini", "");

    const ChildResult both = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(both.exitCode, 0) << both.output;
    const std::string sensor = SensorPathIn(both.output);
    // The choice line follows the library line directly: it names the library taken and how to
    // take the other.
    const std::string choice =
        "Library........: " + classic + " and " + netWeaver +
        " both lie beside the sensor; without RfcLibrary= the sensor takes " + classic +
        ", the classic RFC library, which it looks for first: it serves the systems of a listing "
        "one after another and gives none up (Parallel and SystemTimeout have no effect). For "
        "SAP's NetWeaver RFC library set RfcLibrary=" +
        netWeaver + " in \"" + SettingsPathOf(sensor) + "\", or remove " + classic + "\n";
    EXPECT_NE(Comparable(both.output)
                  .find("Library........: " + classic +
                        ", the classic RFC library, loaded in n ms\n" + choice),
              std::string::npos)
        << both.output;

    // The classic library is turned into a 32-bit copy. The sensor still takes it first and fails,
    // and the remedy offers removing it or naming the NetWeaver one.
    installation.WriteInSensorFolder(classic, ThirtyTwoBitCopy(FileBytes(folder / classic)));
    const ChildResult old = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(old.exitCode, 1);
    EXPECT_EQ(Comparable(old.output),
              ProfileLines(sensor) + "Library........: Error 1050: RFC library " + classic +
                  " cannot be loaded (a 32-bit library; the sensor needs a 64-bit one)...\n" +
                  choice +
                  Ending("the sensor changed none", 2,
                         ErrorDocumentText("Error 1050: RFC library " + classic +
                                           " cannot be loaded (a 32-bit library; the sensor "
                                           "needs a 64-bit one)..."),
                         "What to do.....: remove the 32-bit " + classic +
                             " from beside the sensor, or set RfcLibrary=" + netWeaver + " in \"" +
                             SettingsPathOf(sensor) + "\": without RfcLibrary= the sensor takes " +
                             classic + " first, and the 64-bit " + netWeaver +
                             " beside it is the library to load"));

    // With the classic library gone, the NetWeaver one loads and the logon succeeds.
    fs::remove(folder / classic);
    const ChildResult removed = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(removed.exitCode, 0) << removed.output;
    EXPECT_NE(Comparable(removed.output)
                  .find("Library........: " + netWeaver +
                        ", SAP's NetWeaver RFC library, loaded in n ms\nLogon..........: done"),
              std::string::npos)
        << removed.output;
}

// A systems line longer than the sensor reads serves its first systems only: the sensor stays
// green, and diagnose says what listing says and names the line to split.
TEST(DiagnoseClassicProgramTest, SystemsLineLongerThanTheSensorReads) {
    RfcInstallation installation(RfcKind::Classic);
    std::string systems;
    std::string landscape;
    // 22 profiles, S1000.P00 to S1021.P00, each with the destination PRD. With the 20 characters
    // before them, the systems line holds 240 characters.
    for (int i = 0; i < 22; ++i) {
        const std::string name = "S" + std::to_string(1000 + i);
        installation.Profile(name + ".P00", {.destination = "PRD"});
        systems += name + ".P00#";  // 10 characters each
    }
    installation.Profile("PRD.P00");
    installation.Landscape(SystemSection("PRD"));
    // The cut takes the "#" of the 18th system, which runs into the next line's first.
    installation.WriteInSensorFolder(
        "Vantorix.Prf", "# Gsng: xxxxxxxxxxxx" + systems + "\r\n# Gsng: xxxxxxxxxxxxPRD.P00#\r\n");
    // The sensor stays green: it counts 18 systems and serves 17, the 18th being the cut entry,
    // which finds no profile.
    const ChildResult sensorRun = installation.Run({"X", "ITEM=No_of_Locks"});
    EXPECT_EQ(sensorRun.exitCode, 0);
    EXPECT_NE(sensorRun.output.find("NoSystems=18, Processed=17, Failed=0"), std::string::npos)
        << sensorRun.output;
    const ChildResult result =
        installation.RunToolBesideSensor({"diagnose", "X", "ITEM=No_of_Locks"});
    // diagnose exits with 1 and names the line and the column where the sensor stops reading.
    EXPECT_EQ(result.exitCode, 1);
    const std::string report = Comparable(result.output);
    EXPECT_NE(report.find("\nListing........: line 1: this line is longer than the sensor reads "
                          "(198 characters before its line end): the systems after column 198 "
                          "are not served; put them on a systems line of their own\n"),
              std::string::npos)
        << report;
    // After the remedy for the line, the cut entry S1017.P00PRD.P00 is named and explained.
    EXPECT_TRUE(report.ends_with(
        "Systems........: S1017.P00PRD.P00: not served: its profile is not there\n"
        "What to do.....: put the systems after column 198 of line 1 of " +
        kSensorFolder +
        "Vantorix.Prf on a systems line of their own: the sensor reads a line only so far and "
        "serves none of the systems beyond, without a failure\n"
        "Also to do.....: S1017.P00PRD.P00: its entry is what is left of a system where line 1 of "
        "the "
        "listing is cut, since the sensor reads a line only so far: put the systems after column "
        "198 of that line on a systems line of their own\n"))
        << report;
}

// A folder in the place of the profile: the search notes "not a file", and the remedy says to
// put the profile there instead.
TEST(DiagnoseClassicProgramTest, FolderInThePlaceOfTheProfile) {
    RfcInstallation installation(RfcKind::Classic);
    installation.Landscape(SystemSection("PRD"));
    // A folder named PRD.P00 where the profile should lie.
    fs::create_directories(installation.CustomSensorFolder() / "PRD.P00");
    const ChildResult result = installation.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string report = Comparable(result.output);
    EXPECT_NE(report.find("Profile search.: " + kSensorFolder + "PRD.P00: not a file\n"),
              std::string::npos)
        << report;
    EXPECT_TRUE(report.ends_with("What to do.....: put the profile PRD.P00 in the place of " +
                                 kSensorFolder +
                                 "PRD.P00, which is not a file (a folder of that name): the "
                                 "search looks for the profile there\n"))
        << report;
}

// DiagnoseProgramTest and DiagnoseStepTest run with both kinds; DiagnoseListingTest runs once for
// each multi-system setup, named by SetupName.
INSTANTIATE_TEST_SUITE_P(BothLibraries, DiagnoseProgramTest,
                         ::testing::Values(RfcKind::Classic, RfcKind::NetWeaver), KindName);
INSTANTIATE_TEST_SUITE_P(BothLibraries, DiagnoseStepTest,
                         ::testing::Values(RfcKind::Classic, RfcKind::NetWeaver), KindName);
INSTANTIATE_TEST_SUITE_P(EverySetup, DiagnoseListingTest, ::testing::ValuesIn(MultiSystemSetups()),
                         SetupName);

}  // namespace
}  // namespace trevalunda::testing
