// A landscape that PRTG can explain, against both stand-ins, one system after another and side by
// side with the same bytes: the summary text names every listed system that got no value and
// why (SummaryNames), within 1,000 characters; a system on another database is skipped
// (OtherDatabase=Skip) or ends the run at its place as before; the run log names each
// unmeasured system; repeated labels get channels of their own; the profile tool counts the
// channels of a listing and warns above PRTG's 50.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <utility>
#include <vector>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

const std::string kOpening = "\n<Prtg>\n\n";
const std::string kOwnSensor = "Sensor=\"SAP Trevalunda\"";

std::string Channel(const std::string& name, const std::string& value) {
    return "\n<Result><Channel>" + name + "</Channel>\n<Value>" + value + "</Value></Result>\n";
}

std::string Counts(int systems, int processed, int failed) {
    return "(***) No_of_Locks: NoSystems=" + std::to_string(systems) +
           ", Processed=" + std::to_string(processed) + ", Failed=" + std::to_string(failed) + " ";
}

std::string Summary(const std::string& text) {
    return "\n<Text>" + text + "</Text>\n\n</Prtg>\n\n";
}

// The global listing of the sensor LOCKS, its systems spread over as many systems lines as
// they need: the sensor reads at most 178 characters of systems from one line.
std::string GlobalListing(const std::vector<std::string>& entries,
                          const std::string& labelKind = ",Alias") {
    std::string text = "; the systems of the sensor LOCKS\r\n";
    std::string systems;
    for (const std::string& entry : entries) {
        if (systems.size() + entry.size() + 1 > 178) {
            text += "# GSNG: LOCKS     : " + systems + "\r\n";
            systems.clear();
        }
        systems += entry + "#";
    }
    text += "# GSNG: LOCKS     : " + systems + "\r\n";
    return text + "# GSNX: LOCKS     : Item=No_of_Locks," + kOwnSensor + labelKind + "\r\n";
}

// The lines of the run log that name the systems without a value.
std::string UnmeasuredLines(const std::string& log) {
    static const std::regex kLine("0 Unmeasured [^\n]*\n");
    std::string lines;
    for (auto match = std::sregex_iterator(log.begin(), log.end(), kLine);
         match != std::sregex_iterator(); ++match) {
        lines += match->str();
    }
    return lines;
}

// The first system's logon takes a while, so that side by side the others are done before it.
const std::string kSlowLogon = "LogonMilliseconds=150\n";

class ExplainedLandscapeTest : public ::testing::TestWithParam<MultiSystemSetup> {
  protected:
    ExplainedLandscapeTest() : installation_(GetParam()) {
        for (const char* name : {"PRD", "QAS", "MSQ", "DEV", "TST"}) {
            installation_.Profile(std::string(name) + ".P00",
                                  {.destination = name, .hostname = Host(name)});
        }
    }

    static std::string Host(std::string name) {
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return "sap" + name;
    }

    void Listing(const std::vector<std::string>& entries, const std::string& labelKind = ",Alias") {
        installation_.WriteInSensorFolder("SAP Vantorix.Gbl", GlobalListing(entries, labelKind));
    }

    RfcInstallation installation_;
};

INSTANTIATE_TEST_SUITE_P(EverySetup, ExplainedLandscapeTest,
                         ::testing::ValuesIn(MultiSystemSetups()), SetupName);

// A missing profile, a wrong password, a system on Microsoft SQL Server and a failed lock-waiter
// call, each named with its reason in listing order; the run log names each of them too.
TEST_P(ExplainedLandscapeTest, EveryReasonOfBothLibrariesInOneListing) {
    installation_.Settings("SummaryNames=Yes\nOtherDatabase=Skip\n");
    installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) +
                            SystemSection("QAS", "Password=changed", 1) +
                            SystemSection("MSQ", "DatabaseSystem=MSSQL", 2) +
                            SystemSection("DEV", "LockWaitersReceiveCode=2\nException=BUSY", 3) +
                            SystemSection("TST", "", 4));
    Listing({"PRD.P00", "XXX.P00", "QAS.P00", "MSQ.P00", "DEV.P00", "TST.P00"});
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS ,SYSLOG"});
    EXPECT_EQ(result.output,
              AsStandardOutput(kOpening + Channel("PRD", "3") + Channel("TST", "4") +
                               Summary(Counts(6, 2, 3) +
                                       "Unmeasured: XXX (profile missing), QAS (logon failed), "
                                       "MSQ (not Oracle: MSSQL), DEV (Error 1012) ")));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(UnmeasuredLines(installation_.ReadWorking("trevalunda.log")),
              "0 Unmeasured XXX.P00 (profile missing)\n"
              "0 Unmeasured QAS.P00 (logon failed)\n"
              "0 Unmeasured MSQ.P00 (not Oracle: MSSQL)\n"
              "0 Unmeasured DEV.P00 (Error 1012)\n");
}

