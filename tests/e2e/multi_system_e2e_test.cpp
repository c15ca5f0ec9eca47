// One scan over the systems of a listing against both stand-in libraries, the NetWeaver one
// serving one system at a time and side by side: channels written in listing order as each
// system is done, the summary, the listing errors and the failures that end the run early.
// Every setup writes the same bytes; the first system answers slowest, so that side by side
// the others are done before it.

#include <gtest/gtest.h>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

// Runs the sensor program end to end over multi-system listings, once for each setup that
// MultiSystemSetups() yields. The fixture builds an RfcInstallation whose landscape has PRD (slow
// logon, value 3) and QAS (value 0) with their profiles. Each test may override that landscape or
// a profile, writes a listing in the sensor or working folder, then calls Run. It compares the
// whole output, exit code, journal or log with text assembled from kOpening, Channel and Summary.
const std::string kOpening = "\n<Prtg>\n\n";
const std::string kOwnSensor = "Sensor=\"SAP Trevalunda\"";

// One result block as the program writes it for a measured system; the name is whatever label the
// listing's label keyword picks, so Channel("PRD", "3") stands for PRD's three lock waiters under
// an Alias label.
std::string Channel(const std::string& name, const std::string& value) {
    return "\n<Result><Channel>" + name + "</Channel>\n<Value>" + value + "</Value></Result>\n";
}

// Closes the document after the last channel: NoSystems counts the listing's entries, Processed
// and Failed count outcomes. For "PRD.P00#QAS.P00#XXX.P00#" this is (3, 2, 0), because XXX.P00 has
// no profile and is counted neither as processed nor as failed.
std::string Summary(const std::string& item, int systems, int processed, int failed) {
    return "\n<Text>(***) " + item + ": NoSystems=" + std::to_string(systems) +
           ", Processed=" + std::to_string(processed) + ", Failed=" + std::to_string(failed) +
           " </Text>\n\n</Prtg>\n\n";
}

// A listing for the sensor LOCKS: a comment line, a GSNG line carrying the '#'-separated entries
// and a GSNX line carrying the parameter text, all with CRLF endings and the name padded so the
// colon sits after twelve characters.
std::string GlobalListing(const std::string& systems, const std::string& parameters) {
    return "; the systems watched by the sensor LOCKS\r\n"
           "# GSNG: LOCKS     : " +
           systems +
           "\r\n"
           "# GSNX: LOCKS     : " +
           parameters + "\r\n";
}

// The first system's logon takes a while.
const std::string kSlowLogon = "LogonMilliseconds=150\n";

class MultiSystemTest : public ::testing::TestWithParam<MultiSystemSetup> {
  protected:
    MultiSystemTest() : installation_(GetParam()) {
        installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) + SystemSection("QAS", "", 0));
        installation_.Profile("PRD.P00");
        installation_.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    }

    // The default parameters name the item, claim the listing for this program's own sensor and
    // label channels with Alias, which yields "PRD" and "QAS".
    void Listing(const std::string& systems,
                 const std::string& parameters = "Item=No_of_Locks," + kOwnSensor + ",Alias") {
        // Rewriting the same file lets looping tests replace the listing between runs in one
        // installation.
        installation_.WriteInSensorFolder("SAP Vantorix.Gbl", GlobalListing(systems, parameters));
    }

    RfcInstallation installation_;
};

// SetupName gives each instantiation a readable suffix.
INSTANTIATE_TEST_SUITE_P(EverySetup, MultiSystemTest, ::testing::ValuesIn(MultiSystemSetups()),
                         SetupName);

// The ITEM= argument reads the profile listing instead of the global one. Only the first GSNG line
// counts: the summary's three entries are PRD, QAS and XXX, and DEV on the second line is neither
// counted nor measured.
TEST_P(MultiSystemTest, ItemRunOverTheProfileListing) {
    // Bare SIDs as file names, because this listing's entries carry no .P00 extension.
    installation_.Profile("PRD");
    installation_.Profile("QAS", {.destination = "QAS", .hostname = "sapqas"});
    installation_.WriteInSensorFolder("Vantorix.Prf",
                                      "Destination: unused\r\n"
                                      "# Gsng: any 12 charsPRD#QAS#XXX#\r\n"
                                      "# GSNG: any 12 charsDEV#\r\n");
    // The first argument is not checked in this form.
    const ChildResult result = installation_.Run({"whatever", "ITEM=No_of_Locks"});
    EXPECT_EQ(result.output, AsStandardOutput(kOpening + Channel("PRD", "3") + Channel("QAS", "0") +
                                              Summary("No_of_Locks", 3, 2, 0)));
    EXPECT_EQ(result.exitCode, 0);
}

