// What PRTG can raise alarms on without manual set-up, against rfcsim: the limits of the lock
// channels and the summary channels of a multi-system run, in every form, and the settings
// that switch them on.

#include <gtest/gtest.h>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

const std::string kOwnSensor = "Sensor=\"SAP Trevalunda\"";

// Builds one expected XML result block. The limits text is spliced between the Value element and
// the closing Result tag, so the empty default gives a channel with no limit elements:
// XmlChannel("PRD", "3") yields "\n<Result><Channel>PRD</Channel>\n<Value>3</Value></Result>\n".
std::string XmlChannel(const std::string& name, const std::string& value,
                       const std::string& limits = "") {
    return "\n<Result><Channel>" + name + "</Channel>\n<Value>" + value + "</Value>" + limits +
           "</Result>\n";
}

// Expected text of one channel in the message form: a blank line, then a Message line that uses
// the key as its label followed by "(#)", then a Statistic line carrying the value. Only channels
// whose label equals their key can be built this way.
std::string MessageChannel(const std::string& key, const std::string& value) {
    return "\n\nMessage." + key + ": " + key + " (#)\nStatistic." + key + ": " + value;
}

// Expected text of one channel in the line form: "> name: value #" on a line of its own.
std::string LineChannel(const std::string& name, const std::string& value) {
    return "\n> " + name + ": " + value + " #";
}

// Limit elements expected for LockWarning=5 and LockError=10: LimitMode 1, then the warning
// maximum, then the error maximum, in that order.
const std::string kBothLimits =
    "\n<LimitMode>1</LimitMode>\n<LimitMaxWarning>5</LimitMaxWarning>"
    "\n<LimitMaxError>10</LimitMaxError>";
// Limit on the Unmeasured summary channel whenever summary channels are written, whether or not
// any lock setting is given: an error maximum of 0, so a single system without a value raises it.
const std::string kUnmeasuredLimit = "\n<LimitMode>1</LimitMode>\n<LimitMaxError>0</LimitMaxError>";

// Result text of PRD's single-system run, shared by the XML, message and line forms; the trailing
// space is part of the expected output.
const std::string kPrdText = "(PRD) Oracle-Locks: No_of_Locks=5 ";

// PRTG's mode finds profiles and listings in the custom-sensor folder and fails on any in its
// working folder; the front-end modes read them from their working folder. Each run gets the
// folder of its mode, with the landscape in both.
class PrtgAlarmsTest : public ::testing::Test {
  protected:
    // The default setup is used by the TEST_F cases, and the parameterised subclass passes each
    // entry of MultiSystemSetups instead. All four profiles go into both folders through AddFile,
    // so they are present whichever working folder Scan picks.
    explicit PrtgAlarmsTest(const MultiSystemSetup& setup = {RfcKind::Classic, "", "Classic"})
        : installation_(setup) {
        // PRD uses ProfileText's defaults; the other profiles override only the fields they name.
        AddFile("PRD.P00", ProfileText());
        AddFile("QAS.P00", ProfileText({.destination = "QAS", .hostname = "sapqas"}));
        AddFile("DEV.P00", ProfileText({.destination = "DEV", .hostname = "sapdev"}));
        // A profile without a gateway service is faulty, yet its system is measured.
        AddFile("TST.P00",
                ProfileText({.destination = "TST", .hostname = "saptst", .gwservice = ""}));
        // PRTG-mode runs use this folder as their working folder, and Landscape writes rfcsim.ini
        // into it, so it must exist before either is used.
        std::filesystem::create_directories(installation_.Drive() / "PrtgWork");
    }

    // Writing every profile and listing to both places lets the same case data serve PRTG's mode,
    // which reads the custom-sensor folder, and the front-end modes, which read Work.
    void AddFile(const std::string& name, const std::string& text) {
        installation_.WriteInSensorFolder(name, text);
        installation_.Write("Work/" + name, text);
    }

    // The landscape is written twice, once through the installation and once into PrtgWork, so
    // rfcsim finds it whichever folder the run starts in.
    void Landscape(const std::string& text) {
        installation_.Landscape(text);
        installation_.Write("PrtgWork/rfcsim.ini", text);
    }