// With every system measured the text is the design's, whatever SummaryNames says.
TEST_P(ExplainedLandscapeTest, NothingUnmeasuredLeavesTheTextAsDesigned) {
    installation_.Settings("SummaryNames=yes\n");
    installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) + SystemSection("QAS", "", 0));
    Listing({"PRD.P00", "QAS.P00"});
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Channel("PRD", "3") + Channel("QAS", "0") +
                               Summary(Counts(2, 2, 0))));
}

// 69 missing profiles beside one measured system: as many as fit within 1,000 characters are
// named, the rest counted.
TEST_P(ExplainedLandscapeTest, TextKeepsWithinAThousandCharacters) {
    installation_.Settings("SummaryNames=Yes\n");
    installation_.Landscape(SystemSection("PRD", kSlowLogon, 3));
    std::vector<std::string> entries{"PRD.P00"};
    std::string named;
    for (int i = 10; i < 79; ++i) {
        const std::string label = "MISSING_SYSTEM_" + std::to_string(i);
        entries.push_back(label + ".P00");
        if (i < 34) {
            named += label + " (profile missing), ";
        }
    }
    Listing(entries);
    const std::string text = Counts(70, 1, 0) + "Unmeasured: " + named + "and 45 more ";
    ASSERT_LE(text.size(), 1000U);
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Channel("PRD", "3") + Summary(text)));
}

// A system on Microsoft SQL Server first, in the middle and last: skipped, it counts as failed
// and the others keep their channels; stopped (the default), it ends the run at its place, and
// the run log names it with its database either way.
TEST_P(ExplainedLandscapeTest, SystemOnAnotherDatabaseSkippedOrStoppedAtItsPlace) {
    installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) + SystemSection("QAS", "", 1) +
                            SystemSection("MSQ", "DatabaseSystem=MSSQL", 0));
    const std::string stopped =
        "<Error>1</Error>\n<Text>Error 1018: DataBase mismatch !</Text>\n</Prtg>\n";
    struct Case {
        std::vector<std::string> entries;
        std::string settings;
        std::string output;
        int exitCode;
    } cases[] = {
        {{"MSQ.P00", "PRD.P00", "QAS.P00"},
         "OtherDatabase=Skip\n",
         kOpening + Channel("PRD", "3") + Channel("QAS", "1") + Summary(Counts(3, 2, 1)),
         0},
        {{"PRD.P00", "MSQ.P00", "QAS.P00"},
         "OtherDatabase=SKIP\nSummaryNames=Yes\n",
         kOpening + Channel("PRD", "3") + Channel("QAS", "1") +
             Summary(Counts(3, 2, 1) + "Unmeasured: MSQ (not Oracle: MSSQL) "),
         0},
        {{"PRD.P00", "QAS.P00", "MSQ.P00"},
         "OtherDatabase=Skip\n",
         kOpening + Channel("PRD", "3") + Channel("QAS", "1") + Summary(Counts(3, 2, 1)),
         0},
        {{"MSQ.P00", "PRD.P00", "QAS.P00"}, "OtherDatabase=Stop\n", kOpening + stopped, 2},
        {{"PRD.P00", "MSQ.P00", "QAS.P00"}, "", kOpening + Channel("PRD", "3") + stopped, 2},
        {{"PRD.P00", "QAS.P00", "MSQ.P00"},
         "SummaryNames=Yes\n",
         kOpening + Channel("PRD", "3") + Channel("QAS", "1") + stopped,
         2},
    };
    for (const Case& c : cases) {
        installation_.Settings(c.settings);
        installation_.Write("Work/trevalunda.log", "");
        Listing(c.entries);
        const std::string what = c.settings + c.entries[0] + " " + c.entries[1];
        const ChildResult result = installation_.Run({"GLOBAL", "LOCKS ,SYSLOG"});
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << what;
        EXPECT_EQ(result.exitCode, c.exitCode) << what;
        EXPECT_EQ(UnmeasuredLines(installation_.ReadWorking("trevalunda.log")),
                  "0 Unmeasured MSQ.P00 (not Oracle: MSSQL)\n")
            << what;
    }
}

