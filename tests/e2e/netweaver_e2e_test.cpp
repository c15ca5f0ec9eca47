// What only SAP's NetWeaver RFC library does, against its stand-in rfcsimnw: the library's own
// reasons in the messages, destinations of SAP's configuration file "sapnwrfc.ini", and how
// the sensor finds and recognises the library.

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/rfc_installation.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

// The document that a successful scan of PRD serves, with five lock waiters as the text and as the
// single channel No_of_Locks; each comparison wraps it in AsStandardOutput first.
const std::string kPrdResult =
    "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=5 </Text>\n\n<Result><Channel>"
    "No_of_Locks</Channel>\n<Value>5</Value></Result>\n\n</Prtg>\n";

class NetWeaverTest : public ::testing::Test {
  protected:
    // The profile is written here so that each test can run PRD at once. A test may write it
    // again, as FailedLogonSaysWhy does when it sets mode R/2.
    NetWeaverTest() { installation_.Profile("PRD.P00"); }

    // Sets the landscape to PRD's section with the given fault lines and runs the sensor for PRD.
    // It expects exactly the error document of message and exit code 2. The fault text is streamed
    // with each expectation, so a failing case inside a loop names itself.
    void ExpectFailure(const std::string& faults, const std::string& message) {
        installation_.Landscape(SystemSection("PRD", faults));
        const ChildResult result = installation_.Run({"PRD"});
        EXPECT_EQ(result.output, ErrorDocumentFor(message)) << faults;
        EXPECT_EQ(result.exitCode, 2) << faults;
    }

    RfcInstallation installation_{RfcKind::NetWeaver};
};

// The library's reason is appended after "RFC-Open for PRD failed ! - ", and every logon failure
// shares Error 1011.
TEST_F(NetWeaverTest, FailedLogonSaysWhy) {
    ExpectFailure("Password=other",
                  "Error 1011: RFC-Open for PRD failed ! - Name or password is incorrect");
    // The reason carries the host and system number taken from the profile: sapprd and 0 for
    // system number 00.
    ExpectFailure("Host=elsewhere",
                  "Error 1011: RFC-Open for PRD failed ! - partner not reached "
                  "(host sapprd, system number 0)");
    // The profile is written again with mode R/2. The sensor refuses it before it calls
    // RfcOpenConnection.
    installation_.Profile("PRD.P00", {.mode = "R/2"});
    ExpectFailure("",
                  "Error 1011: RFC-Open for PRD failed ! - R/2 systems need the classic RFC "
                  "library");
    // rfind gives the last RfcOpenConnection and find from position 1 gives the first one after
    // position 0. The two are equal only when at most one such call stands there (both are npos
    // when there is none), so the R/2 run must add no call of its own.
    EXPECT_EQ(installation_.Journal().rfind("RfcOpenConnection"),
              installation_.Journal().find("RfcOpenConnection", 1))
        << "the R/2 profile never reaches the library\n"
        << installation_.Journal();
}

// Across these cases the error number follows the kind of failure: an exception gives 1012,
// receive code 3 and invoke code 4 give 1013, call or receive code 1 gives 1014, and invoke code
// 29 gives 1015. The library's own message is shown instead of the generic text. Its CR, LF, tabs
// and runs of blanks become single blanks, its edges are trimmed, < and > are escaped, and 250
// characters are cut to 200.
TEST_F(NetWeaverTest, FailedRemoteStepsGiveTheLibrarysMessage) {
    struct Case {
        std::string faults;
        std::string message;
    } cases[] = {
        {"SystemInfoReceiveCode=2\nException=NOT_FOUND",
         "Error 1012: Exception.: NOT_FOUND - RFC_SYSTEM_INFO failed with code 2"},
        {"SystemInfoReceiveCode=3",
         "Error 1013: Sys-Exception raised ! - RFC_SYSTEM_INFO failed "
         "with code 3"},
        {"SystemInfoInvokeCode=4",
         "Error 1013: Sys-Exception raised ! - RFC_SYSTEM_INFO failed "
         "with code 4"},
        {"SystemInfoCallCode=1",
         "Error 1014: RFC-Failure raised ! - RFC_SYSTEM_INFO failed with "
         "code 1"},
        {"LockWaitersInvokeCode=29",
         "Error 1015: Other Failure raised ! - "
         "S_DB_EXCLUSIVE_LOCK_WAITERS failed with code 29"},
        {"LockWaitersReceiveCode=1\nErrorMessage=  the\\r\\n  gateway\\t<is down>  ",
         "Error 1014: RFC-Failure raised ! - the gateway &lt;is down&gt;"},
        {"LockWaitersReceiveCode=1\nErrorMessage=" + std::string(250, 'm'),
         "Error 1014: RFC-Failure raised ! - " + std::string(200, 'm')},
        // Without a message of the library the trace file is asked, as with the classic library.
        {"LockWaitersReceiveCode=1\nErrorMessage=\nTraceLine=ERROR       from the trace",
         "Error 1014: RFC-Failure raised ! - from the trace"},
    };
    // Each case goes through ExpectFailure, which names the faults of any case that fails.
    for (const Case& c : cases) {
        ExpectFailure(c.faults, c.message);
    }
}

