/*
 * Tests RfcConnector against the fake library and fake file system. They cover which option
 * records the library sees for a direct logon, how the mode, host and system number texts turn
 * into options, and the logon through a prepared configuration: how the library configuration is
 * built, when the progress line appears, and how unsafe values and an unwritable file are refused
 * before the library is called. One connector serves most tests, so its option records carry over
 * from one Open to the next, which the system number cases rely on.
 */
#include "rfc/classic/connection.h"

#include <gtest/gtest.h>

#include "output/run_log.h"
#include "platform/output_sink.h"
#include "rfc/rfc_client.h"
#include "support/fake_file_system.h"
#include "support/fake_rfc.h"

namespace trevalunda {
namespace {

using testing::fakeRfc;

// A complete R/3 logon whose fields each hold a distinct text, so each one can be found in what
// the fake records.
LogonData System() {
    return {.destination = "C11",
            .client = "100",
            .user = "ABC",
            .password = "pw",
            .language = "E",
            .mode = "R/3",
            .host = "sapc11",
            .systemNumber = "07",
            .gatewayHost = "gwc11",
            .gatewayService = "sapgw07"};
}

class ConnectionTest : public ::testing::Test {
  protected:
    RfcFunctions functions_ = testing::FakeRfcFunctions();
    testing::FakeFileSystem files_;
    platform::StringSink out_;
    // The run log writes its trace lines to trace.log in the fake file system, where the tests
    // read them back.
    RunLog log_{files_, "trace.log"};
    RfcConnector connector_{functions_, files_, out_, log_};