// Two systems on one host, named by host: the second channel is renamed, and a third one alike
// gets the next number; a system labelled like a summary channel is renamed when the summary
// channels are written.
TEST_P(ExplainedLandscapeTest, RepeatedLabelsGetChannelsOfTheirOwn) {
    std::string landscape;
    for (const char* name : {"PRD", "QAS", "DEV"}) {
        const int number = name[0] == 'P' ? 0 : name[0] == 'Q' ? 1 : 2;
        installation_.Profile(
            std::string(name) + ".P00",
            {.destination = name, .hostname = "sapt001", .sysnr = "0" + std::to_string(number)});
        landscape += "[" + std::string(name) + "]\nDestination=" + name +
                     "\nHost=sapt001\nSystemNumber=" + std::to_string(number) +
                     "\nClient=100\nUser=MONITOR\nPassword=secret\nLockWaiters=" +
                     std::to_string(number + 1) + "\n" + (number == 0 ? kSlowLogon : "") + "\n";
    }
    installation_.Profile("Failed.P00", {.destination = "TST", .hostname = "saptst"});
    installation_.Landscape(landscape + SystemSection("TST", "", 7));

    Listing({"PRD.P00", "QAS.P00", "TST.P00", "DEV.P00"}, ",Host");
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Channel("sapt001", "1") + Channel("sapt001 (2)", "2") +
                               Channel("saptst", "7") + Channel("sapt001 (3)", "3") +
                               Summary(Counts(4, 4, 0))));

    installation_.Settings("SummaryChannels=Yes\n");
    Listing({"Failed.P00", "PRD.P00"});
    const std::string summaryChannels =
        "\n<Result><Channel>Systems</Channel>\n<Value>2</Value></Result>\n" +
        Channel("Processed", "2") + Channel("Failed", "0") +
        "\n<Result><Channel>Unmeasured</Channel>\n<Value>0</Value>\n<LimitMode>1</LimitMode>"
        "\n<LimitMaxError>0</LimitMaxError></Result>\n";
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Channel("Failed (2)", "7") + Channel("PRD", "1") +
                               summaryChannels + Summary(Counts(2, 2, 0))));
}

// Settings that the sensor refuses, on line 2 after the line that names the stand-in.
TEST(ExplainedLandscapeSettingsTest, SettingsThatAreRefused) {
    RfcInstallation installation;
    installation.Profile("PRD.P00");
    installation.WriteInSensorFolder("SAP Vantorix.Gbl", GlobalListing({"PRD.P00"}));
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"SummaryNames=Maybe", "Error 1058: Invalid SummaryNames Maybe"},
        {"summarynames=", "Error 1058: Invalid SummaryNames "},
        {"OtherDatabase=Continue", "Error 1059: Invalid OtherDatabase Continue"},
        {"OtherDatabase=Skip it", "Error 1059: Invalid OtherDatabase Skip it"},
    };
    for (const Case& c : cases) {
        installation.Settings(c.line + "\n");
        const ChildResult result = installation.Run({"GLOBAL", "LOCKS"});
        EXPECT_EQ(result.output, ErrorDocumentFor(c.message + " in trevalunda.ini line 2..."))
            << c.line;
        EXPECT_EQ(result.exitCode, 2) << c.line;
    }
}

