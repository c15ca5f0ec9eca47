/*
 * Tests of the NetWeaver client over a fake library whose shared state, fakeNetWeaver, records
 * each library call with its arguments, the logon parameters, the ini path and the count of live
 * function handles, and can fail a named step with a code, message and key. Most fixtures build a
 * client over a fake function table and a fake file system, log on, run one step and compare the
 * recorded calls and the outcome. The cancel tests replace the fake's invoke, create and cancel
 * functions with ones that wait for the test's thread through one global CancelMeeting. The
 * message and configuration tests call the free functions directly.
 */
#include "rfc/netweaver/netweaver_rfc_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "output/run_log.h"
#include "platform/file_system.h"
#include "platform/output_sink.h"
#include "platform/process.h"
#include "support/collected_lines.h"
#include "support/fake_file_system.h"
#include "support/fake_netweaver.h"

namespace trevalunda {
namespace {

using testing::fakeNetWeaver;

// Its folder is where the client looks for sapnwrfc.ini, so a test adds that file at C:\Sensor to
// make a destination configured.
const std::string kExecutable = "C:\\Sensor\\trevalunda.exe";

// A logon by host with system number "0", which the client must send as "00"; the destination PRD
// counts only when SAP's file defines it.
LogonData System() {
    return {.destination = "PRD",
            .client = "100",
            .user = "MONITOR",
            .password = "secret",
            .language = "E",
            .mode = "R/3",
            .host = "sapprd",
            .systemNumber = "0"};
}

class NetWeaverClientTest : public ::testing::Test {
  protected:
    NetWeaverClientTest() { NewClient(); }

    // The library pointer is null: the client only stores it, and every library call goes through
    // the function table given here. A new client reads the configuration file again at its first
    // logon, so tests call this after adding files.
    void NewClient() {
        client_ = std::make_unique<NetWeaverRfcClient>(nullptr, testing::FakeNetWeaverFunctions(),
                                                       RfcClientServices{files_, out_, log_},
                                                       kExecutable);
    }

    // Fails the step with a code and a message, as the library reports it.
    void FailAt(const char* step, int code, std::u16string message, std::u16string key = u"") {
        fakeNetWeaver.failingStep = step;
        fakeNetWeaver.failureCode = code;
        fakeNetWeaver.failureMessage = std::move(message);
        fakeNetWeaver.failureKey = std::move(key);
    }