// The lower-case "locks" still selects the LOCKS sensor.
TEST_P(MultiSystemTest, GlobalRunOverTheSensorsListing) {
    Listing("PRD.P00#QAS.P00#XXX.P00#");
    // A trace file left from an earlier run must survive this one.
    installation_.Write("Work/Dev_Rfc.Trc", "earlier trace");
    const ChildResult result = installation_.Run({"GLOBAL", "locks"});
    EXPECT_EQ(result.output, AsStandardOutput(kOpening + Channel("PRD", "3") + Channel("QAS", "0") +
                                              Summary("No_of_Locks", 3, 2, 0)));
    EXPECT_EQ(result.exitCode, 0);
    const std::string journal = installation_.Journal();
    // Equal first and last positions mean the structure is installed at most once, even though two
    // systems are measured in the same process.
    if (GetParam().kind == RfcKind::Classic) {
        EXPECT_EQ(journal.find("RfcInstallStructure \"EXCLLCKWTS\""),
                  journal.rfind("RfcInstallStructure \"EXCLLCKWTS\""))
            << "installed once per process\n"
            << journal;
    }
    EXPECT_EQ(installation_.ReadWorking("Dev_Rfc.Trc"), "earlier trace") << "never removed";
}

// The trailing "#" switch adds progress lines; WithoutTimes turns each clock into hh:mm:ss. Each
// system's state line follows its channel, and XXX.P00 gets none.
TEST_P(MultiSystemTest, VerboseRunShowsEachSystemsState) {
    Listing("PRD.P00#XXX.P00#QAS.P00#");
    const ChildResult result = installation_.Run({"global", "LOCKS #"});
    EXPECT_EQ(WithoutTimes(result.output),
              AsStandardOutput("* hh:mm:ss SAP Trevalunda Vers 4.3 / 29.08.22\n"
                               "* hh:mm:ss  Item=No_of_Locks State=Executing\n" +
                               kOpening + Channel("PRD", "3") +
                               "\n* hh:mm:ss PRD.P00, sapprd, PRD, 00, 100 State=Processed\n" +
                               Channel("QAS", "0") +
                               "\n* hh:mm:ss QAS.P00, sapqas, QAS, 00, 100 State=Processed\n" +
                               Summary("No_of_Locks", 3, 2, 0) +
                               "\n* hh:mm:ss SAP Trevalunda now processed...\n"));
}

// The entries split into "", PRD.P00, "", XXX.P00 and QAS.P00, so NoSystems is 5. The unterminated
// last entry is still measured.
TEST_P(MultiSystemTest, EmptyMissingAndUnterminatedEntries) {
    Listing("#PRD.P00##XXX.P00#QAS.P00");
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Channel("PRD", "3") + Channel("QAS", "0") +
                               Summary("No_of_Locks", 5, 2, 0)));
}

// Each label keyword picks a channel name: none or Profile gives the entry, Alias and Sid give the
// SID, Host gives the profile's host name.
TEST_P(MultiSystemTest, LabelKinds) {
    struct Case {
        std::string keyword;
        std::string prd;
        std::string qas;
    } cases[] = {
        {"", "PRD.P00", "QAS.P00"}, {",Profile", "PRD.P00", "QAS.P00"},
        {",Alias", "PRD", "QAS"},   {",Host", "sapprd", "sapqas"},
        {",Sid", "PRD", "QAS"},
    };
    for (const Case& c : cases) {
        Listing("PRD.P00#QAS.P00#", "Item=No_of_Locks," + kOwnSensor + c.keyword);
        EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
                  AsStandardOutput(kOpening + Channel(c.prd, "3") + Channel(c.qas, "0") +
                                   Summary("No_of_Locks", 2, 2, 0)))
            << c.keyword;
    }
}