// The same summary text in the message and line forms, with a renamed channel.
TEST(ExplainedLandscapeFormsTest, SameTextInEveryForm) {
    // The front-end modes read the listing and the profiles from the working folder. QAS asks
    // PRD's host for a client that it does not have.
    RfcInstallation installation;
    installation.Write("Work/PRD.P00", ProfileText());
    installation.Write("Work/QAS.P00",
                       ProfileText({.destination = "QAS", .client = "200", .hostname = "sapprd"}));
    installation.Write("Work/SAP Vantorix.Gbl",
                       GlobalListing({"PRD.P00", "QAS.P00", "PRD.P00", "XXX.P00"}, ",Host"));
    installation.Landscape(SystemSection("PRD", "", 3));
    const std::string text =
        Counts(4, 2, 1) + "Unmeasured: sapprd (2) (logon failed), XXX.P00 (profile missing) ";
    struct Case {
        std::string mode;
        std::string output;
    } cases[] = {
        {"Morvale", kOpening + Channel("sapprd", "3") + Channel("sapprd (3)", "3") + Summary(text)},
        {"Brevanta",
         "\n\n\nMessage.sapprd: sapprd (#)\nStatistic.sapprd: 3"
         "\n\nMessage.sapprd__3_: sapprd (3) (#)\nStatistic.sapprd__3_: 3\n# " +
             text + "\n\n"},
        {"Kestrin", "\n\n> sapprd: 3 #\n> sapprd (3): 3 #\n# " + text + "\n\n"},
    };
    for (const Case& c : cases) {
        installation.Settings("OutputMode=" + c.mode + "\nSummaryNames=Yes\n");
        EXPECT_EQ(installation.Run({"GLOBAL", "LOCKS"}).output, AsStandardOutput(c.output))
            << c.mode;
    }
}

// The classic library's logon through a prepared configuration cannot pass a password with a
// blank: the sensor refuses the logon data.
TEST(ExplainedLandscapeClassicTest, RefusedLogonDataIsNamed) {
    RfcInstallation installation(RfcKind::Classic, "SummaryNames=Yes\n");
    installation.Profile("PRD.P00");
    installation.Profile("QAS.P00",
                         {.destination = "QAS", .password = "two words", .hostname = "sapqas"});
    installation.Write("Work/SapRfc.QAS", "DEST=QAS\r\nTYPE=A\r\nASHOST=sapqas\r\nSYSNR=00\r\n");
    installation.Landscape(SystemSection("PRD", "", 3) + SystemSection("QAS", "", 1));
    installation.WriteInSensorFolder("SAP Vantorix.Gbl", GlobalListing({"PRD.P00", "QAS.P00"}));
    const ChildResult result = installation.Run({"GLOBAL", "LOCKS ,SYSLOG"});
    EXPECT_EQ(result.output,
              AsStandardOutput(kOpening + Channel("PRD", "3") +
                               Summary(Counts(2, 1, 1) + "Unmeasured: QAS (logon data refused) ")));
    EXPECT_EQ(UnmeasuredLines(installation.ReadWorking("trevalunda.log")),
              "0 Unmeasured QAS.P00 (logon data refused)\n");
}

// With SAP's NetWeaver library a system that does not answer is given up after SystemTimeout,
// in the step it hangs in; one at a time and side by side give the same bytes.
class ExplainedLandscapeNetWeaverTest : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(OneByOneAndSideBySide, ExplainedLandscapeNetWeaverTest,
                         ::testing::Values("Parallel=1\n", "Parallel=8\n"),
                         [](const ::testing::TestParamInfo<std::string>& setup) {
                             return setup.param == "Parallel=1\n" ? std::string("OneByOne")
                                                                  : std::string("SideBySide");
                         });