// The sensor tells the library where sapnwrfc.ini is before any other call, and then logs on by
// destination name. The journal shows the password as asterisks.
TEST_F(NetWeaverTest, DestinationsOfSapsConfigurationFile) {
    // A message server with a logon group, as load balancing has it: the sensor passes the
    // destination alone, with client, user, password and language.
    installation_.Landscape(SystemSection("PRD", "MessageServer=msprd\nLogonGroup=SPACE"));
    // The file uses CR LF line ends and a blank line between entries. PRD's entry is written "
    // dest = prd ", with blanks and in lower case, and still matches destination PRD.
    installation_.WriteInSensorFolder("sapnwrfc.ini",
                                      "DEST=QAS\r\nASHOST=sapqas\r\nSYSNR=00\r\n\r\n"
                                      " dest = prd \r\nMSHOST=msprd\r\nGROUP=SPACE\r\n"
                                      "SAPROUTER=/H/router/S/3299/H/\r\n");
    const ChildResult result = installation_.Run({"PRD"});
    EXPECT_EQ(result.output, AsStandardOutput(kPrdResult));
    EXPECT_EQ(result.exitCode, 0);
    const std::string journal = installation_.Journal();
    // RfcSetIniPath is the journal's first entry, so the path is set before the connection is
    // opened.
    EXPECT_TRUE(journal.starts_with("RfcSetIniPath ")) << journal;
    // The parameters carry no host or system number: the file supplies the message server and the
    // logon group.
    EXPECT_NE(journal.find("RfcOpenConnection dest=\"PRD\" client=\"100\" user=\"MONITOR\" "
                           "passwd=\"******\" lang=\"E\" -> 1"),
              std::string::npos)
        << journal;

    // A destination the file does not define logs on by host and system number.
    installation_.WriteInSensorFolder("sapnwrfc.ini", "DEST=QAS\r\nASHOST=sapqas\r\n");
    // The file now defines only QAS, so the sensor logs on to PRD by host and system number and
    // still measures.
    EXPECT_EQ(installation_.Run({"PRD"}).output, AsStandardOutput(kPrdResult));
}

TEST_F(NetWeaverTest, LibraryIsFoundAndRecognised) {
    installation_.Landscape(SystemSection("PRD"));
    // Without RfcLibrary: the NetWeaver library under its own name beside the sensor, with the
    // libraries it needs beside it (on Windows the stand-in needs its companion from there).
    const std::string own = std::string(TREVALUNDA_LIBRARY_SUFFIX) == ".dll"
                                ? "sapnwrfc.dll"
                                : "libsapnwrfc" TREVALUNDA_LIBRARY_SUFFIX;
    fs::rename(installation_.CustomSensorFolder() / StandInFile(RfcKind::NetWeaver),
               installation_.CustomSensorFolder() / own);
    // An empty trevalunda.ini gives no RfcLibrary setting, so the sensor's own search decides
    // which library loads.
    installation_.WriteInSensorFolder("trevalunda.ini", "");
    EXPECT_EQ(installation_.Run({"PRD"}).output, AsStandardOutput(kPrdResult));
    // A RfcOpenConnection entry shows that the NetWeaver interface served, not the classic
    // RfcOpen.
    EXPECT_NE(installation_.Journal().find("RfcOpenConnection"), std::string::npos);

    // A library that exports the NetWeaver logon but lacks the rest.
    fs::copy_file(BuildFolder() / TREVALUNDA_PROBE_NETWEAVER_FILE,
                  installation_.CustomSensorFolder() / TREVALUNDA_PROBE_NETWEAVER_FILE);
    // RfcLibrary points at the probe library. The sensor checks the functions it needs and stops
    // at the first one missing, RfcCloseConnection, with Error 1051.
    installation_.WriteInSensorFolder(
        "trevalunda.ini", std::string("RfcLibrary=") + TREVALUNDA_PROBE_NETWEAVER_FILE + "\n");
    const ChildResult partial = installation_.Run({"PRD"});
    EXPECT_EQ(partial.output,
              ErrorDocumentFor(std::string("Error 1051: Function RfcCloseConnection missing in RFC "
                                           "library ") +
                               TREVALUNDA_PROBE_NETWEAVER_FILE + "..."));
    EXPECT_EQ(partial.exitCode, 2);
}