// PRTG shows no channel without a name: a system whose profile lacks the field of its label
// is named by its entry (the faulty profile counts it as failed, yet it is measured).
TEST_P(MultiSystemTest, SystemWithoutTheFieldOfItsLabelIsNamedByItsEntry) {
    // With an empty destination the Sid label has no field. QAS is still measured with 0, but its
    // channel takes the entry as its name and it counts as failed, giving 2, 1, 1.
    installation_.Profile("QAS.P00", {.destination = "", .hostname = "sapqas"});
    Listing("PRD.P00#QAS.P00#", "Item=No_of_Locks," + kOwnSensor + ",Sid");
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Channel("PRD", "3") + Channel("QAS.P00", "0") +
                               Summary("No_of_Locks", 2, 1, 1)));
}

// A switch in the listing's parameter line turns no progress line on, not even the one about a
// prepared configuration of the classic library: PRTG reads the document alone.
TEST_P(MultiSystemTest, SwitchInTheListingPrintsNoProgressLines) {
    // A prepared configuration for the classic library; the run must stay silent about it, because
    // the "#" switch sits only in the listing's parameter line.
    installation_.Write("Work/SapRfc.PRD", "DEST=PRD\r\nTYPE=A\r\nASHOST=sapprd\r\nSYSNR=00\r\n");
    Listing("PRD.P00#QAS.P00#", "# Item=No_of_Locks," + kOwnSensor + ",Alias");
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Channel("PRD", "3") + Channel("QAS", "0") +
                               Summary("No_of_Locks", 2, 2, 0)));
}

TEST_P(MultiSystemTest, OtherItemsWriteNoChannels) {
    // The summary shows the item with its colon turned into a space. Both systems count as
    // processed although no channel is written.
    Listing("PRD.P00#QAS.P00#", "Item=Other:Item," + kOwnSensor);
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Summary("Other Item", 2, 2, 0)));
}

TEST_P(MultiSystemTest, FailedSystemsAreCountedAndTheRunGoesOn) {
    // PRD's logon fails on the changed password and QAS's lock call answers code 2 with BUSY. Each
    // failure gets a state line but no channel; DEV still gives 4, and the exit code stays 0
    // because these failures are counted, not fatal.
    installation_.Landscape(SystemSection("PRD", kSlowLogon + "Password=changed", 3) +
                            SystemSection("QAS", "LockWaitersReceiveCode=2\nException=BUSY", 0) +
                            SystemSection("DEV", "", 4));
    installation_.Profile("DEV.P00", {.destination = "DEV", .hostname = "sapdev"});
    Listing("PRD.P00#QAS.P00#DEV.P00#");
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS $"});
    EXPECT_EQ(WithoutTimes(result.output),
              AsStandardOutput("* hh:mm:ss SAP Trevalunda Vers 4.3 / 29.08.22\n"
                               "* hh:mm:ss  Item=No_of_Locks State=Executing\n" +
                               kOpening +
                               "\n* hh:mm:ss PRD.P00, sapprd, PRD, 00, 100 State=Rfc Failure\n"
                               "\n* hh:mm:ss QAS.P00, sapqas, QAS, 00, 100 State=Rfc Failure\n" +
                               Channel("DEV", "4") +
                               "\n* hh:mm:ss DEV.P00, sapdev, DEV, 00, 100 State=Processed\n" +
                               Summary("No_of_Locks", 3, 1, 2) +
                               "\n* hh:mm:ss SAP Trevalunda now processed...\n"));
    EXPECT_EQ(result.exitCode, 0);
}

// Each system's lines, and for a system that got no value one line more that names it and why.
TEST_P(MultiSystemTest, RunLogTracesTheSystemsInListingOrder) {
    // QAS's logon fails and DEV uses the section defaults; ",SYSLOG" makes the run write
    // trevalunda.log in the working folder.
    installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) +
                            SystemSection("QAS", "Password=changed", 0) + SystemSection("DEV"));
    installation_.Profile("DEV.P00", {.destination = "DEV", .hostname = "sapdev"});
    Listing("PRD.P00#QAS.P00#DEV.P00#");
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS ,SYSLOG"}).exitCode, 0);
    // A measured system's log block: its connection opens, then two call-and-receive pairs. The
    // failed logon of QAS is logged under connection 0 and uses no number, so DEV is connection 2.
    const auto measured = [](const std::string& connection) {
        const std::string call =
            connection + " RfcCall called \n" + connection + " RfcReceive called \n";
        return connection + " RfcOpen called \n" + call + call;
    };
    EXPECT_EQ(
        installation_.ReadWorking("trevalunda.log"),
        measured("1") + "0 RfcOpen called \n0 Unmeasured QAS.P00 (logon failed)\n" + measured("2"));
}