    testing::FakeFileSystem files_;
    platform::StringSink out_;
    // The trace lines that LogOn and Invoke write land in trace.log of the fake file system, where
    // the tests read them back.
    RunLog log_{files_, "trace.log"};
    std::unique_ptr<NetWeaverRfcClient> client_;
};

TEST_F(NetWeaverClientTest, LogsOnWithParametersByName) {
    LogonData system = System();
    system.gatewayHost = "gwprd";
    ASSERT_TRUE(client_->LogOn(system).value().opened);
    // No sapnwrfc.ini, so the parameters are built by host: the empty gateway service is left out,
    // the system number is padded to two digits and no dest is sent.
    EXPECT_EQ(fakeNetWeaver.logonParameters,
              (std::map<std::string, std::string>{{"client", "100"},
                                                  {"user", "MONITOR"},
                                                  {"passwd", "secret"},
                                                  {"lang", "E"},
                                                  {"ashost", "sapprd"},
                                                  {"sysnr", "00"},
                                                  {"gwhost", "gwprd"}}))
        << "no padding, two digits, no empty gateway service";
    EXPECT_EQ(fakeNetWeaver.calls, std::vector<std::string>{"RfcOpenConnection"})
        << "no sapnwrfc.ini, so the library is not pointed at a folder";
    client_->Close();
    EXPECT_EQ(fakeNetWeaver.calls.back(), "RfcCloseConnection");
    // The successful open raised the connection number from 0 to 1 before the trace line was
    // written.
    EXPECT_EQ(files_.At("trace.log"), "1 RfcOpen called \n");
}

TEST_F(NetWeaverClientTest, DestinationOfSapsConfigurationFile) {
    // The file defines QAS and, in another case and with blanks around it, prd; the test expects
    // the client to match PRD to that line and to show it trimmed.
    files_.Add("C:\\Sensor\\sapnwrfc.ini", "DEST=QAS\r\nASHOST=sapqas\r\n  dest = prd \r\n");
    NewClient();
    const LogonOutcome configured = client_->LogOn(System()).value();
    ASSERT_TRUE(configured.opened);
    ASSERT_TRUE(configured.configuration.has_value());
    EXPECT_EQ(configured.configuration->file, "C:\\Sensor\\sapnwrfc.ini");
    EXPECT_EQ(configured.configuration->lines, std::vector<std::string>{"dest = prd"});
    // With the destination configured, only dest and the account go to the library: host, system
    // number and gateway are left to SAP's file.
    EXPECT_EQ(fakeNetWeaver.logonParameters,
              (std::map<std::string, std::string>{{"dest", "PRD"},
                                                  {"client", "100"},
                                                  {"user", "MONITOR"},
                                                  {"passwd", "secret"},
                                                  {"lang", "E"}}));
    // RfcSetIniPath got the executable's folder in native form, without the trailing separator
    // that Configuration removes.
    EXPECT_EQ(fakeNetWeaver.iniPath, platform::NativePathOf("C:\\Sensor"));
    LogonData other = System();
    other.destination = "DEV";
    fakeNetWeaver.logonParameters.clear();
    // The same client logs on again: Configuration returns the text it read at the first logon, so
    // RfcSetIniPath is counted once, and DEV, not being in the file, falls back to the host
    // parameters.
    const LogonOutcome byHost = client_->LogOn(other).value();
    ASSERT_TRUE(byHost.opened);
    EXPECT_FALSE(byHost.configuration.has_value()) << "DEV is not in the file";
    EXPECT_EQ(fakeNetWeaver.logonParameters.count("ashost"), 1u) << "DEV is not in the file";
    EXPECT_EQ(std::count(fakeNetWeaver.calls.begin(), fakeNetWeaver.calls.end(), "RfcSetIniPath"),
              1)
        << "once, before the first logon";
}

TEST_F(NetWeaverClientTest, FailedLogonGivesTheLibrarysMessage) {
    // The message tests the folding of NetWeaverMessage: leading and trailing blanks go, each run
    // of blanks and line ends becomes one space.
    FailAt("open", kNwRfcLogonFailure, u"  Name or password\r\n is   incorrect \n");
    const LogonOutcome logon = client_->LogOn(System()).value();
    EXPECT_FALSE(logon.opened);
    EXPECT_EQ(logon.reason, "Name or password is incorrect");
    // A failed open writes its trace line with connection number 0, since only a handle raises the
    // count.
    EXPECT_EQ(files_.At("trace.log"), "0 RfcOpen called \n");

    // R/2 is refused before the library is called at all: the calls were cleared, so an empty list
    // proves it.
    LogonData r2 = System();
    r2.mode = "R/2";
    fakeNetWeaver.calls.clear();
    const LogonOutcome unserved = client_->LogOn(r2).value();
    EXPECT_EQ(unserved.reason, "R/2 systems need the classic RFC library");
    EXPECT_TRUE(unserved.modeUnserved);
    // The first outcome was a real logon failure, which is not marked as an unserved mode.
    EXPECT_FALSE(logon.modeUnserved);
    EXPECT_TRUE(fakeNetWeaver.calls.empty());
}

// The fake's texts come back blank-padded to the field lengths 10 and 8, since ReadChars keeps the
// padding. The call list shows RfcGetStructure asked anew for each field, and no function left
// alive once both RemoteCall objects went out of scope.
TEST_F(NetWeaverClientTest, IdentityAndLockWaiters) {
    ASSERT_TRUE(client_->LogOn(System()).value().opened);
    const IdentityOutcome identity = client_->AskIdentity().value();
    EXPECT_EQ(identity.ending, CallEnding::Answered);
    EXPECT_EQ(identity.databaseSystem, "ORACLE    ");
    EXPECT_EQ(identity.hostName, "hprd    ");
    const LockWaitersOutcome locks = client_->CountLockWaiters().value();
    EXPECT_EQ(locks.ending, CallEnding::Answered);
    EXPECT_EQ(locks.count, 4u);
    EXPECT_EQ(fakeNetWeaver.calls,
              (std::vector<std::string>{"RfcOpenConnection", "RfcGetFunctionDesc RFC_SYSTEM_INFO",
                                        "RfcInvoke", "RfcGetStructure RFCSI_EXPORT",
                                        "RfcGetChars RFCDBSYS 10", "RfcGetStructure RFCSI_EXPORT",
                                        "RfcGetChars RFCHOST 8",
                                        "RfcGetFunctionDesc S_DB_EXCLUSIVE_LOCK_WAITERS",
                                        "RfcInvoke", "RfcGetTable EXCLUSIVE_LOCK_WAITERS"}));
    EXPECT_EQ(fakeNetWeaver.liveFunctions, 0);
}

// Each case fails one step with one code; the ending must follow NetWeaverCallEnding, and the key
// must come back as the exception only for an ABAP exception, as ExceptionOf gives it.
TEST_F(NetWeaverClientTest, FailedStepsGiveTheirEndingAndTheLibrarysReason) {
    struct Case {
        const char* step;
        int code;
        std::u16string key;
        CallEnding ending;
        std::string exception;
    } cases[] = {
        {"invoke", kNwRfcAbapException, u"NOT_FOUND", CallEnding::Exception, "NOT_FOUND"},
        {"invoke", kNwRfcAbapRuntimeFailure, u"", CallEnding::SystemException, ""},
        {"invoke", kNwRfcAbapMessage, u"", CallEnding::SystemException, ""},
        {"desc", kNwRfcCommunicationFailure, u"", CallEnding::CommunicationFailure, ""},
        {"create", kNwRfcMemoryInsufficient, u"", CallEnding::OtherFailure, ""},
        {"structure", kNwRfcInvalidParameter, u"", CallEnding::OtherFailure, ""},
        {"chars", kNwRfcNotFound, u"", CallEnding::OtherFailure, ""},
        {"table", kNwRfcNotFound, u"", CallEnding::OtherFailure, ""},
        {"rows", kNwRfcInvalidHandle, u"", CallEnding::OtherFailure, ""},
    };
    for (const Case& c : cases) {
        // A fresh client and logon per case, so no failure of an earlier case carries over.
        NewClient();
        ASSERT_TRUE(client_->LogOn(System()).value().opened);
        FailAt(c.step, c.code, u"the\nreason", c.key);
        // The table and row count are read only by CountLockWaiters; every other step is reached
        // through AskIdentity.
        const bool tableStep = std::string(c.step) == "table" || std::string(c.step) == "rows";
        const auto [ending, exception] = [&] {
            if (tableStep) {
                const LockWaitersOutcome locks = client_->CountLockWaiters().value();
                return std::pair(locks.ending, locks.exception);
            }
            const IdentityOutcome identity = client_->AskIdentity().value();
            return std::pair(identity.ending, identity.exception);
        }();
        EXPECT_EQ(ending, c.ending) << c.step << " " << c.code;
        EXPECT_EQ(exception, c.exception) << c.step << " " << c.code;
        // The message "the\nreason" folds to "the reason", and FailureFinding puts " - " before a
        // message it has.
        EXPECT_EQ(client_->FailureFinding(), " - the reason") << c.step;
        // Where create failed there was no handle to destroy; otherwise RemoteCall's destructor
        // destroyed the one created.
        EXPECT_EQ(fakeNetWeaver.liveFunctions, 0) << c.step << ": every function destroyed";
    }
}

TEST_F(NetWeaverClientTest, WithoutAMessageTheTraceFileIsAsked) {
    ASSERT_TRUE(client_->LogOn(System()).value().opened);
    // A message of blanks only folds to empty, so FailureFinding turns to the RFC trace file
    // instead, first when there is none, then with one holding an ERROR line.
    FailAt("invoke", kNwRfcCommunicationFailure, u" \n ");
    EXPECT_EQ(client_->AskIdentity().value().ending, CallEnding::CommunicationFailure);
    EXPECT_EQ(client_->FailureFinding(), " - Look for Trace-File");
    files_.Add("Dev_Rfc.Trc", "ERROR       partner not reached\n");
    EXPECT_EQ(client_->FailureFinding(), " - partner not reached");
}

// The rows of the lock waiters as the library hands them out: blank-padded texts of their
// fields' lengths.
std::vector<testing::FakeNetWeaverState::Row> TwoRows() {
    // Every field of the first row is set; ADD_INFO holds a non-ASCII letter and the characters <
    // and &, to show the text converted to UTF-8 and nothing escaped.
    testing::FakeNetWeaverState::Row first;
    first.chars = {{"OBJ_NAME", u"SAPSR3.NRIV"},
                   {"H_HOSTNAME", u"sapprd01"},
                   {"W_HOSTNAME", u"sapprd02"},
                   {"ADD_INFO", u"f\u00FCr <NRIV> & co"}};
    first.ints = {{"HOLDER_SID", 203},  {"HOLDER_PID", 4711}, {"WAITER_SID", 317},
                  {"WAITER_PID", 5120}, {"HELD_SINCE", 180},  {"WAITSSINCE", 90}};
    first.level = 6;
    testing::FakeNetWeaverState::Row second;
    // The second row has an empty object, a host padded with zero units, negative times and a
    // negative lock level.
    second.chars = {{"OBJ_NAME", u""}, {"H_HOSTNAME", std::u16string(u"h\0\0", 3)}};
    second.ints = {{"HELD_SINCE", -7}, {"WAITSSINCE", -1}};
    second.level = -2;
    return {first, second};
}

class NetWeaverRowsTest : public NetWeaverClientTest {
  protected:
    // The base fixture's client is replaced by one whose table has the row functions, and a
    // library name is set for the messages that name it.
    NetWeaverRowsTest() {
        client_ = std::make_unique<NetWeaverRfcClient>(
            nullptr, testing::FakeNetWeaverFunctionsWithRows(),
            RfcClientServices{files_, out_, log_}, kExecutable);
        client_->SetLibraryName("libsapnwrfc.so");
        fakeNetWeaver.tableRows = TwoRows();
        fakeNetWeaver.rows = 2;
    }
};

TEST_F(NetWeaverRowsTest, EachRowReadOnceFieldByField) {
    ASSERT_TRUE(client_->LogOn(System()).value().opened);
    fakeNetWeaver.calls.clear();
    testing::CollectedLines lines;
    // Passing a sink makes CountLockWaiters read the rows after counting them.
    const LockWaitersOutcome locks = client_->CountLockWaiters(&lines).value();
    EXPECT_EQ(locks.ending, CallEnding::Answered);
    EXPECT_EQ(locks.count, 2u);
    ASSERT_EQ(lines.lines.size(), 2u);
    const LockWaiter& first = lines.lines[0];
    EXPECT_EQ(first.object, "SAPSR3.NRIV");
    EXPECT_EQ(first.holder.session, 203);
    EXPECT_EQ(first.holder.host, "sapprd01");
    EXPECT_EQ(first.holder.process, 4711);
    EXPECT_EQ(first.waiter.session, 317);
    EXPECT_EQ(first.waiter.host, "sapprd02");
    EXPECT_EQ(first.waiter.process, 5120);
    EXPECT_EQ(first.heldSeconds, 180u);
    EXPECT_EQ(first.waitedSeconds, 90u);
    EXPECT_EQ(first.lockLevel, 6);
    EXPECT_EQ(first.addInfo, "f\xC3\xBCr <NRIV> & co") << "UTF-16 as UTF-8, nothing escaped yet";
    const LockWaiter& second = lines.lines[1];
    // The object is empty once its padding is stripped, and LockWaiterText gives "?" for it.
    EXPECT_EQ(second.object, "?") << "empty after the padding";
    // Chars strips trailing blanks and zero units alike before converting, so "h" followed by two
    // zero units becomes "h".
    EXPECT_EQ(second.holder.host, "h") << "zero units pad too";
    // LockWaiterSeconds turns the negative times -7 and -1 into 0.
    EXPECT_EQ(second.heldSeconds, 0u) << "negative";
    EXPECT_EQ(second.waitedSeconds, 0u) << "negative";
    EXPECT_EQ(second.lockLevel, -2);
    // The field reads of one row, in the order of ReadLockWaiter's chain of calls, which stops at
    // the first failed read.
    const std::vector<std::string> row = {
        "RfcGetCurrentRow",          "RfcGetChars OBJ_NAME 81", "RfcGetInt HOLDER_SID",
        "RfcGetChars H_HOSTNAME 32", "RfcGetInt HOLDER_PID",    "RfcGetInt WAITER_SID",
        "RfcGetChars W_HOSTNAME 32", "RfcGetInt WAITER_PID",    "RfcGetInt HELD_SINCE",
        "RfcGetInt WAITSSINCE",      "RfcGetInt2 LOCK_LEVEL",   "RfcGetChars ADD_INFO 100"};
    std::vector<std::string> expected = {"RfcGetFunctionDesc S_DB_EXCLUSIVE_LOCK_WAITERS",
                                         "RfcInvoke", "RfcGetTable EXCLUSIVE_LOCK_WAITERS",
                                         "RfcMoveTo 0"};
    expected.insert(expected.end(), row.begin(), row.end());
    // RfcMoveTo is called with each index from 0 to the row count less one before its row is
    // fetched.
    expected.push_back("RfcMoveTo 1");
    expected.insert(expected.end(), row.begin(), row.end());
    EXPECT_EQ(fakeNetWeaver.calls, expected);
    EXPECT_EQ(fakeNetWeaver.liveFunctions, 0);
}

TEST_F(NetWeaverRowsTest, WithoutLinesOnlyTheCount) {
    ASSERT_TRUE(client_->LogOn(System()).value().opened);
    fakeNetWeaver.calls.clear();
    // Without a sink only the count is asked: no row is moved to or read.
    EXPECT_EQ(client_->CountLockWaiters().value().count, 2u);
    EXPECT_EQ(fakeNetWeaver.calls,
              (std::vector<std::string>{"RfcGetFunctionDesc S_DB_EXCLUSIVE_LOCK_WAITERS",
                                        "RfcInvoke", "RfcGetTable EXCLUSIVE_LOCK_WAITERS"}));
    // The table has every row function, so nothing is missing for the lines.
    EXPECT_EQ(client_->MissingForLockWaiterLines(), "");
}

TEST_F(NetWeaverRowsTest, NoRowsNoReads) {
    // With zero rows the loop of ReadLockWaiterRows never runs, so RfcGetTable stays the last
    // call.
    fakeNetWeaver.rows = 0;
    ASSERT_TRUE(client_->LogOn(System()).value().opened);
    fakeNetWeaver.calls.clear();
    testing::CollectedLines lines;
    EXPECT_EQ(client_->CountLockWaiters(&lines).value().count, 0u);
    EXPECT_TRUE(lines.lines.empty());
    EXPECT_EQ(fakeNetWeaver.calls.back(), "RfcGetTable EXCLUSIVE_LOCK_WAITERS");
}

// A failed read of a row or field fails the step as a failed call does, with the library's
// reason; the lines before it were handed over, and the function is destroyed.
TEST_F(NetWeaverRowsTest, FailedRowReadFailsTheStep) {
    // The code decides the ending, not the step: the failed RfcGetInt2 read with a communication
    // failure ends as CommunicationFailure.
    struct Case {
        const char* step;
        int code;
        CallEnding ending;
    } cases[] = {
        {"moveto", kNwRfcTableMoveEof, CallEnding::OtherFailure},
        {"currentrow", kNwRfcInvalidHandle, CallEnding::OtherFailure},
        {"rowchars", kNwRfcBufferTooSmall, CallEnding::OtherFailure},
        {"int", kNwRfcConversionFailure, CallEnding::OtherFailure},
        {"int2", kNwRfcCommunicationFailure, CallEnding::CommunicationFailure},
    };
    for (const Case& c : cases) {
        // The same client serves every case: LogOn closes the previous connection first.
        ASSERT_TRUE(client_->LogOn(System()).value().opened) << c.step;
        FailAt(c.step, c.code, u"row\nnot read");
        // The fake fails the step on the row of index 1, so exactly one line reaches the sink
        // before the failure.
        fakeNetWeaver.failingRow = 1;
        testing::CollectedLines lines;
        const LockWaitersOutcome locks = client_->CountLockWaiters(&lines).value();
        EXPECT_EQ(locks.ending, c.ending) << c.step;
        EXPECT_TRUE(locks.lineReadFailed) << c.step;
        // The failed outcome keeps the count that CountRows had read.
        EXPECT_EQ(locks.count, 2u) << c.step;
        EXPECT_EQ(lines.lines.size(), 1u) << c.step << ": the first row was read";
        EXPECT_EQ(client_->FailureFinding(), " - row not read") << c.step;
        EXPECT_EQ(fakeNetWeaver.liveFunctions, 0) << c.step;
    }
}

// A library without one of the row functions loads and counts; the lines alone are refused,
// before the library is asked anything, naming the first function it lacks.
TEST_F(NetWeaverRowsTest, LibraryWithoutARowFunctionRefusesTheLines) {
    // The plain fake table has no row function at all, and RfcMoveTo is named first; each other
    // case removes one function from the full table.
    struct Case {
        NwRfcFunctions functions;
        std::string missing;
    } cases[] = {
        {testing::FakeNetWeaverFunctions(), "RfcMoveTo"},
        {[] {
             NwRfcFunctions f = testing::FakeNetWeaverFunctionsWithRows();
             f.RfcGetCurrentRow = nullptr;
             return f;
         }(),
         "RfcGetCurrentRow"},
        {[] {
             NwRfcFunctions f = testing::FakeNetWeaverFunctionsWithRows();
             f.RfcGetInt = nullptr;
             return f;
         }(),
         "RfcGetInt"},
        {[] {
             NwRfcFunctions f = testing::FakeNetWeaverFunctionsWithRows();
             f.RfcGetInt2 = nullptr;
             return f;
         }(),
         "RfcGetInt2"},
    };
    for (const Case& c : cases) {
        NetWeaverRfcClient client(nullptr, c.functions, RfcClientServices{files_, out_, log_},
                                  kExecutable);
        client.SetLibraryName("libsapnwrfc.so");
        EXPECT_EQ(client.MissingForLockWaiterLines(), c.missing);
        ASSERT_TRUE(client.LogOn(System()).value().opened) << c.missing;
        // Without the lines, counting works even when row functions are missing; 4 is the fake's
        // default count.
        EXPECT_EQ(client.CountLockWaiters().value().count, 4u) << c.missing;
        // The calls are cleared so that the empty list afterwards proves the refusal asked the
        // library nothing.
        fakeNetWeaver.calls.clear();
        testing::CollectedLines lines;
        const Result<LockWaitersOutcome> refused = client.CountLockWaiters(&lines);
        ASSERT_FALSE(refused.ok()) << c.missing;
        // The refusal is error 1057 and no library error; its message names the missing function
        // and the library name set above.
        EXPECT_EQ(refused.fatal().number, 1057);
        EXPECT_FALSE(refused.fatal().libraryError);
        EXPECT_EQ(refused.fatal().message,
                  "Error 1057: Function " + c.missing +
                      " missing in RFC library libsapnwrfc.so, needed for ,DETAIL and the items "
                      "Longest_Wait, Oldest_Lock and Blockers...");
        EXPECT_TRUE(fakeNetWeaver.calls.empty()) << c.missing;
    }
}

// A library call of the client's thread that waits for the test, and the cancel from the test's
// thread; their meeting points, shared with the library's plain functions.
struct CancelMeeting {
    std::mutex lock;
    std::condition_variable changed;
    bool callEntered = false;
    bool cancelled = false;    // the test's thread called Cancel, or the library's RfcCancel
    bool ownerClosed = false;  // the client's thread closed its connection after the call
    int libraryCancels = 0;    // the library's RfcCancel
    bool cancelSawTheClose = false;