    // The connection handle of a logon; 0 when it failed or was refused.
    RfcHandle Open(const LogonData& system) {
        RfcHandle handle = 0;
        connector_.OpenConnection(system, handle);
        return handle;
    }
};

// User ABC is padded to 12 characters and pw to 10. The trace line holds handle 7, the call name
// and an empty last field.
TEST_F(ConnectionTest, OpensWithPaddedUserAndPassword) {
    EXPECT_EQ(Open(System()), 7u);
    EXPECT_EQ(fakeRfc.user, "ABC         ");
    EXPECT_EQ(fakeRfc.password, "pw        ");
    EXPECT_EQ(testing::Text(fakeRfc.openOptions.destination), "C11");
    EXPECT_EQ(testing::Text(fakeRfc.openOptions.client), "100");
    EXPECT_EQ(testing::Text(fakeRfc.openOptions.language), "E");
    EXPECT_EQ(fakeRfc.openOptions.mode, kRfcModeR3);
    EXPECT_EQ(fakeRfc.openOptions.trace, 0);
    EXPECT_EQ(testing::Text(fakeRfc.r3Options.host), "sapc11");
    EXPECT_EQ(fakeRfc.r3Options.systemNumber, 7);
    EXPECT_EQ(testing::Text(fakeRfc.r3Options.gatewayHost), "gwc11");
    EXPECT_EQ(testing::Text(fakeRfc.r3Options.gatewayService), "sapgw07");
    EXPECT_EQ(files_.At("trace.log"), "7 RfcOpen called \n");
    EXPECT_EQ(out_.Text(), "");
}

// At 14 and 12 characters both are past their padding lengths, so they reach the library as given.
TEST_F(ConnectionTest, LongUserAndPasswordStayUnchanged) {
    LogonData system = System();
    system.user = "ABCDEFGHIJKLMN";
    system.password = "0123456789ab";
    Open(system);
    EXPECT_EQ(fakeRfc.user, "ABCDEFGHIJKLMN");
    EXPECT_EQ(fakeRfc.password, "0123456789ab");
}

// Only "R/2" exactly gives R/2. With the gateway service emptied, the chosen record holds null for
// it in each mode.
TEST_F(ConnectionTest, ModeSelectsTheConnectionOptions) {
    struct Case {
        const char* mode;
        std::int32_t expected;
    } cases[] = {
        {"R/2", kRfcModeR2}, {"r/2", kRfcModeR3}, {"R/2 ", kRfcModeR3}, {"R/3", kRfcModeR3}};
    for (const Case& c : cases) {
        LogonData system = System();
        system.mode = c.mode;
        system.gatewayService = "";
        Open(system);
        EXPECT_EQ(fakeRfc.openOptions.mode, c.expected) << c.mode;
        if (c.expected == kRfcModeR2) {
            EXPECT_EQ(testing::Text(fakeRfc.r2Options.gatewayHost), "gwc11");
            EXPECT_EQ(fakeRfc.r2Options.gatewayService, nullptr) << "empty gives null";
        } else {
            EXPECT_EQ(fakeRfc.r3Options.gatewayService, nullptr) << c.mode;
        }
    }
}

TEST_F(ConnectionTest, SystemNumberText) {
    // Traced: " 12ab" yields 12, and the empty text after it leaves 12 in place because
    // FillOptions skips the parse; "x1" has no leading digits and gives 0.
    struct Case {
        const char* text;
        std::int32_t number;
    } cases[] = {{"00", 0}, {"07", 7}, {"x1", 0}, {" 12ab", 12}, {"", 12}, {"-3", -3}};
    // Cases run in order: an empty text keeps the number of the logon before.
    for (const Case& c : cases) {
        LogonData system = System();
        system.systemNumber = c.text;
        Open(system);
        EXPECT_EQ(fakeRfc.r3Options.systemNumber, c.number) << "'" << c.text << "'";
    }
}

// An empty host reaches the library as null, while the system number "07" is still parsed to 7.
TEST_F(ConnectionTest, EmptyHostGivesNull) {
    LogonData noHost = System();
    noHost.host = "";
    Open(noHost);
    EXPECT_EQ(fakeRfc.r3Options.host, nullptr);
    EXPECT_EQ(fakeRfc.r3Options.systemNumber, 7);
}

TEST_F(ConnectionTest, PreparedConfigurationIsInstalledAndUsed) {
    // With SapRfc.C11 readable the logon goes through RfcOpenEx alone. SapRfc.ini receives the
    // prepared lines, and the connect string carries the unpadded user and password and language
    // D, not the E of the logon data.
    files_.Add("SapRfc.C11", "DEST=C11\r\nTYPE=A\r\n");
    EXPECT_EQ(Open(System()), 7u);
    EXPECT_EQ(files_.At("SapRfc.ini"), "DEST=C11\r\nTYPE=A\r\n");
    EXPECT_EQ(fakeRfc.connectString, "CLIENT=100 USER=ABC PASSWD=pw LANG=D DEST=C11");
    EXPECT_EQ(fakeRfc.calls, std::vector<std::string>{"RfcOpenEx"});
    EXPECT_EQ(files_.At("trace.log"), "7 RfcOpenEx called \n");
}

TEST_F(ConnectionTest, PreparedConfigurationLineOnlyWithProgressLines) {
    struct Case {
        bool progressLines;
        const char* output;
    } cases[] = {{false, ""}, {true, "* SapRfc.Ini.......: C11<\n"}};
    for (const Case& c : cases) {
        platform::StringSink out;
        // A connector and sink for each case, so the output of the first case does not show in the
        // second.
        RfcConnector connector{functions_, files_, out, log_};
        files_.Add("SapRfc.C11", "DEST=C11\r\n");
        LogonData system = System();
        system.progressLines = c.progressLines;
        RfcHandle handle = 0;
        EXPECT_TRUE(connector.OpenConnection(system, handle).opened) << c.progressLines;
        EXPECT_EQ(handle, 7u) << c.progressLines;
        EXPECT_EQ(out.Text(), c.output) << c.progressLines;
        EXPECT_EQ(files_.At("SapRfc.ini"), "DEST=C11\r\n") << c.progressLines;
    }
}

TEST_F(ConnectionTest, EmptyPreparedConfigurationStillOpens) {
    // An empty prepared file is still readable, so the prepared route is taken and SapRfc.ini is
    // written empty.
    files_.Add("SapRfc.C11", "");
    EXPECT_EQ(Open(System()), 7u);
    EXPECT_EQ(files_.At("SapRfc.ini"), "");
}

// Scans side by side for different destinations all want the same library configuration,
// which is written only when it changes.
TEST_F(ConnectionTest, LibraryConfigurationHoldsEveryPreparedDestination) {
    // The library configuration gathers every prepared file: the lines of C11 come before those of
    // QAS, and the line end missing after C11's TYPE=A is added. When writes are then refused, the
    // second logon still opens because the file already holds the same text.
    files_.Add("SapRfc.QAS", "DEST=QAS\r\nTYPE=A\r\n");
    files_.Add("SapRfc.C11", "DEST=C11\r\nTYPE=A");
    EXPECT_EQ(Open(System()), 7u);
    EXPECT_EQ(files_.At("SapRfc.ini"), "DEST=C11\r\nTYPE=A\r\nDEST=QAS\r\nTYPE=A\r\n");
    files_.RefuseWrites("SapRfc.ini", "the disk is full");
    EXPECT_EQ(Open(System()), 7u) << "the file holds what it must: it is not written again";
}

TEST_F(ConnectionTest, ValueThatWouldRewriteTheLogonIsRefused) {
    files_.Add("SapRfc.C11", "DEST=C11\r\n");
    // Each case breaks one value and expects error 1054 naming the field, the destination and the
    // character. The handle starts at 99 to show that it is reset to 0, and neither the library
    // nor SapRfc.ini is touched.
    struct Case {
        const char* name;
        void (*change)(LogonData&);
        const char* message;
    } cases[] = {
        {"password with a blank and a destination",
         [](LogonData& s) { s.password = "Zq7 DEST=QAS"; },
         "Error 1054: Password for C11 holds a blank, which the logon through SapRfc.ini cannot "
         "pass..."},
        {"password with a trailing blank", [](LogonData& s) { s.password = "secret "; },
         "Error 1054: Password for C11 holds a blank, which the logon through SapRfc.ini cannot "
         "pass..."},
        {"user with a tab", [](LogonData& s) { s.user = "A\tB"; },
         "Error 1054: User for C11 holds a tab, which the logon through SapRfc.ini cannot "
         "pass..."},
        {"client with a double quote", [](LogonData& s) { s.client = "1\"0"; },
         "Error 1054: Client for C11 holds a double quote, which the logon through SapRfc.ini "
         "cannot pass..."},
        {"password with a line feed", [](LogonData& s) { s.password = "a\nb"; },
         "Error 1054: Password for C11 holds a line feed, which the logon through SapRfc.ini "
         "cannot pass..."},
    };
    for (const Case& c : cases) {
        fakeRfc.calls.clear();
        LogonData system = System();
        c.change(system);
        RfcHandle handle = 99;
        const LogonOutcome outcome = connector_.OpenConnection(system, handle);
        EXPECT_FALSE(outcome.opened) << c.name;
        EXPECT_EQ(outcome.refusal, LogonRefusal::UnsafeValue) << c.name;
        EXPECT_EQ(outcome.reason, c.message) << c.name;
        EXPECT_EQ(handle, 0u) << c.name;
        EXPECT_TRUE(fakeRfc.calls.empty()) << c.name;
        EXPECT_FALSE(files_.Has("SapRfc.ini")) << c.name;
    }
    // Blanks after the client, the user and the destination only separate values.
    LogonData padded = System();
    // Trailing blanks on the client and the user are dropped, not refused, giving the same connect
    // string as without them.
    padded.client = "100  ";
    padded.user = "ABC ";
    EXPECT_EQ(Open(padded), 7u);
    EXPECT_EQ(fakeRfc.connectString, "CLIENT=100 USER=ABC PASSWD=pw LANG=D DEST=C11");
}

TEST_F(ConnectionTest, UnwritableLibraryConfigurationIsRefusedWithItsReason) {
    // A write failure of SapRfc.ini ends the logon with error 1053 carrying the file system's
    // reason, and RfcOpenEx is not called.
    files_.Add("SapRfc.C11", "DEST=C11\r\n");
    files_.RefuseWrites("SapRfc.ini", "the disk is full");
    RfcHandle handle = 0;
    const LogonOutcome outcome = connector_.OpenConnection(System(), handle);
    EXPECT_EQ(outcome.refusal, LogonRefusal::ConfigurationNotWritten);
    EXPECT_EQ(outcome.reason, "Error 1053: SapRfc.ini cannot be written (the disk is full)...");
    EXPECT_TRUE(fakeRfc.calls.empty());
}

}  // namespace
}  // namespace trevalunda
