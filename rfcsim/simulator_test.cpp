/*
 * Tests the Simulator through a Session helper that writes rfcsim.ini and SapRfc.ini into a
 * temporary folder, drives the exported functions and reads back the journal and the trace. The
 * cases cover the journal of a whole run, every logon route and failure, handle numbering,
 * password masking, call faults and exception texts, handler errors and the last-error record, and
 * structure and table faults. They also check that faults follow the most recent logon, that
 * lock-waiter lines arrive, and how hangs and delays behave. Most tests are tables of cases, each
 * run in a fresh Session so no state carries over.
 */
#include "rfcsim/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

#include "support/rfcsim/session.h"

namespace trevalunda::rfcsim {
namespace {

using testing::HandlerCalls;
using testing::kSapRfcIni;
using testing::OpenRequest;
using testing::Session;
using testing::SystemInfoReceiver;

using Opener = std::function<RfcHandle(Session&)>;

// A default open request with one change applied, so each case states only what differs.
OpenRequest Changed(const std::function<void(OpenRequest&)>& change) {
    OpenRequest request;
    change(request);
    return request;
}

// Defers the logon until a Session exists; the change is captured by value, so the lambda outlives
// the call that built it.
Opener OpenWith(const std::function<void(OpenRequest&)>& change) {
    return [change](Session& t) { return t.Open(Changed(change)); };
}

// The same for RfcOpenEx with a connect string.
Opener OpenExWith(std::string connectString) {
    return [connectString](Session& t) { return t.OpenEx(connectString); };
}

TEST(SimulatorTest, JournalOfAWholeRun) {
    Session t;
    t.Start();
    // The gateway host is set only to show it in the journal; the logon still reaches PRD by host
    // sapprd.
    const RfcHandle handle = t.Open(Changed([](auto& r) { r.gatewayHost = "gwprd"; }));
    SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
    ASSERT_EQ(t.SystemInfo(handle, receiver), 0);
    t.lockWaiterType = t.Install(testing::LockWaiterDescription());
    void* table = t.CreateTable();
    ASSERT_EQ(t.LockWaiters(handle, table), 0);
    // ItFill is asked before each line and once more after the last, which is why the journal
    // holds four "ItFill -> 3" lines for three lines.
    for (std::uint32_t line = 1; t.sim.ItFill(table) >= line; ++line) {
        EXPECT_NE(t.sim.ItGetLine(table, line), nullptr) << "line " << line;
    }
    EXPECT_EQ(t.sim.ItDelete(table), 0);
    t.sim.RfcClose(handle);
    RfcErrorRecord error{};
    t.sim.RfcLastError(&error);
    // Closing handle 0, which was never opened, is journaled as a close with nothing left open.
    t.sim.RfcClose(0);

    // The user stays padded and the password is shown as stars for its characters with its padding
    // kept.
    EXPECT_EQ(t.Journal(),
              (std::vector<std::string>{
                  "RfcEnvironment handler=set allocator=null",
                  "RfcOpen destination=\"PRD\" mode=0 client=\"100\" user=\"MONITOR     \" "
                  "password=\"******    \" language=\"E\" trace=0 host=\"sapprd\" sysnr=0 "
                  "gwhost=\"gwprd\" gwservice=null -> 1 open=1",
                  "RfcInstallStructure \"RFCSI\" rows=18 -> 101",
                  "RfcCall 1 \"RFC_SYSTEM_INFO\" -> 0",
                  "RfcReceive 1 \"RFC_SYSTEM_INFO\" -> 0",
                  "RfcInstallStructure \"EXCLLCKWTS\" rows=11 -> 102",
                  "ItCreate \"EXCLUSIVE_LOCK_WAITERS\" 276",
                  "RfcCall 1 \"S_DB_EXCLUSIVE_LOCK_WAITERS\" -> 0",
                  "RfcReceive 1 \"S_DB_EXCLUSIVE_LOCK_WAITERS\" -> 0",
                  "ItFill -> 3",
                  "ItGetLine 1",
                  "ItFill -> 3",
                  "ItGetLine 2",
                  "ItFill -> 3",
                  "ItGetLine 3",
                  "ItFill -> 3",
                  "ItDelete -> 0",
                  "RfcClose 1 open=0",
                  "RfcLastError",
                  "RfcClose 0 open=0",
              }));
    // No trace file is written when nothing fails.
    EXPECT_FALSE(t.folder.Read("Dev_Rfc.Trc").has_value()) << "nothing traced on success";
}

TEST(SimulatorTest, SystemInfoDescribesTheReachedSystem) {
    Session t;
    t.Start();
    SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
    ASSERT_EQ(t.SystemInfo(t.Open(), receiver), 0);
    // Field takes an offset and a length in the received structure; each message names the RFCSI
    // field read there.
    EXPECT_EQ(receiver.Field(101, 10), "ORACLE") << "RFCDBSYS";
    EXPECT_EQ(receiver.Field(45, 8), "sapprd01") << "RFCHOST";
    EXPECT_EQ(receiver.Field(53, 8), "PRD") << "RFCSYSID";
    // The 32-character destination field holds the destination padded, which Field compares as
    // "PRD".
    EXPECT_EQ(receiver.Field(13, 32), "PRD") << "RFCDEST";
    EXPECT_EQ(receiver.currentResources, 3);
    EXPECT_EQ(receiver.loginComplete, 'X');
}

// Each case starts a new Session, so every successful logon gets handle 1.
TEST(SimulatorTest, EveryWayOfLogonReachesItsSystem) {
    struct Case {
        const char* name;
        Opener open;
        const char* system;
    } cases[] = {
        {"R/3 by host", OpenWith([](auto&) {}), "PRD"},
        {"R/3 by host in other case", OpenWith([](auto& r) { r.host = "SAPPRD"; }), "PRD"},
        {"R/3 by destination", OpenWith([](auto& r) {
             r.host = nullptr;
             r.destination = "prd";
         }),
         "PRD"},
        {"R/2 by gateway", OpenWith([](auto& r) {
             r.mode = kRfcModeR2;
             r.gatewayHost = "gw";
             r.gatewayService = "sapgw00";
         }),
         "R2S"},
        {"R/2 by destination", OpenWith([](auto& r) {
             r.mode = kRfcModeR2;
             r.destination = "R2SYS";
         }),
         "R2S"},
        {"SapRfc.ini", OpenExWith("CLIENT=100 USER=MONITOR PASSWD=se cret LANG=D DEST=C11"), "C11"},
    };
    for (const Case& c : cases) {
        Session t;
        t.folder.Write("SapRfc.ini", kSapRfcIni);
        t.Start();
        const RfcHandle handle = c.open(t);
        ASSERT_EQ(handle, 1u) << c.name;
        EXPECT_EQ(t.SystemOf(handle), c.system) << c.name;
        EXPECT_FALSE(t.folder.Read("Dev_Rfc.Trc").has_value()) << c.name;
    }
}

// Every failed logon returns handle 0, writes exactly the two default trace lines with the reason
// after "ERROR" and seven spaces, and journals "-> 0 open=0".
TEST(SimulatorTest, FailedLogonsReturnNoHandleAndTraceTheirReason) {
    struct Case {
        const char* name;
        bool withLandscape;
        bool withSapRfcIni;
        Opener open;
        const char* reason;
    } cases[] = {
        {"no rfcsim.ini", false, false, OpenWith([](auto&) {}), "no landscape"},
        {"unknown host", true, false, OpenWith([](auto& r) { r.host = "other"; }),
         "partner not reached (host other, system number 0)"},
        {"other system number", true, false, OpenWith([](auto& r) { r.systemNumber = 1; }),
         "partner not reached (host sapprd, system number 1)"},
        {"unknown destination", true, false, OpenWith([](auto& r) {
             r.host = nullptr;
             r.destination = "XYZ";
         }),
         "partner not reached (destination XYZ)"},
        {"unknown gateway", true, false, OpenWith([](auto& r) {
             r.mode = kRfcModeR2;
             r.gatewayHost = "gw";
             r.gatewayService = "sapgw01";
         }),
         "partner not reached (gateway gw, service sapgw01)"},
        {"wrong client", true, false, OpenWith([](auto& r) { r.client = "200"; }),
         "Client 200 is not available in this system"},
        {"wrong user", true, false, OpenWith([](auto& r) { r.user = "GUEST       "; }),
         "Name or password is incorrect"},
        {"wrong password", true, false, OpenWith([](auto& r) { r.password = "Secret    "; }),
         "Name or password is incorrect"},
        {"no SapRfc.ini", true, false,
         OpenExWith("CLIENT=100 USER=MONITOR PASSWD=se cret LANG=D DEST=C11"),
         "SapRfc.ini not found (destination C11)"},
        {"wrong password through SapRfc.ini", true, true,
         OpenExWith("CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=C11"),
         "Name or password is incorrect"},
    };
    for (const Case& c : cases) {
        Session t;
        if (c.withLandscape) {
            t.Start();
        }
        if (c.withSapRfcIni) {
            t.folder.Write("SapRfc.ini", kSapRfcIni);
        }
        EXPECT_EQ(c.open(t), 0u) << c.name;
        const std::vector<std::string> trace = t.Trace();
        ASSERT_EQ(trace.size(), 2u) << c.name;
        // The first line carries a timestamp, so only its start and end are compared.
        EXPECT_TRUE(trace[0].starts_with("**** ERROR file opened at ")) << c.name;
        EXPECT_TRUE(trace[0].ends_with(", rfcsim")) << c.name;
        EXPECT_EQ(trace[1], "ERROR       " + std::string(c.reason)) << c.name;
        EXPECT_TRUE(t.Journal().back().ends_with(" -> 0 open=0")) << c.name;
    }
}

// The handle counter advances only on a successful logon and never reuses a closed number.
TEST(SimulatorTest, HandlesCountUpOverSuccessfulLogons) {
    Session t;
    t.Start();
    EXPECT_EQ(t.Open(), 1u);
    EXPECT_EQ(t.Open(Changed([](auto& r) { r.client = "999"; })), 0u) << "failed logon";
    t.sim.RfcClose(1);
    EXPECT_EQ(t.Open(), 2u) << "numbers are not reused";
    EXPECT_EQ(t.Open(), 3u) << "several connections at once";
    // Open counts after each journaled logon or close: 1 after the first logon, still 1 after the
    // failed one, 0 after closing, then 1 and 2.
    EXPECT_EQ(testing::OpenCountsIn(t.Journal()), (std::vector<std::size_t>{1, 1, 0, 1, 2}))
        << "after each logon, failed or not, and each close";
}

// The mask keeps spaces and replaces every other password character, so "se cret" becomes "**
// ****"; the other parts stay as given.
TEST(SimulatorTest, OpenExJournalMasksThePassword) {
    Session t;
    t.folder.Write("SapRfc.ini", kSapRfcIni);
    t.Start();
    EXPECT_EQ(t.OpenEx("CLIENT=100 USER=MONITOR PASSWD=se cret LANG=D DEST=C11"), 1u);
    EXPECT_EQ(t.Journal().back(),
              "RfcOpenEx \"CLIENT=100 USER=MONITOR PASSWD=** **** LANG=D DEST=C11\" -> 1 open=1");
}

// Each fault key gives its code and one trace reason; the exception text reaches the caller only
// for codes 2 and 3.
TEST(SimulatorTest, CallFaultsGiveTheirCodes) {
    struct Case {
        const char* keys;
        bool lockWaiters;
        int code;
        const char* reason;
        const char* exception;
    } cases[] = {
        {"SystemInfoCallCode=1", false, 1, "RFC_SYSTEM_INFO failed with code 1", nullptr},
        {"SystemInfoReceiveCode=3\nException=BOOM", false, 3, "RFC_SYSTEM_INFO failed with code 3",
         "BOOM"},
        {"LockWaitersCallCode=7", true, 7, "S_DB_EXCLUSIVE_LOCK_WAITERS failed with code 7",
         nullptr},
        {"LockWaitersReceiveCode=2\nException=NOT_FOUND", true, 2,
         "S_DB_EXCLUSIVE_LOCK_WAITERS failed with code 2", "NOT_FOUND"},
        {"LockWaitersReceiveCode=1\nException=UNUSED", true, 1,
         "S_DB_EXCLUSIVE_LOCK_WAITERS failed with code 1", nullptr},
    };
    for (const Case& c : cases) {
        Session t;
        t.Start(c.keys);
        const RfcHandle handle = t.Open();
        SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
        int code = t.SystemInfo(handle, receiver);
        // Lock-waiter cases first need the system-information call to succeed, since its faults
        // are not set.
        if (c.lockWaiters) {
            ASSERT_EQ(code, 0) << c.keys;
            t.lockWaiterType = t.Install(testing::LockWaiterDescription());
            code = t.LockWaiters(handle, t.CreateTable());
        }
        EXPECT_EQ(code, c.code) << c.keys;
        EXPECT_EQ(t.TraceReasons(), std::vector<std::string>{c.reason}) << c.keys;
        if (c.exception != nullptr) {
            ASSERT_NE(t.exception, nullptr) << c.keys;
            EXPECT_STREQ(t.exception, c.exception) << c.keys;
        } else {
            EXPECT_EQ(t.exception, nullptr) << c.keys;
        }
    }
}

// TraceLine keys replace the two default lines, for a failed call as for a failed logon.
TEST(SimulatorTest, TraceLinesReplaceTheDefaultLines) {
    struct Case {
        const char* name;
        const char* keys;
        Opener open;
    } cases[] = {
        {"failed call", "SystemInfoCallCode=1", OpenWith([](auto&) {})},
        {"failed logon", "", OpenWith([](auto& r) { r.password = "wrong     "; })},
    };
    for (const Case& c : cases) {
        Session t;
        // Keys are newline-separated; an empty key set for the failed logon leaves a blank first
        // line.
        t.Start(std::string(c.keys) + "\nTraceLine=**** ERROR first\nTraceLine=T:0001 ======> abc");
        const RfcHandle handle = c.open(t);
        if (handle != 0) {
            SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
            t.SystemInfo(handle, receiver);
        }
        EXPECT_EQ(t.Trace(), (std::vector<std::string>{"**** ERROR first", "T:0001 ======> abc"}))
            << c.name;
    }
}

// A HandlerError key names an operation and a function; the matching step fails with code 1, its
// journal line is followed by one ErrorHandler line, and the trace reason is the message part of
// LastError.
TEST(SimulatorTest, HandlerErrorsGoToTheRegisteredHandler) {
    struct Case {
        const char* handlerError;
        const char* operation;
        const char* journalLine;
    } cases[] = {
        {"RfcOpen", "RfcOpen", "RfcOpen "},
        {"RfcCall RFC_SYSTEM_INFO", "RfcCall", "RfcCall 1 \"RFC_SYSTEM_INFO\" -> 1"},
        {"rfcreceive rfc_system_info", "RfcReceive", "RfcReceive 1 \"RFC_SYSTEM_INFO\" -> 1"},
        {"RfcCall S_DB_EXCLUSIVE_LOCK_WAITERS", "RfcCall",
         "RfcCall 1 \"S_DB_EXCLUSIVE_LOCK_WAITERS\" -> 1"},
        {"RfcReceive S_DB_EXCLUSIVE_LOCK_WAITERS", "RfcReceive",
         "RfcReceive 1 \"S_DB_EXCLUSIVE_LOCK_WAITERS\" -> 1"},
    };
    for (const Case& c : cases) {
        Session t;
        t.Start(std::string("HandlerError=") + c.handlerError +
                "\nLastError=RFC_ERROR_COMMUNICATION|CMSTAT|connection closed|CPIC 17");
        const RfcHandle handle = t.Open();
        if (handle != 0) {
            SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
            // Later steps run only while earlier ones succeed, so each case reaches the handler
            // exactly once.
            if (t.SystemInfo(handle, receiver) == 0) {
                t.lockWaiterType = t.Install(testing::LockWaiterDescription());
                t.LockWaiters(handle, t.CreateTable());
            }
        }
        EXPECT_EQ(HandlerCalls(), std::vector<std::string>{c.operation}) << c.handlerError;
        const std::vector<std::string> journal = t.Journal();
        ASSERT_GE(journal.size(), 2u) << c.handlerError;
        EXPECT_TRUE(journal[journal.size() - 2].starts_with(c.journalLine)) << c.handlerError;
        EXPECT_EQ(journal.back(), "ErrorHandler \"" + std::string(c.operation) + "\"")
            << c.handlerError;
        EXPECT_EQ(t.TraceReasons(), std::vector<std::string>{"connection closed"})
            << c.handlerError;

        RfcErrorRecord error{};
        // RfcLastError returns 0 and gives back the four parts of LastError.
        EXPECT_EQ(t.sim.RfcLastError(&error), 0) << c.handlerError;
        EXPECT_STREQ(error.key, "RFC_ERROR_COMMUNICATION") << c.handlerError;
        EXPECT_STREQ(error.status, "CMSTAT") << c.handlerError;
        EXPECT_STREQ(error.message, "connection closed") << c.handlerError;
        EXPECT_STREQ(error.internalStatus, "CPIC 17") << c.handlerError;
    }
}

TEST(SimulatorTest, LastErrorWithoutFaultHasEmptyTexts) {
    Session t;
    t.Start();
    RfcErrorRecord error;
    // Filling the record with 'x' shows that each text is written, not left as found.
    std::memset(&error, 'x', sizeof error);
    EXPECT_EQ(t.sim.RfcLastError(&error), 0);
    EXPECT_STREQ(error.key, "");
    EXPECT_STREQ(error.status, "");
    EXPECT_STREQ(error.message, "");
    EXPECT_STREQ(error.internalStatus, "");
}

// A 40-character key comes back as its first 32 characters.
TEST(SimulatorTest, LastErrorTextsAreCutToTheirFields) {
    Session t;
    t.Start("LastError=" + std::string(40, 'k') + "|s|m|i");
    t.Open();
    RfcErrorRecord error{};
    t.sim.RfcLastError(&error);
    EXPECT_EQ(std::string(error.key), std::string(32, 'k'));
}

// Four blocks, each with its own Session and one fault key.
TEST(SimulatorTest, StructureAndTableFaults) {
    {
        Session t;
        t.Start("FailInstallStructure=EXCLLCKWTS");
        t.Open();
        // A structure not named by the key still installs.
        EXPECT_NE(t.Install(testing::SystemInfoDescription()), 0u) << "other structure";
        // A failed install yields type handle 0 from Install.
        EXPECT_EQ(t.Install(testing::LockWaiterDescription()), 0u) << "FailInstallStructure";
        EXPECT_EQ(t.Journal().back(), "RfcInstallStructure \"EXCLLCKWTS\" rows=11 -> 1");
    }
    {
        Session t;
        t.Start("FailItCreate=yes");
        t.Open();
        EXPECT_EQ(t.CreateTable(), nullptr) << "FailItCreate";
    }
    {
        Session t;
        t.Start("FailItGetLine=2");
        const RfcHandle handle = t.Open();
        t.Install(testing::SystemInfoDescription());
        t.lockWaiterType = t.Install(testing::LockWaiterDescription());
        void* table = t.CreateTable();
        ASSERT_EQ(t.LockWaiters(handle, table), 0);
        EXPECT_NE(t.sim.ItGetLine(table, 1), nullptr) << "FailItGetLine, line 1";
        EXPECT_EQ(t.sim.ItGetLine(table, 2), nullptr) << "FailItGetLine, line 2";
        EXPECT_NE(t.sim.ItGetLine(table, 3), nullptr) << "FailItGetLine, line 3";
    }
    {
        Session t;
        t.Start("FailItDelete=yes");
        t.Open();
        void* table = t.CreateTable();
        // A failed delete returns 1 and leaves the table registered, so ItFill still answers for
        // it.
        EXPECT_EQ(t.sim.ItDelete(table), 1) << "FailItDelete";
        EXPECT_EQ(t.sim.ItFill(table), 0u) << "the table is still there";
    }
}

// FailItCreate applies only while the most recent logon is to PRD: not before any logon, and not
// after the logon to C11, whose faults lack the key.
TEST(SimulatorTest, FaultsFollowTheMostRecentLogon) {
    Session t;
    t.folder.Write("SapRfc.ini", kSapRfcIni);
    t.Start("FailItCreate=yes");
    EXPECT_NE(t.CreateTable(), nullptr) << "before any logon";
    t.Open();
    EXPECT_EQ(t.CreateTable(), nullptr) << "after logon to PRD";
    t.OpenEx("CLIENT=100 USER=MONITOR PASSWD=se cret LANG=D DEST=C11");
    EXPECT_NE(t.CreateTable(), nullptr) << "after logon to C11";
}

TEST(SimulatorTest, LockWaitersArriveInTheTable) {
    Session t;
    t.Start();
    const RfcHandle handle = t.Open();
    t.Install(testing::SystemInfoDescription());
    t.lockWaiterType = t.Install(testing::LockWaiterDescription());
    void* table = t.CreateTable();
    EXPECT_EQ(t.sim.ItFill(table), 0u) << "before the call";
    ASSERT_EQ(t.LockWaiters(handle, table), 0);
    EXPECT_EQ(t.sim.ItFill(table), 3u) << "LockWaiters=3";
    EXPECT_EQ(t.sim.ItGetLine(table, 0), nullptr) << "line 0";
    EXPECT_EQ(t.sim.ItGetLine(table, 4), nullptr) << "line 4";
    const char* line = static_cast<const char*>(t.sim.ItGetLine(table, 1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line, 12), "SAPSR3.VBHDR");
}

// HangSeconds=0 keeps the test quick, yet the hang still writes one Hang line directly before the
// line of the step it holds up.
TEST(SimulatorTest, HangWaitsBeforeTheStepGoesOn) {
    struct Case {
        const char* hang;
        const char* hangLine;
        const char* callLine;  // the line of the call that waited
    } cases[] = {
        {"Logon", "Hang logon 0 s", "RfcOpen "},
        {"rfc_system_info", "Hang RFC_SYSTEM_INFO 0 s", "RfcReceive 1 \"RFC_SYSTEM_INFO\" -> 0"},
        {"S_DB_EXCLUSIVE_LOCK_WAITERS", "Hang S_DB_EXCLUSIVE_LOCK_WAITERS 0 s",
         "RfcReceive 1 \"S_DB_EXCLUSIVE_LOCK_WAITERS\" -> 0"},
        {"close", "Hang close 0 s", "RfcClose 1"},
    };
    for (const Case& c : cases) {
        Session t;
        t.Start(std::string("Hang=") + c.hang + "\nHangSeconds=0");
        const RfcHandle handle = t.Open();
        SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
        EXPECT_EQ(t.SystemInfo(handle, receiver), 0) << c.hang;
        t.lockWaiterType = t.Install(testing::LockWaiterDescription());
        void* table = t.CreateTable();
        EXPECT_EQ(t.LockWaiters(handle, table), 0) << c.hang;
        t.sim.ItDelete(table);
        t.sim.RfcClose(handle);
        testing::ExpectOneHangBefore(t.Journal(), c.hangLine, c.callLine, c.hang);
    }
}

// Each delay key holds its step for at least 30 ms and writes no Hang line.
TEST(SimulatorTest, DelaysGiveLogonReceiveAndCloseTheirTimeWithoutAJournalLine) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kDelay(30);
    enum class Delayed { Logon, Receive, Close };
    struct Case {
        const char* keys;
        Delayed delayed;
    } cases[] = {
        {"LogonMilliseconds=30", Delayed::Logon},
        {"CallMilliseconds=30", Delayed::Receive},
        {"CloseMilliseconds=30", Delayed::Close},
    };
    for (const Case& c : cases) {
        Session t;
        t.Start(c.keys);
        const Clock::time_point started = Clock::now();
        const RfcHandle handle = t.Open();
        // The interval up to received spans SystemOf, which covers the receive delay.
        const Clock::time_point loggedOn = Clock::now();
        EXPECT_EQ(t.SystemOf(handle), "PRD") << c.keys;
        const Clock::time_point received = Clock::now();
        t.sim.RfcClose(handle);
        const Clock::time_point closed = Clock::now();
        // The interval of the delayed step is picked by case: logon, receive or close.
        const Clock::duration delayed = c.delayed == Delayed::Logon     ? loggedOn - started
                                        : c.delayed == Delayed::Receive ? received - loggedOn
                                                                        : closed - received;
        EXPECT_GE(delayed, kDelay) << c.keys;
        for (const std::string& line : t.Journal()) {
            EXPECT_FALSE(line.starts_with("Hang")) << c.keys << ": " << line;
        }
    }
}

}  // namespace
}  // namespace trevalunda::rfcsim