    // Takes a pointer to one of the bool members, sets it under the lock and wakes every waiter.
    void Set(bool CancelMeeting::*flag) {
        {
            const std::lock_guard guard(lock);
            this->*flag = true;
        }
        changed.notify_all();
    }
    // Waits at most five seconds and returns false if the flag was not set by then, so a hang
    // fails an assertion instead of blocking the run.
    bool Await(bool CancelMeeting::*flag) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return this->*flag; });
    }
};

// One global meeting, because the replacement functions below get no data of their own; ClientWith
// resets it before each test.
CancelMeeting meeting;

extern "C" {
// An invoke that waits until it is cancelled.
inline NwRfcReturnCode InvokeUntilCancelled(NwRfcConnectionHandle, NwRfcFunctionHandle,
                                            NwRfcErrorInfo* info) {
    // Signals that the invoke was entered, then waits for CancelThatWaits, which sets cancelled;
    // it then fails with kNwRfcCanceled, which NetWeaverCallEnding maps to OtherFailure.
    meeting.Set(&CancelMeeting::callEntered);
    meeting.Await(&CancelMeeting::cancelled);
    *info = NwRfcErrorInfo{};
    info->code = kNwRfcCanceled;
    return info->code;
}
// A cancel that waits until the cancelled thread has closed its connection, as a library may
// wait for the call it cancels to return.
inline NwRfcReturnCode CancelThatWaits(NwRfcConnectionHandle, NwRfcErrorInfo*) {
    {
        const std::lock_guard guard(meeting.lock);
        ++meeting.libraryCancels;
    }
    // Releases the waiting invoke, then waits for the client's thread to close. If Cancel still
    // held connectionLock_, EndCall on that thread would block, the close would never come and the
    // wait would time out with cancelSawTheClose false.
    meeting.Set(&CancelMeeting::cancelled);
    const bool closed = meeting.Await(&CancelMeeting::ownerClosed);
    const std::lock_guard guard(meeting.lock);
    meeting.cancelSawTheClose = closed;
    return kNwRfcOk;
}
// A function created only once the test's thread cancelled the client: the client's thread holds
// its connection for the invoke meanwhile, with no call under way on it.
inline NwRfcFunctionHandle CreateUntilCancelled(NwRfcFunctionDescHandle, NwRfcErrorInfo* info) {
    // Runs between the two ConnectionInUse scopes of RemoteCall::Invoke, when no call is under
    // way: a Cancel meanwhile only sets cancelled_ and calls no RfcCancel.
    meeting.Set(&CancelMeeting::callEntered);
    meeting.Await(&CancelMeeting::cancelled);
    *info = NwRfcErrorInfo{};
    // Counted like the fake's own functions, so the test can see RemoteCall destroy it after the
    // refused invoke.
    ++fakeNetWeaver.liveFunctions;
    return reinterpret_cast<NwRfcFunctionHandle>(&testing::kFakeFunction);
}
}