TEST_P(ExplainedLandscapeNetWeaverTest, NoAnswerNamesTheStep) {
    RfcInstallation installation(RfcKind::NetWeaver,
                                 GetParam() + "SystemTimeout=1\nSummaryNames=Yes\n");
    std::vector<std::string> entries;
    std::string landscape;
    const std::pair<const char*, const char*> systems[] = {
        {"PRD", ""},
        {"QAS", "Hang=logon\nHangSeconds=3"},
        {"DEV", "Hang=RFC_SYSTEM_INFO\nHangSeconds=3"},
        {"TST", "Hang=S_DB_EXCLUSIVE_LOCK_WAITERS\nHangSeconds=3"},
        {"QA2", ""},
    };
    for (const auto& [name, faults] : systems) {
        std::string host = std::string("sap") + name;
        for (char& c : host) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        installation.Profile(std::string(name) + ".P00", {.destination = name, .hostname = host});
        landscape += SystemSection(name, faults, 2);
        entries.push_back(std::string(name) + ".P00");
    }
    installation.Landscape(landscape);
    installation.WriteInSensorFolder("SAP Vantorix.Gbl", GlobalListing(entries));
    const ChildResult result = installation.Run({"GLOBAL", "LOCKS ,SYSLOG"});
    EXPECT_EQ(result.output,
              AsStandardOutput(kOpening + Channel("PRD", "2") + Channel("QA2", "2") +
                               Summary(Counts(5, 2, 3) +
                                       "Unmeasured: QAS (no answer in logon), DEV (no answer in "
                                       "RFC_SYSTEM_INFO), TST (no answer in "
                                       "S_DB_EXCLUSIVE_LOCK_WAITERS) ")));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(UnmeasuredLines(installation.ReadWorking("trevalunda.log")),
              "0 Unmeasured QAS.P00 (no answer in logon)\n"
              "0 Unmeasured DEV.P00 (no answer in RFC_SYSTEM_INFO)\n"
              "0 Unmeasured TST.P00 (no answer in S_DB_EXCLUSIVE_LOCK_WAITERS)\n");
}

// The landscape of 40 systems that a new user tried: two hang at their logon, one in the lock
// call, one has a wrong password and one runs on Microsoft SQL Server. With SummaryNames=Yes and
// OtherDatabase=Skip PRTG gets a whole document with the 35 measured channels and a text that
// names the five others.
TEST_P(ExplainedLandscapeNetWeaverTest, FortySystemsThatPrtgCanExplain) {
    RfcInstallation installation(
        RfcKind::NetWeaver, GetParam() + "SystemTimeout=1\nSummaryNames=Yes\nOtherDatabase=Skip\n");
    const std::map<int, std::string> faults = {
        {9, "Hang=logon\nHangSeconds=3"}, {17, "Hang=S_DB_EXCLUSIVE_LOCK_WAITERS\nHangSeconds=3"},
        {21, "Password=changed"},         {27, "Hang=logon\nHangSeconds=3"},
        {33, "DatabaseSystem=MSSQL"},
    };
    std::vector<std::string> entries;
    std::string landscape;
    std::string channels;
    int channelCount = 0;
    for (int i = 1; i <= 40; ++i) {
        const std::string name = (i < 10 ? "S0" : "S") + std::to_string(i);
        const std::string host = "sap" + std::string(i < 10 ? "s0" : "s") + std::to_string(i);
        installation.Profile(name + ".P00", {.destination = name, .hostname = host});
        const auto fault = faults.find(i);
        landscape += SystemSection(name, fault == faults.end() ? "" : fault->second, i);
        entries.push_back(name + ".P00");
        if (fault == faults.end()) {
            channels += Channel(name, std::to_string(i));
            ++channelCount;
        }
    }
    ASSERT_EQ(channelCount, 35);
    installation.Landscape(landscape);
    installation.WriteInSensorFolder("SAP Vantorix.Gbl", GlobalListing(entries));
    const ChildResult result = installation.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.output,
              AsStandardOutput(
                  kOpening + channels +
                  Summary(Counts(40, 35, 5) +
                          "Unmeasured: S09 (no answer in logon), S17 (no answer in "
                          "S_DB_EXCLUSIVE_LOCK_WAITERS), S21 (logon failed), S27 (no answer in "
                          "logon), S33 (not Oracle: MSSQL) ")));
    EXPECT_EQ(result.exitCode, 0);
}