    // The global listing of the sensor LOCKS; its parameter text replaces the command line's.
    void Listing(const std::string& systems, const std::string& parameters = "Item=No_of_Locks") {
        // Two CRLF-terminated lines for the sensor LOCKS: GSNG with the '#'-terminated profile
        // names and GSNX with the parameters, the own sensor and Alias. Each call writes the file
        // again, replacing the earlier listing.
        AddFile("SAP Vantorix.Gbl", "# GSNG: LOCKS     : " + systems + "\r\n# GSNX: LOCKS     : " +
                                        parameters + "," + kOwnSensor + ",Alias\r\n");
    }

    // Runs the sensor with the settings, in the working folder of its mode.
    ChildResult Scan(const std::string& settings, const std::vector<std::string>& arguments) {
        // Each run first writes its settings, replacing those of the previous case in the same
        // fixture.
        installation_.Settings(settings);
        // The search is for the exact text "OutputMode=", so every front-end case writes the key
        // in that letter case; any other settings text runs in PRTG's mode under PrtgWork.
        const bool frontEnd = settings.find("OutputMode=") != std::string::npos;
        return installation_.RunIn(
            frontEnd ? installation_.WorkingFolder() : installation_.Drive() / "PrtgWork",
            arguments);
    }

    // Shared by the constructor, AddFile, Landscape, Listing and Scan; each test gets its own
    // through the fixture.
    RfcInstallation installation_;
};

// The channels of a multi-system run, in every setup of serving the systems; the first system
// answers slowest.
class PrtgAlarmsListingTest : public PrtgAlarmsTest,
                              public ::testing::WithParamInterface<MultiSystemSetup> {
  protected:
    // GetParam is available in the constructor because the suite is instantiated per parameter, so
    // the base fixture is built with the setup of this instance.
    PrtgAlarmsListingTest() : PrtgAlarmsTest(GetParam()) {}
};

// Every TEST_P of this suite runs once per entry of MultiSystemSetups, and SetupName gives each
// instance its name.
INSTANTIATE_TEST_SUITE_P(EverySetup, PrtgAlarmsListingTest,
                         ::testing::ValuesIn(MultiSystemSetups()), SetupName);

// Given to PRD only. The expected outputs still list PRD first, which ties the channel order to
// the listing rather than to which system answers first.
const std::string kSlowLogon = "LogonMilliseconds=150\n";

// PRD is the only system. The cases share one fixture and run in order, each rewriting the
// settings before its run.
TEST_F(PrtgAlarmsTest, LockLimitsOfASingleSystemInEveryForm) {
    Landscape(SystemSection("PRD"));
    // In a single-system run the Text element comes before the channel; in the multi-system runs
    // below it follows the channels.
    const std::string xmlOpening = "\n<Prtg>\n\n<Text>" + kPrdText + "</Text>\n";
    const std::string message = "\n# " + kPrdText + MessageChannel("No_of_Locks", "5") + "\n";
    const std::string line = "\n# " + kPrdText + LineChannel("No_of_Locks", "5") + "\n";
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> arguments;
        std::string output;
        int exitCode = 0;
    } cases[] = {
        {"no limits", "", {"PRD"}, xmlOpening + XmlChannel("No_of_Locks", "5") + "\n</Prtg>\n"},
        {"both limits",
         "LockWarning=5\nLockError=10\n",
         {"PRD"},
         xmlOpening + XmlChannel("No_of_Locks", "5", kBothLimits) + "\n</Prtg>\n"},
        {"warning alone, 0 allowed",
         "lockwarning=0\n",
         {"PRD"},
         xmlOpening +
             XmlChannel("No_of_Locks", "5",
                        "\n<LimitMode>1</LimitMode>\n<LimitMaxWarning>0</LimitMaxWarning>") +
             "\n</Prtg>\n"},
        {"error alone, leading zeros dropped",
         "LockError=0042\n",
         {"PRD"},
         xmlOpening +
             XmlChannel("No_of_Locks", "5",
                        "\n<LimitMode>1</LimitMode>\n<LimitMaxError>42</LimitMaxError>") +
             "\n</Prtg>\n"},
        {"Lumotex, the XML form",
         "OutputMode=Lumotex\nLockWarning=5\nLockError=10\n",
         {"PRD"},
         xmlOpening + XmlChannel("No_of_Locks", "5", kBothLimits) + "\n</Prtg>\n"},
        {"Brevanta without limits", "OutputMode=Brevanta\n", {"PRD"}, message},
        {"Brevanta ignores limits",
         "OutputMode=Brevanta\nLockWarning=5\nLockError=10\n",
         {"PRD"},
         message},
        {"Kestrin without limits", "OutputMode=Kestrin\n", {"PRD"}, line},
        {"Kestrin ignores limits",
         "OutputMode=Kestrin\nLockWarning=5\nLockError=10\n",
         {"PRD"},
         line},
        {"Kestrin's channel selection",
         "OutputMode=Kestrin\nLockError=1\n",
         {"PRD", "CH=1"},
         "5\n"},
        {"error document carries none",
         "LockWarning=5\nLockError=10\n",
         {"XXX"},
         ErrorDocumentText("Error 1002: Profile XXX.P00 is missing..."),
         2},
    };
    // The cases cover no limits, both limits, a warning of 0 accepted on its own, an error of
    // "0042" written as 42, Lumotex taking limits as an XML form, and Brevanta and Kestrin
    // dropping them. Kestrin with CH=1 prints only the bare value 5. XXX has no profile, so the
    // run writes the error document without limits and exits with 2.
    for (const Case& c : cases) {
        const ChildResult result = Scan(c.settings, c.arguments);
        // The case name is streamed into every failure, so a mismatch identifies its case inside
        // the shared loop.
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << c.name;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    }
}

