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
#include "support/fake_file_system.h"
#include "support/fake_netweaver.h"

namespace trevalunda {
namespace {

using testing::fakeNetWeaver;

const std::string kExecutable = "C:\\Sensor\\trevalunda.exe";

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
    RunLog log_{files_, "trace.log"};
    std::unique_ptr<NetWeaverRfcClient> client_;
};

TEST_F(NetWeaverClientTest, LogsOnWithParametersByName) {
    LogonData system = System();
    system.gatewayHost = "gwprd";
    ASSERT_TRUE(client_->LogOn(system).value().opened);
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
    EXPECT_EQ(files_.At("trace.log"), "1 RfcOpen called \n");
}

TEST_F(NetWeaverClientTest, DestinationOfSapsConfigurationFile) {
    files_.Add("C:\\Sensor\\sapnwrfc.ini", "DEST=QAS\r\nASHOST=sapqas\r\n  dest = prd \r\n");
    NewClient();
    const LogonOutcome configured = client_->LogOn(System()).value();
    ASSERT_TRUE(configured.opened);
    ASSERT_TRUE(configured.configuration.has_value());
    EXPECT_EQ(configured.configuration->file, "C:\\Sensor\\sapnwrfc.ini");
    EXPECT_EQ(configured.configuration->lines, std::vector<std::string>{"dest = prd"});
    EXPECT_EQ(fakeNetWeaver.logonParameters,
              (std::map<std::string, std::string>{{"dest", "PRD"},
                                                  {"client", "100"},
                                                  {"user", "MONITOR"},
                                                  {"passwd", "secret"},
                                                  {"lang", "E"}}));
    EXPECT_EQ(fakeNetWeaver.iniPath, platform::NativePathOf("C:\\Sensor"));
    LogonData other = System();
    other.destination = "DEV";
    fakeNetWeaver.logonParameters.clear();
    const LogonOutcome byHost = client_->LogOn(other).value();
    ASSERT_TRUE(byHost.opened);
    EXPECT_FALSE(byHost.configuration.has_value()) << "DEV is not in the file";
    EXPECT_EQ(fakeNetWeaver.logonParameters.count("ashost"), 1u) << "DEV is not in the file";
    EXPECT_EQ(std::count(fakeNetWeaver.calls.begin(), fakeNetWeaver.calls.end(), "RfcSetIniPath"),
              1)
        << "once, before the first logon";
}

TEST_F(NetWeaverClientTest, FailedLogonGivesTheLibrarysMessage) {
    FailAt("open", kNwRfcLogonFailure, u"  Name or password\r\n is   incorrect \n");
    const LogonOutcome logon = client_->LogOn(System()).value();
    EXPECT_FALSE(logon.opened);
    EXPECT_EQ(logon.reason, "Name or password is incorrect");
    EXPECT_EQ(files_.At("trace.log"), "0 RfcOpen called \n");

    LogonData r2 = System();
    r2.mode = "R/2";
    fakeNetWeaver.calls.clear();
    const LogonOutcome unserved = client_->LogOn(r2).value();
    EXPECT_EQ(unserved.reason, "R/2 systems need the classic RFC library");
    EXPECT_TRUE(unserved.modeUnserved);
    EXPECT_FALSE(logon.modeUnserved);
    EXPECT_TRUE(fakeNetWeaver.calls.empty());
}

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
        NewClient();
        ASSERT_TRUE(client_->LogOn(System()).value().opened);
        FailAt(c.step, c.code, u"the\nreason", c.key);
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
        EXPECT_EQ(client_->FailureFinding(), " - the reason") << c.step;
        EXPECT_EQ(fakeNetWeaver.liveFunctions, 0) << c.step << ": every function destroyed";
    }
}

TEST_F(NetWeaverClientTest, WithoutAMessageTheTraceFileIsAsked) {
    ASSERT_TRUE(client_->LogOn(System()).value().opened);
    FailAt("invoke", kNwRfcCommunicationFailure, u" \n ");
    EXPECT_EQ(client_->AskIdentity().value().ending, CallEnding::CommunicationFailure);
    EXPECT_EQ(client_->FailureFinding(), " - Look for Trace-File");
    files_.Add("Dev_Rfc.Trc", "ERROR       partner not reached\n");
    EXPECT_EQ(client_->FailureFinding(), " - partner not reached");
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

    void Set(bool CancelMeeting::*flag) {
        {
            const std::lock_guard guard(lock);
            this->*flag = true;
        }
        changed.notify_all();
    }
    bool Await(bool CancelMeeting::*flag) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return this->*flag; });
    }
};

