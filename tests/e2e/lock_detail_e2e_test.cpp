// The lock waiters' lines against both stand-ins: ",DETAIL" of a single-system run in every
// form, the items Longest_Wait, Oldest_Lock and Blockers of a multi-system run in every setup,
// the limits of the wait channels, and what the library must give: the same calls as before
// without the request, its refusal of the lines when it lacks the row functions, and a failed
// row read.

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

// The sensor field written into every listing entry of these tests, in Listing and in the rowless
// test.
const std::string kOwnSensor = "Sensor=\"SAP Trevalunda\"";

// PRD's four waiters: two wait longest (90 s), the first of them on SAPSR3.NRIV behind
// session 203; one lock is held 600 s; three holder sessions block (203 twice, by host and
// SID); negative times count as 0, empty and zero-padded texts show as "?".
const std::string kPrdWaiters =
    "LockWaiters=0\n"
    "Waiter=SAPSR3.NRIV|203|sapprd01|4711|317|sapprd02|5120|180|90|6|row lock on NRIV\n"
    "Waiter=SAPSR3.VBHDR|204|sapprd01|4712|318|sapprd03|5121|600|90|6|the same wait, later\n"
    "Waiter=SAPSR3.DDLOG|203|sapprd01|4711|319|\\0|2|-5|-7|-1|\n"
    "Waiter=|203|sapprd09\\0\\0|3|320|x|4|10|20|6|\\0\\0\n";
// The count is the four Waiter lines. Longest_Wait names the first of the two 90 s waits (NRIV),
// and its "held … for 180 s" is that waiter's holder, not the 600 s of VBHDR, which appears only
// as the Oldest_Lock channel.
const std::string kPrdText =
    "(PRD) Oracle-Locks: No_of_Locks=4 Longest_Wait=90 s (SAPSR3.NRIV, held by session 203 on "
    "sapprd01 for 180 s) Blockers=3 ";
// QAS's one waiter has a text that the XML form must escape, a holder without a host and a
// lock held for a negative time.
const std::string kQasWaiters = "LockWaiters=0\nWaiter=<A&B>|7|\\0\\0|1|2|h|3|-5|12|6|x\n";

// The unit goes right after the channel name and the extra limit elements after the value; for
// example XmlChannel("Blockers", "3") gives
// "\n<Result><Channel>Blockers</Channel>\n<Value>3</Value></Result>\n".
std::string XmlChannel(const std::string& name, const std::string& value,
                       const std::string& extra = "", const std::string& unit = "") {
    return "\n<Result><Channel>" + name + "</Channel>" + unit + "\n<Value>" + value + "</Value>" +
           extra + "</Result>\n";
}

const std::string kSeconds = "\n<Unit>TimeSeconds</Unit>";

// The Brevanta form: a Message line naming the key with its unit, followed by a Statistic line
// with the value; counts use "#", times "sec".
std::string MessageChannel(const std::string& key, const std::string& value,
                           const std::string& unit = "#") {
    return "\n\nMessage." + key + ": " + key + " (" + unit + ")\nStatistic." + key + ": " + value;
}

// The Kestrin form: one "> name: value unit" line per channel.
std::string LineChannel(const std::string& name, const std::string& value,
                        const std::string& unit = "#") {
    return "\n> " + name + ": " + value + " " + unit;
}

// The installation of each test, with the profiles both in the custom-sensor folder (PRTG's
// mode, run in the working folder) and in the working folder of the front-end modes, and the
// landscape in both working folders.
class LockDetailTest : public ::testing::Test {
  protected:
    explicit LockDetailTest(const MultiSystemSetup& setup = {RfcKind::Classic, "", "Classic"})
        : installation_(setup) {
        // Each profile's host is the system name in lower case after "sap", so "PRD" gives
        // "sapprd".
        for (const char* name : {"PRD", "QAS", "DEV", "TST"}) {
            std::string host = std::string("sap") + name;
            // Casting to unsigned char keeps std::tolower defined for any byte.
            for (char& c : host) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            AddFile(std::string(name) + ".P00",
                    ProfileText({.destination = name, .hostname = host}));
        }
        // TST's section with LockWaitersReceiveCode=1 is the system that the listing test expects
        // to be counted as failed.
        Landscape(SystemSection("PRD", kPrdWaiters) + SystemSection("QAS", kQasWaiters) +
                  SystemSection("DEV", "", 0) + SystemSection("TST", "LockWaitersReceiveCode=1"));
    }