class NetWeaverClientCancelTest : public ::testing::Test {
  protected:
    // A client over the fake library with the functions given in place of the fake's.
    std::unique_ptr<NetWeaverRfcClient> ClientWith(NwRfcInvokeFunction invoke,
                                                   NwRfcCreateFunctionFunction create) {
        // The meeting is global, so each test starts from cleared flags and a zero count.
        meeting.callEntered = meeting.cancelled = meeting.ownerClosed = false;
        meeting.cancelSawTheClose = false;
        meeting.libraryCancels = 0;
        NwRfcFunctions functions = testing::FakeNetWeaverFunctions();
        functions.RfcInvoke = invoke != nullptr ? invoke : functions.RfcInvoke;
        functions.RfcCreateFunction = create != nullptr ? create : functions.RfcCreateFunction;
        // The waiting cancel is always installed, so libraryCancels shows whether Cancel called
        // the library at all.
        functions.RfcCancel = CancelThatWaits;
        return std::make_unique<NetWeaverRfcClient>(
            nullptr, functions, RfcClientServices{files_, out_, log_}, kExecutable);
    }

    // The client's thread: logon, the identity call, then the close.
    std::thread Serve(NetWeaverRfcClient& client, CallEnding& ending) {
        // Captures by reference; each test joins the thread before client and ending go out of
        // scope. ownerClosed is set only after Close returned.
        return std::thread([&client, &ending] {
            if (client.LogOn(System()).value().opened) {
                ending = client.AskIdentity().value().ending;
            }
            client.Close();
            meeting.Set(&CancelMeeting::ownerClosed);
        });
    }