// The profile tool counts a listing's channels, with the summary channels that the settings
// beside the sensor switch on, warns above PRTG's 50 and names each renamed channel.
TEST(ExplainedLandscapeToolTest, ListingCountsTheChannelsAndWarnsAboveFifty) {
    RfcInstallation installation;
    std::vector<std::string> entries;
    for (int i = 0; i < 48; ++i) {
        entries.push_back("S" + std::to_string(100 + i) + ".P00");
    }
    entries.push_back("S100.P01");
    installation.WriteInSensorFolder("SAP Vantorix.Gbl", GlobalListing(entries));
    const std::string renamed =
        "SAP Vantorix.Gbl:4: system 49 \"S100.P01\": renamed to \"S100 (2)\", since system 1 "
        "\"S100.P00\" has the channel \"S100\" and PRTG keeps one channel per name\n";
    const ChildResult plain = installation.RunProfileTool({"listing", "SAP Vantorix.Gbl", "LOCKS"});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_TRUE(plain.output.ends_with(
        AsStandardOutput(renamed +
                         "SAP Vantorix.Gbl:5: a run writes up to 49 channels, one for each listed "
                         "system\n")))
        << plain.output;

    installation.Settings("SummaryChannels=Yes\n");
    const ChildResult summary = installation.RunToolBesideSensorIn(
        installation.CustomSensorFolder(), {"listing", "SAP Vantorix.Gbl", "LOCKS"});
    EXPECT_TRUE(summary.output.ends_with(AsStandardOutput(
        renamed +
        "SAP Vantorix.Gbl:5: a run writes up to 53 channels: one for each of the 49 listed "
        "systems and the 4 summary channels (SummaryChannels=Yes)\n"
        "SAP Vantorix.Gbl:5: warning: 53 channels are more than the 50 that PRTG supports in one "
        "EXE/XML sensor, which loses usability and speed beyond them: spread the systems over "
        "several sensors, each with a sensor name of its own in the global listing (its own "
        "\"# GSNG:\" and \"# GSNX:\" lines) and a PRTG sensor of its own\n")))
        << summary.output;
}

// diagnose of a listing counts the channels, names a renamed channel, and names a system on
// another database with its database in its closing lines, whatever OtherDatabase says.
TEST(ExplainedLandscapeToolTest, DiagnoseNamesTheSystemOnAnotherDatabase) {
    RfcInstallation installation;
    installation.Profile("PRD.P00");
    installation.Profile("MSQ.P00", {.destination = "MSQ", .hostname = "sapmsq"});
    installation.Landscape(SystemSection("PRD", "", 3) +
                           SystemSection("MSQ", "DatabaseSystem=MSSQL", 0));
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     GlobalListing({"PRD.P00", "MSQ.P00", "PRD.P00"}));
    const std::string database =
        "Database.......: MSSQL on host hMSQ (RFC_SYSTEM_INFO in n ms): not Oracle, which the "
        "sensor measures alone\n";
    const ChildResult stopped = installation.RunToolBesideSensor({"diagnose", "GLOBAL", "LOCKS"});
    EXPECT_EQ(stopped.exitCode, 1);
    const std::string stoppedReport = WithoutDurations(stopped.output);
    for (const std::string& line : {
             std::string("Channels.......: a run writes up to 3 channels, one for each listed "
                         "system\n"),
             database,
             std::string("Systems........: MSQ.P00: ended the run with Error 1018: DataBase "
                         "mismatch !: its database is MSSQL, not Oracle\n"),
             std::string("Systems........: PRD.P00: not served: the run ended before its turn\n"),
         }) {
        EXPECT_NE(stoppedReport.find(AsStandardOutput(line)), std::string::npos)
            << line << stoppedReport;
    }
    EXPECT_NE(stoppedReport.find(AsStandardOutput(
                  "What to do.....: MSQ.P00: take it out of the listing: its system runs on MSSQL, "
                  "and the sensor measures systems on Oracle only; until then OtherDatabase=Skip "
                  "in \"")),
              std::string::npos)
        << stoppedReport;

    installation.Settings("OtherDatabase=Skip\n");
    const ChildResult skipped = installation.RunToolBesideSensor({"diagnose", "GLOBAL", "LOCKS"});
    EXPECT_EQ(skipped.exitCode, 1);
    const std::string skippedReport = WithoutDurations(skipped.output);
    for (const std::string& line : {
             database,
             std::string("Channel........: renamed to \"PRD (2)\", since system 1 \"PRD.P00\" has "
                         "the channel \"PRD\" and PRTG keeps one channel per name\n"),
             std::string("Systems........: MSQ.P00: failed: its database is MSSQL, not Oracle "
                         "(OtherDatabase=Skip: the run went on)\n"),
             std::string("What to do.....: MSQ.P00: take it out of the listing: its system runs "
                         "on MSSQL, and the sensor measures systems on Oracle only\n"),
         }) {
        EXPECT_NE(skippedReport.find(AsStandardOutput(line)), std::string::npos)
            << line << skippedReport;
    }
}

}  // namespace
}  // namespace trevalunda::testing