    // Each file is written twice: the default mode reads the sensor folder, while the front-end
    // modes read their working folder "Front".
    void AddFile(const std::string& name, const std::string& text) {
        installation_.WriteInSensorFolder(name, text);
        installation_.Write("Front/" + name, text);
    }

    // The landscape goes to the installation's own place and also to "Front" as rfcsim.ini, so
    // runs in both working folders see the same systems.
    void Landscape(const std::string& text) {
        installation_.Landscape(text);
        installation_.Write("Front/rfcsim.ini", text);
    }

    // Writes the listing with '#'-separated profile names and one item entry, using "\r\n" line
    // ends; a later call replaces the file.
    void Listing(const std::string& systems, const std::string& item) {
        AddFile("SAP Vantorix.Gbl", "# GSNG: LOCKS     : " + systems +
                                        "\r\n# GSNX: LOCKS     : Item=" + item + "," + kOwnSensor +
                                        ",Alias\r\n");
    }

    // Runs the sensor with the settings; the front-end modes read the profiles of their
    // working folder.
    ChildResult Scan(const std::string& settings, const std::vector<std::string>& arguments) {
        installation_.Settings(settings);
        // Any OutputMode= line selects a run in Drive()/"Front"; without one the sensor runs in
        // the ordinary working folder.
        const bool frontEnd = settings.find("OutputMode=") != std::string::npos;
        return frontEnd ? installation_.RunIn(installation_.Drive() / "Front", arguments)
                        : installation_.Run(arguments);
    }

    // Removes rfcsim.journal so that Journal() afterwards shows only what the following runs
    // record.
    void ForgetJournal() { fs::remove(installation_.WorkingFolder() / "rfcsim.journal"); }

    RfcInstallation installation_;
};

class LockDetailKindTest : public LockDetailTest, public ::testing::WithParamInterface<RfcKind> {
  protected:
    // GetParam() is available in the constructor of a value-parameterized fixture; only the
    // library kind is passed, with empty texts.
    LockDetailKindTest() : LockDetailTest({GetParam(), "", ""}) {}
};

INSTANTIATE_TEST_SUITE_P(BothLibraries, LockDetailKindTest,
                         ::testing::Values(RfcKind::Classic, RfcKind::NetWeaver), KindName);

