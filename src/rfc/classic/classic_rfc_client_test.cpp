/*
 * Tests ClassicRfcClient against the fake RFC library, whose object fakeRfc records each library
 * call by name and supplies the handle, table lines, return codes and records the client reads.
 * Every test starts from a client built by NewClient and logged on, with the call list cleared so
 * that expectations see only the calls of the step under test. The cases check the order of calls
 * around logon and the lock-waiter table, how call and receive codes map to call endings, that
 * table and install failures come back as fatal library errors carrying the report, that
 * structures are installed once, and how the identity and the failure finding are read.
 */
#include "rfc/classic/classic_rfc_client.h"

#include <gtest/gtest.h>

#include <cstring>

#include "output/run_log.h"
#include "platform/output_sink.h"
#include "platform/process.h"
#include "support/collected_lines.h"
#include "support/fake_file_system.h"
#include "support/fake_rfc.h"

namespace trevalunda {
namespace {

using testing::fakeRfc;

class ClassicClientTest : public ::testing::Test {
  protected:
    ClassicClientTest() { NewClient(); }

    // A client over a freshly reset fake library, logged on to connection 7.
    void NewClient() {
        // The shared library is null; every entry point the client uses comes from the fake
        // function table.
        client_ = std::make_unique<ClassicRfcClient>(nullptr, testing::FakeRfcFunctions(),
                                                     RfcClientServices{files_, out_, log_});
        // The logon must open here or every test in the fixture stops; the fake hands out handle
        // 7, which the close expectations check. Clearing the calls afterwards keeps the logon's
        // own calls out of later expectations.
        ASSERT_TRUE(client_->LogOn(LogonData{}).value().opened);
        fakeRfc.calls.clear();
    }

    testing::FakeFileSystem files_;
    platform::StringSink out_;
    RunLog log_;
    std::unique_ptr<ClassicRfcClient> client_;
};

TEST_F(ClassicClientTest, LogonRegistersTheErrorHandlerFirst) {
    NewClient();
    // With the fake's handle at 0 RfcOpen fails, yet RfcEnvironment still comes first, and the
    // following Close adds no RfcClose because no connection was opened.
    fakeRfc.handle = 0;
    fakeRfc.calls.clear();
    EXPECT_FALSE(client_->LogOn(LogonData{}).value().opened);
    EXPECT_EQ(fakeRfc.calls, (std::vector<std::string>{"RfcEnvironment", "RfcOpen"}));
    client_->Close();
    EXPECT_EQ(fakeRfc.calls.size(), 2u) << "nothing to close";
}

TEST_F(ClassicClientTest, CountsTheLinesAndDeletesTheTable) {
    // Three lines in the fake table give a count of 3. The table is created before the call and
    // deleted after the receive, so ItDelete ends the sequence.
    fakeRfc.lines = 3;
    const Result<LockWaitersOutcome> outcome = client_->CountLockWaiters();
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value().ending, CallEnding::Answered);
    EXPECT_EQ(outcome.value().count, 3u);
    EXPECT_EQ(fakeRfc.calls,
              (std::vector<std::string>{"ItCreate", "RfcCall S_DB_EXCLUSIVE_LOCK_WAITERS",
                                        "RfcReceive", "ItDelete"}));
    // Close releases connection 7, the handle obtained by the logon in NewClient.
    client_->Close();
    EXPECT_EQ(fakeRfc.calls.back(), "RfcClose 7");
}

// The lines are read from what ItGetLine hands out anyway: the library is asked exactly what
// it is asked for the count alone.
TEST_F(ClassicClientTest, LinesComeFromTheLinesFetchedForTheCount) {
    // The first line is blanks with a name at its start and a 32-bit value of 90 written at byte
    // 168, which comes back as waitedSeconds; the second line is all zero bytes, which the client
    // reports with the object "?".
    std::vector<char> first(kLockWaiterLineLength, ' ');
    std::vector<char> second(kLockWaiterLineLength, '\0');
    std::memcpy(first.data(), "SAPSR3.NRIV", 11);
    const std::int32_t waited = 90;
    std::memcpy(first.data() + 168, &waited, sizeof waited);
    fakeRfc.tableLines = {first, second};
    fakeRfc.lines = 2;
    testing::CollectedLines lines;
    const Result<LockWaitersOutcome> outcome = client_->CountLockWaiters(&lines);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value().count, 2u);
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_EQ(lines.lines[0].object, "SAPSR3.NRIV");
    EXPECT_EQ(lines.lines[0].waitedSeconds, 90u);
    EXPECT_EQ(lines.lines[1].object, "?");
    EXPECT_EQ(fakeRfc.calls,
              (std::vector<std::string>{"ItCreate", "RfcCall S_DB_EXCLUSIVE_LOCK_WAITERS",
                                        "RfcReceive", "ItDelete"}));
    EXPECT_EQ(client_->MissingForLockWaiterLines(), "") << "ItGetLine is there for the count";
}