// QAS's lock call fails with code 1: it counts as failed, and its failure text never appears in
// the summary's Text element.
TEST_P(MultiSystemTest, LastFailureTextStaysOutOfTheSummary) {
    installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) +
                            SystemSection("QAS", "LockWaitersReceiveCode=1", 0));
    Listing("PRD.P00#QAS.P00#");
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKS"}).output,
              AsStandardOutput(kOpening + Channel("PRD", "3") + Summary("No_of_Locks", 2, 1, 1)));
}

// No host name and no gateway service: the profile is not valid, yet the system is logged on
// to and measured when the library reaches it without a host. The classic library finds it by
// its destination; the shown host is then the one the last system reported, as the system
// information record holds it (blank-padded to eight characters). The NetWeaver library needs
// a server and refuses the logon.
TEST_P(MultiSystemTest, FaultyProfileIsStillMeasured) {
    // Without host name and gateway service, QAS is reached by the hand-written section below,
    // which reports one lock waiter.
    installation_.Profile("QAS.P00", {.destination = "QAS", .hostname = "", .gwservice = ""});
    installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) +
                            "[QAS]\nDestination=QAS\nClient=100\nUser=MONITOR\nPassword=secret\n"
                            "DatabaseSystem=ORACLE\nHostName=hqas\nLockWaiters=1\n");
    Listing("PRD.P00#QAS.P00#");
    const bool classic = GetParam().kind == RfcKind::Classic;
    // The "%" switch also prints progress lines. Only the classic setup writes a QAS channel, yet
    // both setups count QAS as failed.
    EXPECT_EQ(WithoutTimes(installation_.Run({"GLOBAL", "LOCKS %"}).output),
              AsStandardOutput("* hh:mm:ss SAP Trevalunda Vers 4.3 / 29.08.22\n"
                               "* hh:mm:ss  Item=No_of_Locks State=Executing\n" +
                               kOpening + Channel("PRD", "3") +
                               "\n* hh:mm:ss PRD.P00, sapprd, PRD, 00, 100 State=Processed\n" +
                               (classic ? Channel("QAS", "1") : "") +
                               "\n* hh:mm:ss QAS.P00, hPRD    , QAS, 00, 100 State=Rfc Failure\n" +
                               Summary("No_of_Locks", 2, 1, 1) +
                               "\n* hh:mm:ss SAP Trevalunda now processed...\n"));
    // The journal must show what each library was given at logon.
    const std::string logon = classic ? "host=null sysnr=0 gwhost=\"gwprd\" gwservice=null"
                                      : "lang=\"E\" sysnr=\"00\" gwhost=\"gwprd\" -> 0";
    EXPECT_NE(installation_.Journal().find(logon), std::string::npos) << installation_.Journal();
}

// Fatal failures end the run at QAS. The document already holds PRD's channel and is closed with
// an Error element, so the listing's second PRD entry is never reached and the exit code is 2.
TEST_P(MultiSystemTest, FatalFailureCompletesTheOpenDocument) {
    struct Case {
        std::string faults;
        std::string message;
    } cases[] = {
        {"DatabaseSystem=MSSQL", "Error 1018: DataBase mismatch !"},
        // The classic library's trace file and the NetWeaver library's message say the same.
        {"SystemInfoReceiveCode=1\nTraceLine=ERROR       gateway <down>\n"
         "ErrorMessage=gateway <down>",
         "Error 1014: RFC-Failure raised ! - gateway &lt;down&gt;"},
    };
    // The second case also shows that the failure text is XML-escaped, with "<down>" written as
    // "&lt;down&gt;".
    for (const Case& c : cases) {
        installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) +
                                SystemSection("QAS", c.faults, 0));
        Listing("PRD.P00#QAS.P00#PRD.P00#");
        const ChildResult result = installation_.Run({"GLOBAL", "LOCKS"});
        EXPECT_EQ(result.output,
                  AsStandardOutput(kOpening + Channel("PRD", "3") + "<Error>1</Error>\n<Text>" +
                                   c.message + "</Text>\n</Prtg>\n"))
            << c.faults;
        EXPECT_EQ(result.exitCode, 2) << c.faults;
    }
}