class LockDetailListingTest : public LockDetailTest,
                              public ::testing::WithParamInterface<MultiSystemSetup> {
  protected:
    // Each MultiSystemSetup runs the whole listing test, so every setup must produce the same
    // bytes.
    LockDetailListingTest() : LockDetailTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(EverySetup, LockDetailListingTest,
                         ::testing::ValuesIn(MultiSystemSetups()), SetupName);

TEST_P(LockDetailKindTest, DetailInEveryForm) {
    // In the XML form the Text holds only the sentence; Oldest_Lock appears only as a channel, and
    // both time channels carry the TimeSeconds unit.
    const std::string xml = "\n<Prtg>\n\n<Text>" + kPrdText + "</Text>\n" +
                            XmlChannel("No_of_Locks", "4") +
                            XmlChannel("Longest_Wait", "90", "", kSeconds) +
                            XmlChannel("Oldest_Lock", "600", "", kSeconds) +
                            XmlChannel("Blockers", "3") + "\n</Prtg>\n";
    const std::string message = "\n# " + kPrdText + MessageChannel("No_of_Locks", "4") +
                                MessageChannel("Longest_Wait", "90", "sec") +
                                MessageChannel("Oldest_Lock", "600", "sec") +
                                MessageChannel("Blockers", "3") + "\n";
    const std::string line = "\n# " + kPrdText + LineChannel("No_of_Locks", "4") +
                             LineChannel("Longest_Wait", "90", "sec") +
                             LineChannel("Oldest_Lock", "600", "sec") +
                             LineChannel("Blockers", "3") + "\n";
    // The cases show that ",DETAIL" is matched in any letter case, among other keywords and after
    // "CH=4". A Kestrin run with CH=n prints only that channel's value, e.g. "90\n" for channel 2.
    // WaitError=0600 comes out as 600, LockError sets limits only on No_of_Locks, and without
    // ",DETAIL" WaitWarning changes nothing.
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {"EXEXML", "", {"PRD", ",DETAIL"}, xml},
        {"any letter case, among other keywords", "", {"PRD", ",SYSLOG", ",Detail"}, xml},
        {"Lumotex", "OutputMode=Lumotex\n", {"PRD", ",DETAIL"}, xml},
        {"Morvale", "OutputMode=Morvale\n", {"PRD", ",detail"}, xml},
        {"Brevanta", "OutputMode=Brevanta\n", {"PRD", ",DETAIL"}, message},
        {"Kestrin", "OutputMode=Kestrin\n", {"PRD", ",DETAIL"}, line},
        {"Kestrin, channel 2", "OutputMode=Kestrin\n", {"PRD", ",DETAIL CH=2"}, "90\n"},
        {"Kestrin, channel 3", "OutputMode=Kestrin\n", {"PRD", ",DETAIL CH=3"}, "600\n"},
        {"Kestrin, channel 4", "OutputMode=Kestrin\n", {"PRD", "CH=4,DETAIL"}, "3\n"},
        {"escaped texts, a holder without host",
         "",
         {"QAS", ",DETAIL"},
         "\n<Prtg>\n\n<Text>(QAS) Oracle-Locks: No_of_Locks=1 Longest_Wait=12 s (&lt;A&amp;B&gt;, "
         "held by session 7 on ? for 0 s) Blockers=1 </Text>\n" +
             XmlChannel("No_of_Locks", "1") + XmlChannel("Longest_Wait", "12", "", kSeconds) +
             XmlChannel("Oldest_Lock", "0", "", kSeconds) + XmlChannel("Blockers", "1") +
             "\n</Prtg>\n"},
        {"the same texts in the line form",
         "OutputMode=Kestrin\n",
         {"QAS", ",DETAIL"},
         "\n# (QAS) Oracle-Locks: No_of_Locks=1 Longest_Wait=12 s (<A&B>, held by session 7 on ? "
         "for 0 s) Blockers=1 " +
             LineChannel("No_of_Locks", "1") + LineChannel("Longest_Wait", "12", "sec") +
             LineChannel("Oldest_Lock", "0", "sec") + LineChannel("Blockers", "1") + "\n"},
        {"no waiters",
         "",
         {"DEV", ",DETAIL"},
         "\n<Prtg>\n\n<Text>(DEV) Oracle-Locks: No_of_Locks=0 Longest_Wait=0 s Blockers=0 "
         "</Text>\n" +
             XmlChannel("No_of_Locks", "0") + XmlChannel("Longest_Wait", "0", "", kSeconds) +
             XmlChannel("Oldest_Lock", "0", "", kSeconds) + XmlChannel("Blockers", "0") +
             "\n</Prtg>\n"},
        {"limits",
         "LockError=3\nWaitWarning=60\nWaitError=0600\n",
         {"PRD", ",DETAIL"},
         "\n<Prtg>\n\n<Text>" + kPrdText + "</Text>\n" +
             XmlChannel("No_of_Locks", "4",
                        "\n<LimitMode>1</LimitMode>\n<LimitMaxError>3</LimitMaxError>") +
             XmlChannel("Longest_Wait", "90",
                        "\n<LimitMode>1</LimitMode>\n<LimitMaxWarning>60</LimitMaxWarning>"
                        "\n<LimitMaxError>600</LimitMaxError>",
                        kSeconds) +
             XmlChannel("Oldest_Lock", "600", "", kSeconds) + XmlChannel("Blockers", "3") +
             "\n</Prtg>\n"},
        {"limits without the detail: the lock channel alone",
         "WaitWarning=60\n",
         {"PRD"},
         "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=4 </Text>\n" +
             XmlChannel("No_of_Locks", "4") + "\n</Prtg>\n"},
    };
    // Expected texts go through AsStandardOutput, so the byte comparison holds on every platform.
    for (const Case& c : cases) {
        const ChildResult result = Scan(c.settings, c.arguments);
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << c.name;
        EXPECT_EQ(result.exitCode, 0) << c.name;
    }
}