    testing::FakeFileSystem files_;
    platform::StringSink out_;
    RunLog log_;
};

// The library's cancel is called while the invoke is under way, and outside the lock that the
// client's thread takes once its call returns: a cancel that waits for that thread to go on
// does not wait in vain.
TEST_F(NetWeaverClientCancelTest, CancelOfACallUnderWayLetsItsThreadGoOn) {
    // Cancel comes while InvokeUntilCancelled runs, so callUnderWay_ is true: Cancel takes the
    // connection from the client and calls the library's cancel once; Close then finds no
    // connection and calls no RfcCloseConnection.
    const std::unique_ptr<NetWeaverRfcClient> client = ClientWith(InvokeUntilCancelled, nullptr);
    CallEnding ending = CallEnding::Answered;
    std::thread serving = Serve(*client, ending);
    ASSERT_TRUE(meeting.Await(&CancelMeeting::callEntered));
    client->Cancel();
    serving.join();
    EXPECT_TRUE(meeting.cancelSawTheClose) << "the client's thread waited for the cancel";
    EXPECT_EQ(meeting.libraryCancels, 1);
    EXPECT_EQ(ending, CallEnding::OtherFailure);
    EXPECT_EQ(
        std::count(fakeNetWeaver.calls.begin(), fakeNetWeaver.calls.end(), "RfcCloseConnection"), 0)
        << "the cancel closed the connection";
    EXPECT_EQ(fakeNetWeaver.liveFunctions, 0);
}