TEST_P(PrtgAlarmsListingTest, LockLimitsOnEverySystemsChannelAndNowhereElse) {
    // PRD is slow with value 3 and QAS answers with 0; these are the values the system channels
    // expect below.
    Landscape(SystemSection("PRD", kSlowLogon, 3) + SystemSection("QAS", "", 0));
    Listing("PRD.P00#QAS.P00#");
    // Both systems are processed and none fails, in every case of this test.
    const std::string summary = "(***) No_of_Locks: NoSystems=2, Processed=2, Failed=0 ";
    struct Case {
        const char* name;
        std::string settings;
        std::string output;
    } cases[] = {
        {"XML", "LockWarning=5\nLockError=10\n",
         "\n<Prtg>\n\n" + XmlChannel("PRD", "3", kBothLimits) +
             XmlChannel("QAS", "0", kBothLimits) + "\n<Text>" + summary + "</Text>\n\n</Prtg>\n\n"},
        {"XML with summary channels: only Unmeasured has a limit",
         "LockError=10\nSummaryChannels=Yes\n",
         "\n<Prtg>\n\n" +
             XmlChannel("PRD", "3",
                        "\n<LimitMode>1</LimitMode>\n<LimitMaxError>10</LimitMaxError>") +
             XmlChannel("QAS", "0",
                        "\n<LimitMode>1</LimitMode>\n<LimitMaxError>10</LimitMaxError>") +
             XmlChannel("Systems", "2") + XmlChannel("Processed", "2") + XmlChannel("Failed", "0") +
             XmlChannel("Unmeasured", "0", kUnmeasuredLimit) + "\n<Text>" + summary +
             "</Text>\n\n</Prtg>\n\n"},
        {"Brevanta", "OutputMode=Brevanta\nLockWarning=5\nLockError=10\n",
         "\n" + MessageChannel("PRD", "3") + MessageChannel("QAS", "0") + "\n# " + summary +
             "\n\n"},
        {"Kestrin", "OutputMode=Kestrin\nLockWarning=5\nLockError=10\n",
         "\n" + LineChannel("PRD", "3") + LineChannel("QAS", "0") + "\n# " + summary + "\n\n"},
    };
    // In XML each system's channel takes both lock limits. With SummaryChannels=Yes and LockError
    // alone, the systems get only the error maximum, and of the four summary channels only
    // Unmeasured has a limit: the fixed kUnmeasuredLimit, not the lock settings. Brevanta and
    // Kestrin write no limits at all.
    for (const Case& c : cases) {
        // GLOBAL LOCKS makes the run read the listing's LOCKS lines instead of a single profile.
        const ChildResult result = Scan(c.settings, {"GLOBAL", "LOCKS"});
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << c.name;
        EXPECT_EQ(result.exitCode, 0) << c.name;
    }
}