TEST_F(NetWeaverTest, MissingIcuLibrariesAreNamedBeforeTheLibraryLoads) {
    const std::vector<std::string> icu = IcuStandInFiles();
    if (icu.empty()) {
        GTEST_SKIP() << "only SAP's library for Windows loads ICU libraries while it runs";
    }
    installation_.Landscape(SystemSection("PRD"));
    // Both cases share this opening; the reason and ")..." follow it.
    const std::string cannotLoad =
        "Error 1050: RFC library " + StandInFile(RfcKind::NetWeaver) + " cannot be loaded (";
    struct Case {
        std::vector<std::string> removed;
        std::string reason;
    } cases[] = {
        {{icu[1]}, "needs the ICU library icudt*.dll of SAP's NetWeaver RFC SDK, which is missing"},
        {icu,
         "needs the ICU libraries icuuc*.dll, icudt*.dll and icuin*.dll of SAP's NetWeaver RFC "
         "SDK, which are missing"},
    };
    for (const Case& c : cases) {
        for (const std::string& file : c.removed) {
            fs::remove(installation_.CustomSensorFolder() / file);
        }
        const ChildResult refused = installation_.Run({"PRD"});
        EXPECT_EQ(refused.output, ErrorDocumentFor(cannotLoad + c.reason + ")..."));
        EXPECT_EQ(refused.exitCode, 2);
    }
    // No call reached the journal in either refused run, so the check happens before the library
    // is loaded.
    EXPECT_EQ(installation_.Journal(), "") << "the library was never loaded";

    // With ICU libraries of a version of their own beside it, the library serves.
    for (const char* name : {"icuuc57.dll", "ICUDT57.DLL", "icuin57.dll"}) {
        installation_.WriteInSensorFolder(name, "");
    }
    EXPECT_EQ(installation_.Run({"PRD"}).output, AsStandardOutput(kPrdResult));
}

TEST(DefaultLibraryTest, TheClassicLibraryComesFirst) {
    RfcInstallation installation(RfcKind::Classic);
    installation.Profile("PRD.P00");
    installation.Landscape(SystemSection("PRD"));
    const bool windows = std::string(TREVALUNDA_LIBRARY_SUFFIX) == ".dll";
    for (RfcKind kind : {RfcKind::Classic, RfcKind::NetWeaver}) {
        for (const std::string& file : StandInFiles(kind)) {
            fs::copy_file(BuildFolder() / file, installation.CustomSensorFolder() / file,
                          fs::copy_options::overwrite_existing);
        }
    }
    fs::rename(installation.CustomSensorFolder() / StandInFile(RfcKind::Classic),
               installation.CustomSensorFolder() / (windows ? "librfc32.dll" : "librfccm.so"));
    fs::rename(installation.CustomSensorFolder() / StandInFile(RfcKind::NetWeaver),
               installation.CustomSensorFolder() / (windows ? "sapnwrfc.dll" : "libsapnwrfc.so"));
    installation.WriteInSensorFolder("trevalunda.ini", "");
    EXPECT_EQ(installation.Run({"PRD"}).output, AsStandardOutput(kPrdResult));
    const std::string journal = installation.Journal();
    EXPECT_NE(journal.find("RfcOpen destination="), std::string::npos) << journal;
    EXPECT_EQ(journal.find("RfcOpenConnection"), std::string::npos) << journal;
}

}  // namespace
}  // namespace trevalunda::testing