TEST_F(ClassicClientTest, FailedCallLeavesItsReport) {
    // Each case sets the fake's RfcCall and RfcReceive codes and exception name, and expects the
    // same ending from both the lock-waiter call and the identity call. Traced: call code 1 gives
    // CommunicationFailure; receive 2 gives Exception with the library's name, empty when it names
    // none; receive 3 gives SystemException and drops the name "X"; receive 7 gives OtherFailure.
    struct Case {
        int callCode;
        int receiveCode;
        const char* exception;
        CallEnding ending;
        std::string exceptionName;
    } cases[] = {
        {1, 0, nullptr, CallEnding::CommunicationFailure, ""},
        {0, 2, "ABC", CallEnding::Exception, "ABC"},
        {0, 2, nullptr, CallEnding::Exception, ""},
        {0, 3, "X", CallEnding::SystemException, ""},
        {0, 7, nullptr, CallEnding::OtherFailure, ""},
    };
    for (const Case& c : cases) {
        fakeRfc.callCode = c.callCode;
        fakeRfc.receiveCode = c.receiveCode;
        fakeRfc.exception = c.exception;
        const Result<LockWaitersOutcome> locks = client_->CountLockWaiters();
        const std::string name = std::to_string(c.callCode) + "/" + std::to_string(c.receiveCode);
        ASSERT_TRUE(locks.ok()) << name;
        EXPECT_EQ(locks.value().ending, c.ending) << name;
        EXPECT_EQ(locks.value().exception, c.exceptionName) << name;
        // Even a failed call deletes the table it created.
        EXPECT_EQ(fakeRfc.calls.back(), "ItDelete") << name;
        const Result<IdentityOutcome> identity = client_->AskIdentity();
        ASSERT_TRUE(identity.ok()) << name;
        EXPECT_EQ(identity.value().ending, c.ending) << name;
        EXPECT_EQ(identity.value().exception, c.exceptionName) << name;
    }
}

TEST_F(ClassicClientTest, TableFailuresEndWithTheLibraryReport) {
    // Each case arranges one failure and expects a fatal outcome with libraryError set, the failed
    // operation as its message and a report that opens with that operation. The ItGetLine case
    // fails at the line numbered 2 of a three-line table.
    struct Case {
        void (*arrange)();
        std::string operation;
    } cases[] = {
        {[] { fakeRfc.itCreateFails = true; }, "ItCreate EXCLUSIVE_LOCK_WAITERS"},
        {[] { fakeRfc.lines = 3, fakeRfc.failingLine = 2; }, "ItGetLine EXCLUSIVE_LOCK_WAITERS"},
        {[] { fakeRfc.itDeleteResult = 1; }, "ItDelete EXCLUSIVE_LOCK_WAITERS"},
        {[] { fakeRfc.installResult = 1; }, "RfcInstallStructure"},
    };
    for (const Case& c : cases) {
        // Each case starts from its own freshly logged-on client.
        NewClient();
        c.arrange();
        const Result<LockWaitersOutcome> outcome = client_->CountLockWaiters();
        ASSERT_FALSE(outcome.ok()) << c.operation;
        EXPECT_TRUE(outcome.fatal().libraryError) << c.operation;
        EXPECT_EQ(outcome.fatal().message, c.operation);
        EXPECT_TRUE(outcome.fatal().libraryReport.starts_with(
            "RFC error\noperation/code  : " + c.operation + "\n"))
            << c.operation << ": the report comes with the failure";
    }
}

TEST_F(ClassicClientTest, StructuresAreInstalledOncePerProcess) {
    // Two rounds of each call still install each structure once: the lock-waiter structure with
    // the first count, the system information structure with the first identity.
    ASSERT_TRUE(client_->CountLockWaiters().ok());
    ASSERT_TRUE(client_->CountLockWaiters().ok());
    ASSERT_TRUE(client_->AskIdentity().ok());
    ASSERT_TRUE(client_->AskIdentity().ok());
    EXPECT_EQ(fakeRfc.installedStructures, (std::vector<std::string>{"EXCLLCKWTS/11", "RFCSI/18"}));
}

TEST_F(ClassicClientTest, IdentityFromTheSystemInformationRecord) {
    // A blank record of the full length, with the host name field cut short by a zero byte and a
    // database field padded with blanks. Only the zero byte ends a field; the trailing blanks of
    // the database field stay.
    std::string record(kRfcsiLength, ' ');
    record.replace(45, 8, std::string("hprd\0xyz", 8));
    record.replace(101, 10, "ORACLE    ");
    fakeRfc.systemInformation = record;
    const Result<IdentityOutcome> identity = client_->AskIdentity();
    ASSERT_TRUE(identity.ok());
    EXPECT_EQ(identity.value().hostName, "hprd") << "a zero byte ends the field";
    EXPECT_EQ(identity.value().databaseSystem, "ORACLE    ");
}

TEST_F(ClassicClientTest, FindingComesFromTheTraceFile) {
    // With no trace file the finding is a hint to look for one. Once Dev_Rfc.Trc holds an ERROR
    // line, the text after the word and its blanks becomes the finding.
    EXPECT_EQ(client_->FailureFinding(), " - Look for Trace-File");
    files_.Add("Dev_Rfc.Trc", "ERROR       abc\n");
    EXPECT_EQ(client_->FailureFinding(), " - abc");
}

}  // namespace
}  // namespace trevalunda
