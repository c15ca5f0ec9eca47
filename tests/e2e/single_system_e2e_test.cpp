// One scan of one SAP system against the stand-in libraries: the result document in every
// output mode, every failure with its exact text and exit code, and what reaches the library.
// What both kinds of RFC library do alike runs against both stand-ins; what only the classic
// library has (its error handler, "SapRfc." files, the trace-file finding) against rfcsim.

#include <gtest/gtest.h>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

// Runs the sensor for one system through an RfcInstallation and checks the whole standard output,
// the exit code, the files in the working folder, the run log and the library's journal.
// SingleSystemRun owns the installation with profile PRD.P00 and the shared checks.
// SingleSystemTest runs each TEST_P once per RfcKind, while ClassicSingleSystemTest always uses
// the classic kind. Each test writes the landscape, settings or files before calling Run, since a
// run reads them when it starts. kPrdResult is the <Prtg> document that SystemSection("PRD")
// yields, with 5 lock waiters.
const std::string kPrdResult =
    "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=5 </Text>\n\n<Result><Channel>"
    "No_of_Locks</Channel>\n<Value>5</Value></Result>\n\n</Prtg>\n";

// An installation with the profile PRD.P00 and the stand-in of a kind of library.
class SingleSystemRun {
  protected:
    // Writes the profile PRD.P00 before any test body runs, so each test can run "PRD" at once;
    // tests that need other profile data overwrite it with Profile.
    explicit SingleSystemRun(RfcKind kind) : installation_(kind) {
        installation_.Profile("PRD.P00");
    }

    // Compares the whole output with the error document built for message and requires exit code
    // 2, the code these runs end with when the sensor reports a failure as a document; library
    // errors that abort the program end with 1 instead.
    void ExpectFailure(const std::vector<std::string>& arguments, const std::string& message) {
        const ChildResult result = installation_.Run(arguments);
        EXPECT_EQ(result.output, ErrorDocumentFor(message));
        EXPECT_EQ(result.exitCode, 2);
    }

    // How the journal of the installation's stand-in writes the close of connection 1.
    std::string CloseOfTheConnection() const {
        // The two journals name the close differently; the trailing 1 is the handle that the open
        // returned, as the "-> 1" at the end of the RfcOpen lines shows.
        return installation_.Kind() == RfcKind::Classic ? "RfcClose 1" : "RfcCloseConnection 1";
    }

    // gtest builds a new fixture for each test, so each test starts with a fresh installation;
    // Kind() tells which library kind it was built with.
    RfcInstallation installation_;
};

// GetParam is called in the constructor, where gtest already provides the RfcKind, so the
// installation is built for that kind.
class SingleSystemTest : public SingleSystemRun, public ::testing::TestWithParam<RfcKind> {
  protected:
    SingleSystemTest() : SingleSystemRun(GetParam()) {}
};

// Instantiates every TEST_P of SingleSystemTest twice, once per library kind; KindName supplies
// each instance's name suffix.
INSTANTIATE_TEST_SUITE_P(BothLibraries, SingleSystemTest,
                         ::testing::Values(RfcKind::Classic, RfcKind::NetWeaver), KindName);

// Holds the tests for what only the classic library has; each TEST_F of it runs against
// RfcKind::Classic.
class ClassicSingleSystemTest : public SingleSystemRun, public ::testing::Test {
  protected:
    ClassicSingleSystemTest() : SingleSystemRun(RfcKind::Classic) {}
};

// An old Dev_Rfc.Trc in the working folder is gone after a successful run with either library
// kind; the classic failure tests below check that it is kept after a failure.
TEST_P(SingleSystemTest, MeasuresTheLockWaiters) {
    installation_.Landscape(SystemSection("PRD"));
    installation_.Write("Work/Dev_Rfc.Trc", "old trace");
    const ChildResult result = installation_.Run({"PRD"});
    EXPECT_EQ(result.output, AsStandardOutput(kPrdResult));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(installation_.HasWorking("Dev_Rfc.Trc")) << "removed after success";
}