// PRD is measured; QAS's logon fails; DEV's lock-waiter call fails; XXX has no profile; TST's
// profile is faulty, yet TST is measured: it has its value and counts as failed.
TEST_P(PrtgAlarmsListingTest, SummaryChannelsCountTheSystemsWithoutAValue) {
    // Only PRD (3) and TST (1) produce channels. QAS, DEV and TST count as failed, giving
    // Failed=3. XXX is neither processed nor failed, yet it is among NoSystems=5. Unmeasured is 5
    // systems minus 2 values = 3.
    Landscape(SystemSection("PRD", kSlowLogon, 3) + SystemSection("QAS", "Password=changed", 0) +
              SystemSection("DEV", "LockWaitersReceiveCode=1", 2) + SystemSection("TST", "", 1));
    const std::string summary = "(***) No_of_Locks: NoSystems=5, Processed=1, Failed=3 ";
    struct Case {
        const char* name;
        std::string settings;
        std::string listingParameters;
        std::string output;
    } cases[] = {
        {"XML", "SummaryChannels=Yes\n", "Item=No_of_Locks",
         "\n<Prtg>\n\n" + XmlChannel("PRD", "3") + XmlChannel("TST", "1") +
             XmlChannel("Systems", "5") + XmlChannel("Processed", "1") + XmlChannel("Failed", "3") +
             XmlChannel("Unmeasured", "3", kUnmeasuredLimit) + "\n<Text>" + summary +
             "</Text>\n\n</Prtg>\n\n"},
        {"Morvale, the XML form, settings in any letter case",
         "OutputMode=Morvale\nsummarychannels=YES\n", "Item=No_of_Locks",
         "\n<Prtg>\n\n" + XmlChannel("PRD", "3") + XmlChannel("TST", "1") +
             XmlChannel("Systems", "5") + XmlChannel("Processed", "1") + XmlChannel("Failed", "3") +
             XmlChannel("Unmeasured", "3", kUnmeasuredLimit) + "\n<Text>" + summary +
             "</Text>\n\n</Prtg>\n\n"},
        {"Brevanta", "OutputMode=Brevanta\nSummaryChannels=Yes\n", "Item=No_of_Locks",
         "\n" + MessageChannel("PRD", "3") + MessageChannel("TST", "1") +
             MessageChannel("Systems", "5") + MessageChannel("Processed", "1") +
             MessageChannel("Failed", "3") + MessageChannel("Unmeasured", "3") + "\n# " + summary +
             "\n\n"},
        {"Kestrin", "OutputMode=Kestrin\nSummaryChannels=Yes\n", "Item=No_of_Locks",
         "\n" + LineChannel("PRD", "3") + LineChannel("TST", "1") + LineChannel("Systems", "5") +
             LineChannel("Processed", "1") + LineChannel("Failed", "3") +
             LineChannel("Unmeasured", "3") + "\n# " + summary + "\n\n"},
        {"Kestrin selects Unmeasured, the sixth channel",
         "OutputMode=Kestrin\nSummaryChannels=Yes\n", "CH=6 Item=No_of_Locks", "\n3\n\n"},
        {"switched off", "SummaryChannels=no\n", "Item=No_of_Locks",
         "\n<Prtg>\n\n" + XmlChannel("PRD", "3") + XmlChannel("TST", "1") + "\n<Text>" + summary +
             "</Text>\n\n</Prtg>\n\n"},
    };
    // The listing is written inside the loop because one case changes its parameters. With CH=6
    // Kestrin prints only Unmeasured's 3: the channels run PRD, TST, Systems, Processed, Failed,
    // Unmeasured. With "no", only the system channels and the text remain.
    for (const Case& c : cases) {
        Listing("PRD.P00#QAS.P00#DEV.P00#XXX.P00#TST.P00#", c.listingParameters);
        const ChildResult result = Scan(c.settings, {"GLOBAL", "LOCKS"});
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << c.name;
        EXPECT_EQ(result.exitCode, 0) << c.name;
    }
}