CancelMeeting meeting;

extern "C" {
// An invoke that waits until it is cancelled.
inline NwRfcReturnCode InvokeUntilCancelled(NwRfcConnectionHandle, NwRfcFunctionHandle,
                                            NwRfcErrorInfo* info) {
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
    meeting.Set(&CancelMeeting::cancelled);
    const bool closed = meeting.Await(&CancelMeeting::ownerClosed);
    const std::lock_guard guard(meeting.lock);
    meeting.cancelSawTheClose = closed;
    return kNwRfcOk;
}
// A function created only once the test's thread cancelled the client: the client's thread holds
// its connection for the invoke meanwhile, with no call under way on it.
inline NwRfcFunctionHandle CreateUntilCancelled(NwRfcFunctionDescHandle, NwRfcErrorInfo* info) {
    meeting.Set(&CancelMeeting::callEntered);
    meeting.Await(&CancelMeeting::cancelled);
    *info = NwRfcErrorInfo{};
    ++fakeNetWeaver.liveFunctions;
    return reinterpret_cast<NwRfcFunctionHandle>(&testing::kFakeFunction);
}
}

class NetWeaverClientCancelTest : public ::testing::Test {
  protected:
    // A client over the fake library with the functions given in place of the fake's.
    std::unique_ptr<NetWeaverRfcClient> ClientWith(NwRfcInvokeFunction invoke,
                                                   NwRfcCreateFunctionFunction create) {
        meeting.callEntered = meeting.cancelled = meeting.ownerClosed = false;
        meeting.cancelSawTheClose = false;
        meeting.libraryCancels = 0;
        NwRfcFunctions functions = testing::FakeNetWeaverFunctions();
        functions.RfcInvoke = invoke != nullptr ? invoke : functions.RfcInvoke;
        functions.RfcCreateFunction = create != nullptr ? create : functions.RfcCreateFunction;
        functions.RfcCancel = CancelThatWaits;
        return std::make_unique<NetWeaverRfcClient>(
            nullptr, functions, RfcClientServices{files_, out_, log_}, kExecutable);
    }

    // The client's thread: logon, the identity call, then the close.
    std::thread Serve(NetWeaverRfcClient& client, CallEnding& ending) {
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
    const std::unique_ptr<NetWeaverRfcClient> client = ClientWith(nullptr, CreateUntilCancelled);
    CallEnding ending = CallEnding::Answered;
    std::thread serving = Serve(*client, ending);
    ASSERT_TRUE(meeting.Await(&CancelMeeting::callEntered));
    client->Cancel();
    meeting.Set(&CancelMeeting::cancelled);
    serving.join();
    EXPECT_EQ(meeting.libraryCancels, 0);
    EXPECT_EQ(ending, CallEnding::OtherFailure);
    EXPECT_EQ(client->FailureFinding(), " - the system was given up");
    EXPECT_EQ(fakeNetWeaver.calls,
              (std::vector<std::string>{"RfcOpenConnection", "RfcGetFunctionDesc RFC_SYSTEM_INFO",
                                        "RfcCloseConnection"}));
    EXPECT_EQ(fakeNetWeaver.liveFunctions, 0);
}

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
        c.message.copy(info.message, 511);
        EXPECT_EQ(NetWeaverMessage(info), c.quoted) << c.quoted;
    }
    NwRfcErrorInfo full{};
    std::fill(std::begin(full.message), std::end(full.message), u'm');
    EXPECT_EQ(NetWeaverMessage(full), std::string(200, 'm')) << "no terminator in the field";
}

TEST(NetWeaverConfigurationTest, DestinationLines) {
    EXPECT_TRUE(ConfigurationDefines("DEST=PRD\n", "PRD"));
    EXPECT_TRUE(ConfigurationDefines("x\r\n dest = prd \r\nASHOST=h", "PRD"));
    EXPECT_FALSE(ConfigurationDefines("DEST=PRD2\nMYDEST=PRD\n", "PRD"));
    EXPECT_FALSE(ConfigurationDefines("", "PRD"));
}

}  // namespace
}  // namespace trevalunda