// Each case sets only OutputMode before its run. Lumotex and Morvale give the default document,
// and Morvale ignores CH=2. Kestrin with CH=1 prints only the bare value 5, and with a lowercase
// ch=2 after another argument it prints only an empty line.
TEST_P(SingleSystemTest, ResultInEveryOutputMode) {
    installation_.Landscape(SystemSection("PRD"));
    installation_.Write("Work/PRD.P00", ProfileText());  // front-end modes read the named folder
    struct Case {
        const char* mode;
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {"Lumotex", {"PRD"}, kPrdResult},
        {"Morvale", {"PRD", "CH=2"}, kPrdResult},
        {"Brevanta",
         {"PRD"},
         "\n# (PRD) Oracle-Locks: No_of_Locks=5 \n\nMessage.No_of_Locks: No_of_Locks (#)"
         "\nStatistic.No_of_Locks: 5\n"},
        {"Kestrin", {"PRD"}, "\n# (PRD) Oracle-Locks: No_of_Locks=5 \n> No_of_Locks: 5 #\n"},
        {"Kestrin", {"PRD", "CH=1"}, "5\n"},
        {"Kestrin", {"PRD", "x", "ch=2"}, "\n"},
    };
    for (const Case& c : cases) {
        installation_.Settings(std::string("OutputMode=") + c.mode + "\n");
        const ChildResult result = installation_.Run(c.arguments);
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << c.mode;
        EXPECT_EQ(result.exitCode, 0) << c.mode;
    }
}

// With 1234 lock waiters the text groups thousands with a dot as 1.234, while the channel value
// stays the plain number 1234.
TEST_P(SingleSystemTest, CountIsGroupedInTheTextOnly) {
    installation_.Landscape(SystemSection("PRD", "", 1234));
    EXPECT_EQ(installation_.Run({"PRD"}).output,
              AsStandardOutput(
                  "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=1.234 </Text>\n\n<Result>"
                  "<Channel>No_of_Locks</Channel>\n<Value>1234</Value></Result>\n\n</Prtg>\n"));
}

// A wrong password ends the run with 1011, and no trace finding is added to the message, even
// though the library has written Dev_Rfc.Trc.
TEST_F(ClassicSingleSystemTest, FailedLogonDoesNotReadTheTraceFile) {
    installation_.Landscape(SystemSection("PRD", "Password=other"));
    ExpectFailure({"PRD"}, "Error 1011: RFC-Open for PRD failed !");
    EXPECT_NE(installation_.ReadWorking("Dev_Rfc.Trc"), "") << "the library wrote its trace";
}

// Call code 1 or receive code 1 gives 1014, receive code 2 gives 1012 with the exception name, 3
// gives 1013 and 7 gives 1015. After " - " comes the finding: the text after the "======> " arrow
// (abc), which takes precedence over an "ERROR" line also present. Without an arrow it is the text
// after "ERROR" and its blanks, x<y, escaped to x&lt;y. If neither pattern is in the trace, the
// message asks the user to check the trace file.
TEST_F(ClassicSingleSystemTest, FailedRemoteCallsReportTheTraceFinding) {
    const std::string arrow = "TraceLine=**** ERROR file opened\nTraceLine=T:00001======> abc\n";
    struct Case {
        std::string faults;
        std::string message;
    } cases[] = {
        {"SystemInfoReceiveCode=1\n" + arrow, "Error 1014: RFC-Failure raised ! - abc"},
        {"SystemInfoCallCode=1\n" + arrow, "Error 1014: RFC-Failure raised ! - abc"},
        {"SystemInfoReceiveCode=2\nException=NOT_FOUND\n" + arrow,
         "Error 1012: Exception.: NOT_FOUND - abc"},
        {"SystemInfoReceiveCode=3\nException=X\nTraceLine=no pattern here\n",
         "Error 1013: Sys-Exception raised ! - Please Check Trace-File !"},
        {"LockWaitersCallCode=1\n" + arrow, "Error 1014: RFC-Failure raised ! - abc"},
        {"LockWaitersReceiveCode=2\nException=ABC\nTraceLine=ERROR       x<y\n",
         "Error 1012: Exception.: ABC - x&lt;y"},
        {"LockWaitersReceiveCode=7\n" + arrow, "Error 1015: Other Failure raised ! - abc"},
    };
    for (const Case& c : cases) {
        installation_.Landscape(SystemSection("PRD", c.faults));
        const ChildResult result = installation_.Run({"PRD"});
        EXPECT_EQ(result.output, ErrorDocumentFor(c.message)) << c.faults;
        EXPECT_EQ(result.exitCode, 2) << c.faults;
        EXPECT_TRUE(installation_.HasWorking("Dev_Rfc.Trc")) << "kept after failure";
        // Removes the kept trace so that the next case's check sees only the file its own run
        // wrote.
        std::filesystem::remove(installation_.WorkingFolder() / "Dev_Rfc.Trc");
    }
}