// The message form writes ten channels at most: the summary channels are counted on after the
// systems' and dropped beyond the tenth like any other.
// The same system listed seven times: its channels are renamed ("PRD (2)", ...), each with its
// key.
TEST_P(PrtgAlarmsListingTest, MessageFormStopsAtTenChannels) {
    Landscape(SystemSection("PRD", "", 3));
    std::string systems;
    // The first PRD keeps its plain label and key. The six repeats are built by hand because their
    // key "PRD__n_" differs from their label "PRD (n)", which MessageChannel cannot express.
    std::string channels = MessageChannel("PRD", "3");
    systems += "PRD.P00#";
    // i runs from 2 to 7, adding six copies to the first, so PRD is listed seven times.
    for (int i = 2; i <= 7; ++i) {
        systems += "PRD.P00#";
        const std::string number = std::to_string(i);
        channels += "\n\nMessage.PRD__" + number + "_: PRD (" + number + ") (#)\nStatistic.PRD__" +
                    number + "_: 3";
    }
    // XXX, with no profile, is the eighth system: NoSystems=8, Processed=7, Failed=0.
    Listing(systems + "XXX.P00#");
    const ChildResult result =
        Scan("OutputMode=Brevanta\nSummaryChannels=Yes\n", {"GLOBAL", "LOCKS"});
    // Seven system channels plus Systems, Processed and Failed make ten. Unmeasured, which would
    // be the eleventh, does not appear, although the summary text is still written.
    EXPECT_EQ(result.output,
              AsStandardOutput("\n" + channels + MessageChannel("Systems", "8") +
                               MessageChannel("Processed", "7") + MessageChannel("Failed", "0") +
                               "\n# (***) No_of_Locks: NoSystems=8, Processed=7, Failed=0 \n\n"));
    EXPECT_EQ(result.exitCode, 0);
}

TEST_P(PrtgAlarmsListingTest, OtherItemsGetNoSummaryChannels) {
    // With Item=Other the expected document has no channel for PRD, no summary channels despite
    // SummaryChannels=Yes, and no trace of LockError. Only the text remains, where XXX again
    // counts in NoSystems but not in Failed.
    Landscape(SystemSection("PRD", "", 3));
    Listing("PRD.P00#XXX.P00#", "Item=Other");
    EXPECT_EQ(Scan("SummaryChannels=Yes\nLockError=1\n", {"GLOBAL", "LOCKS"}).output,
              AsStandardOutput("\n<Prtg>\n\n\n<Text>(***) Other: NoSystems=2, Processed=1, "
                               "Failed=0 </Text>\n\n</Prtg>\n\n"));
}

// The settings file names rfcsim in its first line, so a setting of the test is on line 2.
TEST_F(PrtgAlarmsTest, SettingsThatAreRefused) {
    // Each case writes just one faulty line. The message always names the canonical key, even for
    // "lockerror", "parallel" or "CREDENTIALS", and repeats the value as written. 4294967296 is
    // 2^32, just past the 32-bit unsigned range. Parallel is refused both at 0 and at 65.
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"LockWarning=-1", "Error 1044: Invalid LockWarning -1"},
        {"LockWarning=ten", "Error 1044: Invalid LockWarning ten"},
        {"LockWarning=", "Error 1044: Invalid LockWarning "},
        {"LockWarning=4294967296", "Error 1044: Invalid LockWarning 4294967296"},
        {"LockError=+3", "Error 1045: Invalid LockError +3"},
        {"lockerror = 2.5", "Error 1045: Invalid LockError 2.5"},
        {"LockError=1 0", "Error 1045: Invalid LockError 1 0"},
        {"SummaryChannels=true", "Error 1046: Invalid SummaryChannels true"},
        {"SummaryChannels=", "Error 1046: Invalid SummaryChannels "},
        {"Credentials=Prtg", "Error 1048: Invalid Credentials Prtg"},
        {"CREDENTIALS=windows", "Error 1048: Invalid Credentials windows"},
        {"Parallel=0", "Error 1049: Invalid Parallel 0"},
        {"parallel=65", "Error 1049: Invalid Parallel 65"},
        {"Parallel=all", "Error 1049: Invalid Parallel all"},
        {"SystemTimeout=-1", "Error 1052: Invalid SystemTimeout -1"},
        {"SystemTimeout=20s", "Error 1052: Invalid SystemTimeout 20s"},
    };
    for (const Case& c : cases) {
        // The run's argument is PRD, which has a valid profile, so the settings error alone
        // decides the output and the exit code of 2.
        const ChildResult result = Scan(c.line + "\n", {"PRD"});
        EXPECT_EQ(result.output, ErrorDocumentFor(c.message + " in trevalunda.ini line 2..."))
            << c.line;
        EXPECT_EQ(result.exitCode, 2) << c.line;
    }
}

}  // namespace
}  // namespace trevalunda::testing