// Without the request the library is asked what it was always asked; with it, the classic
// library exactly the same (the lines are those fetched for the count), the NetWeaver library
// each row and field once more.
TEST_P(LockDetailKindTest, TheLibraryIsAskedForTheLinesOnlyWithTheRequest) {
    ForgetJournal();
    EXPECT_EQ(installation_.Run({"PRD"}).exitCode, 0);
    // The journal of a run without ",DETAIL" is the reference for the run with it.
    const std::string countAlone = installation_.Journal();
    ForgetJournal();
    EXPECT_EQ(installation_.Run({"PRD", ",DETAIL"}).exitCode, 0);
    const std::string detail = installation_.Journal();
    // The count alone reads no rows, so the journal has no "Rows " line.
    EXPECT_EQ(countAlone.find("Rows "), std::string::npos) << countAlone;
    if (GetParam() == RfcKind::Classic) {
        // The classic library hands over the lines already fetched for the count, so both journals
        // must be identical.
        EXPECT_EQ(detail, countAlone);
        return;
    }
    // Four waiter rows, each read with one RfcMoveTo and RfcGetCurrentRow, four RfcGetChars, six
    // RfcGetInt and one RfcGetInt2: 4×4=16, 4×6=24, 4×1=4.
    const std::string rowsLine =
        "Rows 6 read: RfcMoveTo=4 RfcGetCurrentRow=4 RfcGetChars=16 RfcGetInt=24 RfcGetInt2=4\n";
    const std::size_t rows = detail.find(rowsLine);
    ASSERT_NE(rows, std::string::npos) << detail;
    // Cutting out that single line must leave exactly the count-only journal, so the request adds
    // no other call.
    EXPECT_EQ(detail.substr(0, rows) + detail.substr(rows + rowsLine.size()), countAlone);
    // rfind with position 0 returning 0 means the rest of the journal starts with the destruction.
    EXPECT_EQ(detail.substr(rows + rowsLine.size()).rfind("RfcDestroyFunction 6 -> 0\n", 0), 0u)
        << "just before the function's destruction";
}

TEST_P(LockDetailKindTest, SettingsThatAreRefused) {
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"WaitWarning=-1", "Error 1055: Invalid WaitWarning -1"},
        {"waitwarning=90s", "Error 1055: Invalid WaitWarning 90s"},
        {"WaitWarning=4294967296", "Error 1055: Invalid WaitWarning 4294967296"},
        {"WaitError=", "Error 1056: Invalid WaitError "},
        {"WaitError=1.5", "Error 1056: Invalid WaitError 1.5"},
    };
    for (const Case& c : cases) {
        const ChildResult result = Scan(c.line + "\n", {"PRD", ",DETAIL"});
        // Each refused value (a negative one, one with a unit, 4294967296, the first value that
        // does not fit in 32 unsigned bits, an empty one and a fraction) ends the run with exit
        // code 2 before any measuring.
        EXPECT_EQ(result.output, ErrorDocumentFor(c.message + " in trevalunda.ini line 2..."))
            << c.line;
        EXPECT_EQ(result.exitCode, 2) << c.line;
    }
}