TEST_F(ClassicSingleSystemTest, MissingTraceFileIsReported) {
    // The library writes its trace in the working folder; a folder in its place cannot be read.
    installation_.Landscape(SystemSection("PRD", "SystemInfoReceiveCode=3\n"));
    // Because a trace file exists but cannot be read, the message is "Look for Trace-File", not
    // the "Please Check Trace-File" given for a readable trace without a pattern.
    std::filesystem::create_directories(installation_.WorkingFolder() / "Dev_Rfc.Trc");
    ExpectFailure({"PRD"}, "Error 1013: Sys-Exception raised ! - Look for Trace-File");
}

// With MSSQL the run ends with 1018 before the lock-waiter call is made, yet the journal shows
// that the connection is still closed, for either library kind.
TEST_P(SingleSystemTest, OnlyOracleSystemsAreMeasured) {
    installation_.Landscape(SystemSection("PRD", "DatabaseSystem=MSSQL"));
    ExpectFailure({"PRD"}, "Error 1018: DataBase mismatch !");
    EXPECT_EQ(installation_.Journal().find("S_DB_EXCLUSIVE_LOCK_WAITERS"), std::string::npos);
    EXPECT_NE(installation_.Journal().find(CloseOfTheConnection()), std::string::npos);
}

// Each fault makes one library call fail. The sensor then prints the library's report, with the
// failing operation and the four fields given by LastError, and aborts with exit code 1 instead of
// giving the error document with 2. With "#" the progress lines come before the report.
TEST_F(ClassicSingleSystemTest, LibraryErrorsEndWithItsReport) {
    struct Case {
        std::string faults;
        std::string operation;
    } cases[] = {
        {"HandlerError=RfcReceive RFC_SYSTEM_INFO", "RfcReceive"},
        {"FailItCreate=yes", "ItCreate EXCLUSIVE_LOCK_WAITERS"},
        {"FailItGetLine=3", "ItGetLine EXCLUSIVE_LOCK_WAITERS"},
        {"FailItDelete=yes", "ItDelete EXCLUSIVE_LOCK_WAITERS"},
        {"FailInstallStructure=RFCSI", "RfcInstallStructure"},
    };
    for (const Case& c : cases) {
        installation_.Landscape(SystemSection(
            "PRD", c.faults + "\nLastError=RFC_SYS_FAILURE|st|something broke|int 1\n"));
        const ChildResult result = installation_.Run({"PRD", "#"});
        EXPECT_EQ(WithoutTimes(result.output),
                  AsStandardOutput("* hh:mm:ss SAP Trevalunda Vers 4.3 / 29.08.22\n"
                                   "* hh:mm:ss PRD.P00, sapprd, PRD, 00, 100 State=Processing\n"
                                   "* hh:mm:ss Trevalunda - (No Parameters) State=Executing\n"
                                   "RFC error\n"
                                   "operation/code  : " +
                                   c.operation +
                                   "\n"
                                   "key             : RFC_SYS_FAILURE\n"
                                   "status          : st\n"
                                   "message         : something broke\n"
                                   "internal status : int 1\n"
                                   "\n"
                                   "* Programm aborted...\n"
                                   "* Error at EoXput-File...\n"))
            << c.faults;
        EXPECT_EQ(result.exitCode, 1) << c.faults;
    }
}

// The "#" in the second argument turns on the progress lines and is cut off together with what
// follows it, so the Executing line shows "CH=1 $x"; the document between the lines is unchanged.
TEST_P(SingleSystemTest, VerboseRunShowsItsProgress) {
    installation_.Landscape(SystemSection("PRD"));
    const ChildResult result = installation_.Run({"PRD", "CH=1 $x#y"});
    EXPECT_EQ(WithoutTimes(result.output),
              AsStandardOutput("* hh:mm:ss SAP Trevalunda Vers 4.3 / 29.08.22\n"
                               "* hh:mm:ss PRD.P00, sapprd, PRD, 00, 100 State=Processing\n"
                               "* hh:mm:ss Trevalunda - CH=1 $x State=Executing\n" +
                               kPrdResult + "\n* hh:mm:ss SAP Trevalunda now processed...\n"));
    EXPECT_EQ(result.exitCode, 0);
}