TEST_P(MultiSystemTest, LineFormKeepsTheErrorDocumentAfterThePieces) {
    // OutputMode=Kestrin selects the line form, in which each system writes a "> entry: value #"
    // piece instead of a channel.
    installation_.Settings("OutputMode=Kestrin\n");
    installation_.Landscape(SystemSection("PRD", kSlowLogon, 3) +
                            SystemSection("QAS", "DatabaseSystem=DB6", 0));
    // In this form the listing and the profiles are read from the working folder.
    installation_.Write("Work/SAP Vantorix.Gbl",
                        GlobalListing("PRD.P00#QAS.P00#", "Item=No_of_Locks," + kOwnSensor));
    installation_.Write("Work/PRD.P00", ProfileText());
    installation_.Write("Work/QAS.P00", ProfileText({.destination = "QAS", .hostname = "sapqas"}));
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS"});
    // The DB6 mismatch on QAS is fatal, so the error document follows PRD's piece, and no summary
    // is written.
    EXPECT_EQ(result.output,
              AsStandardOutput("\n\n> PRD.P00: 3 #" +
                               ErrorDocumentText("Error 1018: DataBase mismatch !")));
    EXPECT_EQ(result.exitCode, 2);
}

TEST_P(MultiSystemTest, ListingParametersReplaceTheCommandLines) {
    // The listing's "CH=2" selects the second system's channel of the line form.
    installation_.Settings("OutputMode=Kestrin\n");
    installation_.Write("Work/SAP Vantorix.Gbl",
                        GlobalListing("PRD.P00#QAS.P00#", "CH=2 Item=No_of_Locks," + kOwnSensor));
    installation_.Write("Work/PRD.P00", ProfileText());
    installation_.Write("Work/QAS.P00", ProfileText({.destination = "QAS", .hostname = "sapqas"}));
    // The listing's CH=2 wins over the command line's CH=1, so the output is QAS's value 0.
    const ChildResult result = installation_.Run({"GLOBAL", "LOCKS CH=1"});
    EXPECT_EQ(result.output, AsStandardOutput("\n0\n\n"));
    EXPECT_EQ(result.exitCode, 0);
}

TEST_P(MultiSystemTest, SensorNameRules) {
    // Neither GSNG name equals LOCKWATCH12 in full, and one line lacks the colon, yet both lines'
    // entries are measured in file order. The mixed-case GSNX line supplies the parameters.
    installation_.WriteInSensorFolder("SAP Vantorix.Gbl",
                                      "# gsng: lockwatch1: PRD.P00#\n"
                                      "# GSNG: LOCKWATCH12 QAS.P00#\n"
                                      "# GSNX: LockWatch1: Item=No_of_Locks," +
                                          kOwnSensor + ",Alias\n");
    EXPECT_EQ(installation_.Run({"GLOBAL", "LOCKWATCH12 CH=1"}).output,
              AsStandardOutput(kOpening + Channel("PRD", "3") + Channel("QAS", "0") +
                               Summary("No_of_Locks", 2, 2, 0)));
}

// Each listing fault produces a bare error document and exit code 2. The faults are a sensor
// allocation naming another sensor, no GSNX line, an empty server list and parameters without
// Item.
TEST_P(MultiSystemTest, ListingErrorsEndTheRun) {
    struct Case {
        std::string listing;
        std::string message;
    } cases[] = {
        {GlobalListing("PRD.P00#", "Item=No_of_Locks,Sensor=\"Somebody Else\""),
         "Error 1029: Invalid Sensor-Allocation..."},
        {"# GSNG: LOCKS     : PRD.P00#\n", "Error 1030: Global Sensor locks CH=1 not found..."},
        {GlobalListing("", "Item=No_of_Locks," + kOwnSensor),
         "Error 1025: Global Server Listing missing..."},
        {GlobalListing("PRD.P00#", kOwnSensor), "Error 1026: Global Item Idenification missing..."},
    };
    for (const Case& c : cases) {
        installation_.WriteInSensorFolder("SAP Vantorix.Gbl", c.listing);
        // The argument keeps CH=1, so the not-found message repeats it as given.
        const ChildResult result = installation_.Run({"GLOBAL", "locks CH=1"});
        EXPECT_EQ(result.output, ErrorDocumentFor(c.message)) << c.message;
        EXPECT_EQ(result.exitCode, 2) << c.message;
    }
}

}  // namespace
}  // namespace trevalunda::testing