// Every item writes each measured system's value as its channel, with its unit and limits;
// a system whose profile is missing or whose lock-waiter call failed gets none. Every setup
// writes the same bytes.
TEST_P(LockDetailListingTest, ItemsOfTheLinesFigures) {
    // PRD's section additionally carries LogonMilliseconds=150, which must not change any expected
    // byte.
    Landscape(SystemSection("PRD", kPrdWaiters + "LogonMilliseconds=150\n") +
              SystemSection("QAS", kQasWaiters) + SystemSection("DEV", "", 0) +
              SystemSection("TST", "LockWaitersReceiveCode=1"));
    // Only WaitWarning reaches the time channels; LockWarning=1 adds no limits to Longest_Wait or
    // Blockers.
    const std::string waitLimits =
        "\n<LimitMode>1</LimitMode>\n<LimitMaxWarning>60</LimitMaxWarning>";
    // The listing names five systems: PRD, QAS and DEV are processed, TST fails and XXX.P00 has no
    // profile, so 2 are unmeasured, and that channel has an error limit of 0.
    const std::string summaryChannels =
        XmlChannel("Systems", "5") + XmlChannel("Processed", "3") + XmlChannel("Failed", "1") +
        XmlChannel("Unmeasured", "2",
                   "\n<LimitMode>1</LimitMode>\n<LimitMaxError>0</LimitMaxError>");
    struct Case {
        std::string item;
        std::string settings;
        std::string output;
    } cases[] = {
        {"Longest_Wait", "WaitWarning=60\nLockWarning=1\n",
         "\n<Prtg>\n\n" + XmlChannel("PRD", "90", waitLimits, kSeconds) +
             XmlChannel("QAS", "12", waitLimits, kSeconds) +
             XmlChannel("DEV", "0", waitLimits, kSeconds) +
             "\n<Text>(***) Longest_Wait: NoSystems=5, Processed=3, Failed=1 "
             "</Text>\n\n</Prtg>\n\n"},
        {"Oldest_Lock", "WaitWarning=60\n",
         "\n<Prtg>\n\n" + XmlChannel("PRD", "600", "", kSeconds) +
             XmlChannel("QAS", "0", "", kSeconds) + XmlChannel("DEV", "0", "", kSeconds) +
             "\n<Text>(***) Oldest_Lock: NoSystems=5, Processed=3, Failed=1 "
             "</Text>\n\n</Prtg>\n\n"},
        {"Blockers", "LockWarning=1\nSummaryChannels=Yes\n",
         "\n<Prtg>\n\n" + XmlChannel("PRD", "3") + XmlChannel("QAS", "1") + XmlChannel("DEV", "0") +
             summaryChannels +
             "\n<Text>(***) Blockers: NoSystems=5, Processed=3, Failed=1 </Text>\n\n</Prtg>\n\n"},
        {"Longest_Wait", "OutputMode=Brevanta\n",
         "\n" + MessageChannel("PRD", "90", "sec") + MessageChannel("QAS", "12", "sec") +
             MessageChannel("DEV", "0", "sec") +
             "\n# (***) Longest_Wait: NoSystems=5, Processed=3, Failed=1 \n\n"},
        {"Oldest_Lock", "OutputMode=Kestrin\n",
         "\n" + LineChannel("PRD", "600", "sec") + LineChannel("QAS", "0", "sec") +
             LineChannel("DEV", "0", "sec") +
             "\n# (***) Oldest_Lock: NoSystems=5, Processed=3, Failed=1 \n\n"},
    };
    for (const Case& c : cases) {
        // Channels follow the listing order, leaving out XXX and TST: PRD, QAS, DEV.
        Listing("PRD.P00#XXX.P00#QAS.P00#TST.P00#DEV.P00#", c.item);
        // The listing is written again on each pass, so every case reads only its own item.
        const ChildResult result = Scan(c.settings, {"GLOBAL", "LOCKS"});
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << c.item << " " << c.settings;
        EXPECT_EQ(result.exitCode, 0) << c.item;
    }
}

// The items of the profile listing, and ",DETAIL", which a multi-system run does not heed.
TEST_P(LockDetailListingTest, ItemRunAndDetailKeyword) {
    // A profile listing read through ITEM=, whose channels are named by the profile files, e.g.
    // "PRD.P00".
    installation_.WriteInSensorFolder("Vantorix.Prf", "# Gsng: any 12 charsPRD.P00#QAS.P00#\r\n");
    const ChildResult blockers = installation_.Run({"X", "ITEM=Blockers"});
    EXPECT_EQ(
        blockers.output,
        AsStandardOutput("\n<Prtg>\n\n" + XmlChannel("PRD.P00", "3") + XmlChannel("QAS.P00", "1") +
                         "\n<Text>(***) Blockers: NoSystems=2, Processed=2, Failed=0 "
                         "</Text>\n\n</Prtg>\n\n"));
    ForgetJournal();
    // ",DETAIL" attached to the item is ignored: the output is the plain count and no rows are
    // read.
    const ChildResult locks = installation_.Run({"X", "ITEM=No_of_Locks ,DETAIL"});
    EXPECT_EQ(
        locks.output,
        AsStandardOutput("\n<Prtg>\n\n" + XmlChannel("PRD.P00", "4") + XmlChannel("QAS.P00", "1") +
                         "\n<Text>(***) No_of_Locks: NoSystems=2, Processed=2, Failed=0 "
                         "</Text>\n\n</Prtg>\n\n"));
    EXPECT_EQ(installation_.Journal().find("Rows "), std::string::npos)
        << "no lines read for No_of_Locks";
}