// The profile PRD gives mode=0 with host and system number, and R2S, an R/2 profile, gives mode=1
// with only gateway data. In the journal the user is padded with blanks to 12 characters and the
// password shows as asterisks padded to 10.
TEST_F(ClassicSingleSystemTest, LogonDataReachTheLibraryAsItExpects) {
    installation_.Landscape(SystemSection("PRD") +
                            "[R2S]\nDestination=R2S\nGatewayHost=gwr2\nGatewayService=sapgw00\n"
                            "Client=200\nUser=MONITOR\nPassword=secret\nDatabaseSystem=ORA\n"
                            "HostName=hr2\nLockWaiters=0\n");
    installation_.Profile("R2S.P00", {.destination = "R2S",
                                      .client = "200",
                                      .mode = "R/2",
                                      .gwhost = "gwr2",
                                      .gwservice = "sapgw00"});
    EXPECT_EQ(installation_.Run({"PRD"}).exitCode, 0);
    const ChildResult r2 = installation_.Run({"R2S"});
    EXPECT_EQ(r2.exitCode, 0) << r2.output;
    const std::string journal = installation_.Journal();
    EXPECT_NE(journal.find("RfcOpen destination=\"PRD\" mode=0 client=\"100\" "
                           "user=\"MONITOR     \" password=\"******    \" language=\"E\" trace=0 "
                           "host=\"sapprd\" sysnr=0 gwhost=\"gwprd\" gwservice=\"sapgw00\" -> 1"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("RfcOpen destination=\"R2S\" mode=1 client=\"200\" "
                           "user=\"MONITOR     \" password=\"******    \" language=\"E\" trace=0 "
                           "gwhost=\"gwr2\" gwservice=\"sapgw00\" -> 1"),
              std::string::npos)
        << journal;
}

// The host= and NO= items in the second argument, accepted in either case, change only where the
// logon goes: sapqas with system number 12, while the gateway stays the profile's. The only
// landscape section is QAS with 5 waiters, yet the document still names PRD.
TEST_P(SingleSystemTest, HostAndSystemNumberOverrides) {
    installation_.Landscape(
        "[QAS]\nDestination=QAS\nHost=sapqas\nSystemNumber=12\nClient=100\n"
        "User=MONITOR\nPassword=secret\nDatabaseSystem=ORACLE\n"
        "HostName=hqas\nLockWaiters=5\n");
    const ChildResult result = installation_.Run({"PRD", "x,host=sapqas,NO=12 y"});
    EXPECT_EQ(result.output, AsStandardOutput(kPrdResult));
    const std::string logon =
        installation_.Kind() == RfcKind::Classic
            ? "host=\"sapqas\" sysnr=12 gwhost=\"gwprd\" gwservice=\"sapgw00\""
            : "ashost=\"sapqas\" sysnr=\"12\" gwhost=\"gwprd\" gwserv=\"sapgw00\"";
    EXPECT_NE(installation_.Journal().find(logon), std::string::npos) << installation_.Journal();
    // Empty overrides keep the profile's values.
    installation_.Landscape(SystemSection("PRD"));
    // A HOST= that holds only a blank counts as empty too, so the logon goes back to sapprd and
    // 00, where the PRD section answers.
    EXPECT_EQ(installation_.Run({"PRD", ",HOST= ,NO="}).output, AsStandardOutput(kPrdResult));
}

// SapRfc.PRD in the working folder is copied byte for byte, CRLF included, to SapRfc.ini. The open
// then goes through RfcOpenEx with a connect string of client, user, masked password, language D
// and DEST=PRD, not through host data.
TEST_F(ClassicSingleSystemTest, PreparedConfigurationIsInstalledForTheLibrary) {
    installation_.Landscape(SystemSection("PRD"));
    const std::string configuration = "DEST=PRD\r\nTYPE=A\r\nASHOST=sapprd\r\nSYSNR=00\r\n";
    installation_.Write("Work/SapRfc.PRD", configuration);
    // The line about the installed configuration is a progress line: without the switch the
    // monitoring host reads the document alone.
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {{"PRD"}, kPrdResult},
        {{"PRD", "#"},
         "* hh:mm:ss SAP Trevalunda Vers 4.3 / 29.08.22\n"
         "* hh:mm:ss PRD.P00, sapprd, PRD, 00, 100 State=Processing\n"
         "* hh:mm:ss Trevalunda - (No Parameters) State=Executing\n"
         "* SapRfc.Ini.......: PRD<\n" +
             kPrdResult + "\n* hh:mm:ss SAP Trevalunda now processed...\n"},
    };
    for (const Case& c : cases) {
        // Removes the file first so that the compared SapRfc.ini comes from this case's run.
        std::filesystem::remove(installation_.WorkingFolder() / "SapRfc.ini");
        const ChildResult result = installation_.Run(c.arguments);
        EXPECT_EQ(WithoutTimes(result.output), AsStandardOutput(c.output)) << c.arguments.size();
        EXPECT_EQ(result.exitCode, 0) << c.arguments.size();
        EXPECT_EQ(installation_.ReadWorking("SapRfc.ini"), configuration) << c.arguments.size();
    }
    EXPECT_NE(installation_.Journal().find(
                  "RfcOpenEx \"CLIENT=100 USER=MONITOR PASSWD=****** LANG=D DEST=PRD\" -> 1"),
              std::string::npos)
        << installation_.Journal();
}