// Cancelled between two library calls, while its thread holds the connection for the invoke, the
// client starts no invoke on it and its thread closes it; the library's cancel is never called on
// a connection without a call under way.
TEST_F(NetWeaverClientCancelTest, CancelBetweenTwoCallsStartsNoFurtherCall) {
    // Cancel comes during RfcCreateFunction. BeginCall for the invoke then finds cancelled_ set,
    // fills kNwRfcCanceled with the reason "the system was given up" and starts no RfcInvoke; the
    // connection stays with the client and Close closes it.
    const std::unique_ptr<NetWeaverRfcClient> client = ClientWith(nullptr, CreateUntilCancelled);
    CallEnding ending = CallEnding::Answered;
    std::thread serving = Serve(*client, ending);
    ASSERT_TRUE(meeting.Await(&CancelMeeting::callEntered));
    client->Cancel();
    // The library's cancel is not called here, so the test itself releases the waiting create.
    meeting.Set(&CancelMeeting::cancelled);
    serving.join();
    EXPECT_EQ(meeting.libraryCancels, 0);
    EXPECT_EQ(ending, CallEnding::OtherFailure);
    // FailedCall took the reason from the message that BeginCall wrote into the error info.
    EXPECT_EQ(client->FailureFinding(), " - the system was given up");
    EXPECT_EQ(fakeNetWeaver.calls,
              (std::vector<std::string>{"RfcOpenConnection", "RfcGetFunctionDesc RFC_SYSTEM_INFO",
                                        "RfcCloseConnection"}));
    EXPECT_EQ(fakeNetWeaver.liveFunctions, 0);
}