// diagnose shows the lines whatever the parameters, longest wait first, each with its waiter,
// its holder, the times, the lock level and the text; a row that the library cannot read leaves
// the scan as it is.
TEST_P(LockDetailKindTest, DiagnoseShowsTheWaiters) {
    const ChildResult result = installation_.RunToolBesideSensor({"diagnose", "PRD"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Durations vary from run to run, so the report is compared after WithoutDurations, and the
    // expected line reads "in n ms".
    const std::string report = WithoutDurations(result.output);
    // Waiters are sorted by wait time: the two 90 s waits keep their row order, then 20 s, then
    // DDLOG with its -7 shown as 0 s. Its lock level -1 is printed as it is.
    const std::string waiters =
        "Lock waiters...: 4 (S_DB_EXCLUSIVE_LOCK_WAITERS in n ms)\n"
        "Waiter.........: SAPSR3.NRIV: session 317 on sapprd02 (process 5120) has waited 90 s "
        "for session 203 on sapprd01 (process 4711), which has held the lock 180 s; lock level "
        "6; row lock on NRIV\n"
        "Waiter.........: SAPSR3.VBHDR: session 318 on sapprd03 (process 5121) has waited 90 s "
        "for session 204 on sapprd01 (process 4712), which has held the lock 600 s; lock level "
        "6; the same wait, later\n"
        "Waiter.........: ?: session 320 on x (process 4) has waited 20 s for session 203 on "
        "sapprd09 (process 3), which has held the lock 10 s; lock level 6; ?\n"
        "Waiter.........: SAPSR3.DDLOG: session 319 on ? (process 2) has waited 0 s for session "
        "203 on sapprd01 (process 4711), which has held the lock 0 s; lock level -1; ?\n"
        "Waiters........: ,DETAIL in the parameters brings the longest wait, the oldest lock and "
        "the blockers to PRTG as channels, and so do the items Longest_Wait, Oldest_Lock and "
        "Blockers of a listing\n";
    EXPECT_NE(report.find(AsStandardOutput(waiters)), std::string::npos) << report;
    EXPECT_NE(
        result.output.find(AsStandardOutput("<Text>(PRD) Oracle-Locks: No_of_Locks=4 </Text>\n" +
                                            XmlChannel("No_of_Locks", "4") + "\n</Prtg>\n")),
        std::string::npos)
        << "the sensor's own document\n"
        << result.output;
    if (GetParam() == RfcKind::NetWeaver) {
        // Makes reading HOLDER_PID fail; diagnose still ends with exit code 0 and reports the
        // library's reason at row 1.
        Landscape(SystemSection("PRD", kPrdWaiters + "FailRowRead=RfcGetInt HOLDER_PID\n"));
        const ChildResult unread = installation_.RunToolBesideSensor({"diagnose", "PRD"});
        EXPECT_EQ(unread.exitCode, 0) << unread.output;
        EXPECT_NE(unread.output.find(AsStandardOutput(
                      "Waiters........: the library could not hand them over: error info: "
                      "RfcGetInt HOLDER_PID failed at row 1 (key RFC_CONVERSION_FAILURE)\n")),
                  std::string::npos)
            << unread.output;
    }
}

// A NetWeaver library without the row functions loads and counts; a run that asks for the
// lines ends at once with the function it lacks.
TEST(LockDetailRowlessTest, LibraryWithoutTheRowFunctionsRefusesOnlyTheLines) {
    RfcInstallation installation(RfcKind::NetWeaver);
    const std::string library = TREVALUNDA_RFCSIM_NW_ROWLESS_FILE;
    // The library without the row functions is copied beside the sensor and chosen through
    // RfcLibrary in trevalunda.ini.
    fs::copy_file(BuildFolder() / library, installation.CustomSensorFolder() / library,
                  fs::copy_options::overwrite_existing);
    installation.WriteInSensorFolder("trevalunda.ini", "RfcLibrary=" + library + "\n");
    installation.Profile("PRD.P00");
    installation.Landscape(SystemSection("PRD"));
    installation.WriteInSensorFolder(
        "SAP Vantorix.Gbl",
        "# GSNG: LOCKS     : PRD.P00#\r\n# GSNX: LOCKS     : Item=Oldest_Lock," + kOwnSensor +
            "\r\n");
    // Counting needs no row functions, so the plain run still succeeds.
    const ChildResult counted = installation.Run({"PRD"});
    EXPECT_EQ(counted.output,
              AsStandardOutput("\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=5 </Text>\n" +
                               XmlChannel("No_of_Locks", "5") + "\n</Prtg>\n"));
    EXPECT_EQ(counted.exitCode, 0);
    // The journal is removed so that the final check shows that neither of the following runs
    // logged on.
    fs::remove(installation.WorkingFolder() / "rfcsim.journal");
    const std::string message = "Error 1057: Function RfcMoveTo missing in RFC library " + library +
                                ", needed for ,DETAIL and the items Longest_Wait, Oldest_Lock and "
                                "Blockers...";
    // The missing function is found before any logon, and the run ends with exit code 2.
    const ChildResult detail = installation.Run({"PRD", ",DETAIL"});
    EXPECT_EQ(detail.output, ErrorDocumentFor(message));
    EXPECT_EQ(detail.exitCode, 2);
    // In a listing run the error follows the "\n<Prtg>\n\n" that was already written, so the
    // expected text is the two pieces joined.
    const ChildResult item = installation.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(item.output,
              AsStandardOutput("\n<Prtg>\n\n") +
                  AsStandardOutput("<Error>1</Error>\n<Text>" + message + "</Text>\n</Prtg>\n"));
    EXPECT_EQ(item.exitCode, 2);
    EXPECT_FALSE(installation.HasWorking("rfcsim.journal")) << "no logon was made";
}

// A row or field that the NetWeaver library cannot read fails the lock step as a failed call:
// the step's message with the library's reason; in a multi-system run the system counts as
// failed and gets no channel.
TEST(LockDetailRowReadTest, FailedRowReadFailsTheLockStep) {
    RfcInstallation installation(RfcKind::NetWeaver);
    installation.Profile("PRD.P00");
    installation.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    struct Case {
        std::string faults;
        std::string message;
    } cases[] = {
        {"FailRowRead=RfcGetInt WAITSSINCE\nFailRowReadAt=2\n",
         "Error 1015: Other Failure raised ! - RfcGetInt WAITSSINCE failed at row 2"},
        {"FailRowRead=RfcMoveTo\nFailRowReadCode=1\n",
         "Error 1014: RFC-Failure raised ! - RfcMoveTo failed at row 1"},
        {"FailRowRead=RfcGetCurrentRow\nFailRowReadAt=5\nErrorMessage=row <5> is gone\n",
         "Error 1015: Other Failure raised ! - row &lt;5&gt; is gone"},
    };
    for (const Case& c : cases) {
        // PRD gets the case's row fault while QAS stays readable; the sections are rewritten for
        // each case.
        installation.Landscape(SystemSection("PRD", c.faults) + SystemSection("QAS", "", 1));
        const ChildResult single = installation.Run({"PRD", ",DETAIL"});
        // With FailRowReadCode=1 the step fails as an RFC failure (1014), otherwise as another
        // failure (1015). ErrorMessage replaces the library's reason, and its text is escaped in
        // the document.
        EXPECT_EQ(single.output, ErrorDocumentFor(c.message)) << c.faults;
        EXPECT_EQ(single.exitCode, 2) << c.faults;
        // The count alone reads no rows, so the same fault does not affect it.
        EXPECT_EQ(installation.Run({"PRD"}).exitCode, 0) << c.faults << ": the count alone";
        installation.WriteInSensorFolder("Vantorix.Prf",
                                         "# Gsng: any 12 charsPRD.P00#QAS.P00#\r\n");
        // PRD counts as failed and gets no channel; only QAS's value remains.
        const ChildResult listed = installation.Run({"X", "ITEM=Longest_Wait"});
        EXPECT_EQ(listed.output,
                  AsStandardOutput("\n<Prtg>\n\n" + XmlChannel("QAS.P00", "30", "", kSeconds) +
                                   "\n<Text>(***) Longest_Wait: NoSystems=2, Processed=1, "
                                   "Failed=1 </Text>\n\n</Prtg>\n\n"))
            << c.faults;
    }
}

}  // namespace
}  // namespace trevalunda::testing