// Reported as what it is, not as a failed logon: the library was never asked.
TEST_F(ClassicSingleSystemTest, UnwritableLibraryConfigurationIsNamedWithItsReason) {
    installation_.Landscape(SystemSection("PRD"));
    installation_.Write("Work/SapRfc.PRD", "DEST=PRD\n");
    // A folder with the name SapRfc.ini makes the copy fail, so the run ends with 1053 giving that
    // reason and before any RfcOpen.
    std::filesystem::create_directories(installation_.WorkingFolder() / "SapRfc.ini");
    const ChildResult result = installation_.Run({"PRD"});
    EXPECT_EQ(result.output, ErrorDocumentFor("Error 1053: SapRfc.ini cannot be written (a "
                                              "folder has its name)..."));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(installation_.Journal().find("RfcOpen"), std::string::npos);
}

// With "syslog" the run writes trevalunda.log: a "0 program started" line, then one line per
// library call. The lines are numbered 0 up to RfcEnvironment and 1 from RfcOpen on, and the call
// names are the same for both library kinds. The landscape password "secret" appears nowhere in
// the log.
TEST_P(SingleSystemTest, RunLogTracesTheCallsWithoutSecrets) {
    installation_.Landscape(SystemSection("PRD"));
    EXPECT_EQ(installation_.Run({"PRD", "x,syslog"}).exitCode, 0);
    const std::string log = installation_.ReadWorking("trevalunda.log");
    const std::string program = log.substr(0, log.find('\n') + 1);
    EXPECT_TRUE(program.starts_with("0 program started ")) << log;
    EXPECT_EQ(log.substr(program.size()),
              "0 RfcEnvironment called \n1 RfcOpen called \n1 RfcCall called \n"
              "1 RfcReceive called \n1 RfcCall called \n1 RfcReceive called \n");
    EXPECT_EQ(log.find("secret"), std::string::npos);
}

// A library file that is not found gives 1050, and one that loads but lacks RfcEnvironment gives
// 1051, each naming the configured file. The last case leaves the foreign library in the settings,
// yet the empty user stops the run with 1006.
TEST_F(ClassicSingleSystemTest, LibraryThatCannotBeUsed) {
    installation_.Settings("RfcLibrary=nowhere" TREVALUNDA_LIBRARY_SUFFIX "\n");
    ExpectFailure({"PRD"}, "Error 1050: RFC library nowhere" TREVALUNDA_LIBRARY_SUFFIX
                           " cannot be loaded (not found)...");
    installation_.Settings(std::string("RfcLibrary=") + TREVALUNDA_FOREIGN_LIBRARY + "\n");
    ExpectFailure({"PRD"}, std::string("Error 1051: Function RfcEnvironment missing in RFC "
                                       "library ") +
                               TREVALUNDA_FOREIGN_LIBRARY + "...");
    // A run that fails before it needs the library never loads it.
    installation_.Profile("PRD.P00", {.user = ""});
    ExpectFailure({"PRD"}, "Error 1006: Username in Profile PRD.P00 is missing...");
}

}  // namespace
}  // namespace trevalunda::testing