// After 199 x's, the blank before y would be the 200th character, so y is never added and the
// blank is dropped with it. A character of two UTF-16 units counts once: its trailing unit skips
// the limit check, so the pair is kept whole and z is cut.
TEST(NetWeaverMessageTest, BlanksFoldedTrimmedAndCut) {
    struct Case {
        std::u16string message;
        std::string quoted;
    } cases[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"\t a \r\n\r\n b \t", "a b"},
        {u"f\u00FCr", "f\xC3\xBCr"},
        {std::u16string(250, u'x'), std::string(200, 'x')},
        {std::u16string(199, u'x') + u" y", std::string(199, 'x')},
        {std::u16string(199, u'x') + u"\U0001F600z", std::string(199, 'x') + "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        NwRfcErrorInfo info{};
        // info{} is zero-filled, so the copied text ends at the first zero unit after it.
        c.message.copy(info.message, 511);
        EXPECT_EQ(NetWeaverMessage(info), c.quoted) << c.quoted;
    }
    NwRfcErrorInfo full{};
    // With no terminator in the field, FieldText stops at the field's end, and the cut at 200
    // characters still holds.
    std::fill(std::begin(full.message), std::end(full.message), u'm');
    EXPECT_EQ(NetWeaverMessage(full), std::string(200, 'm')) << "no terminator in the field";
}

TEST(NetWeaverConfigurationTest, DestinationLines) {
    EXPECT_TRUE(ConfigurationDefines("DEST=PRD\n", "PRD"));
    // The test expects the key and value to match in any case and with blanks around them, on a
    // line ending with CR LF; PRD2 and MYDEST do not match, and an empty text defines nothing.
    EXPECT_TRUE(ConfigurationDefines("x\r\n dest = prd \r\nASHOST=h", "PRD"));
    EXPECT_FALSE(ConfigurationDefines("DEST=PRD2\nMYDEST=PRD\n", "PRD"));
    EXPECT_FALSE(ConfigurationDefines("", "PRD"));
}

}  // namespace
}  // namespace trevalunda
