// rfcsimnw serving several threads at once, each on a connection of its own, and RfcCancel
// from another thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rfcsim/netweaver_simulator.h"
#include "support/rfcsim/netweaver_session.h"

namespace trevalunda::rfcsim {
namespace {

using testing::HostLogon;
using testing::NetWeaverCaller;
using testing::NetWeaverSession;

// Systems S1, S2, ... reached by the hosts sap1, sap2, ..., each with as many lock waiters as
// its number and the keys given.
std::string NumberedLandscape(std::size_t count, const std::string& keys) {
    std::string landscape;
    for (std::size_t number = 1; number <= count; ++number) {
        const std::string n = std::to_string(number);
        landscape += "[S" + n + "]\nHost=sap" + n +
                     "\nClient=100\nUser=MONITOR\nPassword=secret\nLockWaiters=" + n + "\n" + keys +
                     "\n";
    }
    return landscape;
}

// Holds each of a number of threads until all of them have arrived. Not std::barrier: that
// waits through libstdc++'s atomic waiting, which with MinGW-w64's GCC 12 can miss its wake-up
// and leave every thread waiting for ever.
class Gathering {
  public:
    explicit Gathering(std::size_t threads) : missing_(threads) {}

    void ArriveAndWait() {
        std::unique_lock lock(mutex_);
        if (--missing_ == 0) {
            allThere_.notify_all();
            return;
        }
        allThere_.wait(lock, [this] { return missing_ == 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable allThere_;
    std::size_t missing_;
};

testing::LogonRequest LogonTo(std::size_t number) {
    return HostLogon().Set("ashost", "sap" + std::to_string(number));
}

// An RfcInvoke of RFC_SYSTEM_INFO in a thread of its own, which keeps its result.
class InvokeInThread {
  public:
    InvokeInThread(NetWeaverSimulator& sim, NwRfcConnectionHandle connection)
        : caller_(sim),
          connection_(connection),
          function_(caller_.Function(connection, "RFC_SYSTEM_INFO")) {
        thread_ =
            std::thread([this] { code_ = caller_.sim.RfcInvoke(connection_, function_, &error_); });
    }

    // Waits for the invoke to return, then destroys its function as the caller must.
    NwRfcReturnCode Result() {
        thread_.join();
        caller_.Destroy(function_);
        return code_;
    }
    const NwRfcErrorInfo& Error() const { return error_; }

  private:
    NetWeaverCaller caller_;
    NwRfcConnectionHandle connection_;
    NwRfcFunctionHandle function_;
    NwRfcErrorInfo error_{};
    NwRfcReturnCode code_ = kNwRfcOk;
    std::thread thread_;
};

TEST(NetWeaverThreadsTest, ThreadsMeasureTheirOwnSystemsOnConnectionsOpenAtOnce) {
    constexpr std::size_t kSystems = 4;
    NetWeaverSession t;
    // A call that takes its time lets the other threads' calls go on meanwhile.
    t.folder.Write("rfcsim.ini", NumberedLandscape(kSystems, "CallMilliseconds=5"));
    Gathering allOpen(kSystems);
    std::vector<std::string> systems(kSystems);
    std::vector<unsigned> lockWaiters(kSystems);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < kSystems; ++i) {
        threads.emplace_back([&, i] {
            NetWeaverCaller caller(t.sim);
            NwRfcConnectionHandle connection = caller.Open(LogonTo(i + 1));
            allOpen.ArriveAndWait();
            ASSERT_NE(connection, nullptr) << caller.Message();
            systems[i] = caller.SystemOf(connection);
            lockWaiters[i] = caller.LockWaitersOf(connection);
            EXPECT_EQ(caller.Close(connection), kNwRfcOk);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < kSystems; ++i) {
        EXPECT_EQ(systems[i], "S" + std::to_string(i + 1));
        EXPECT_EQ(lockWaiters[i], i + 1);
    }
    const std::vector<std::size_t> counts = testing::OpenCountsIn(t.Journal());
    ASSERT_EQ(counts.size(), 2 * kSystems) << "one count for each logon and close";
    EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), kSystems)
        << "every connection open before any closes";
    EXPECT_EQ(counts.back(), 0u);
    EXPECT_TRUE(t.sim.CheckAllReleasedAtUnload());
}

TEST(NetWeaverThreadsTest, CancelEndsOnlyTheCallOfItsConnectionAndClosesIt) {
    NetWeaverSession t;
    t.folder.Write("rfcsim.ini", NumberedLandscape(2, "Hang=RFC_SYSTEM_INFO\nHangSeconds=120"));
    NwRfcConnectionHandle first = t.Open(LogonTo(1));
    NwRfcConnectionHandle second = t.Open(LogonTo(2));
    InvokeInThread firstInvoke(t.sim, first);
    InvokeInThread secondInvoke(t.sim, second);
    t.AwaitCallsWaiting(2);

    EXPECT_EQ(t.Cancel(first), kNwRfcOk);
    EXPECT_EQ(firstInvoke.Result(), kNwRfcCanceled);
    EXPECT_EQ(testing::U8(firstInvoke.Error().key), "RFC_CANCELED");
    EXPECT_EQ(testing::U8(firstInvoke.Error().message), "RFC_SYSTEM_INFO canceled");
    EXPECT_EQ(t.sim.CallsWaiting(), 1u) << "the other call still waits";
    EXPECT_FALSE(t.sim.CheckAllReleasedAtUnload()) << "a call under way: no check, no abort";

    EXPECT_EQ(t.Cancel(second), kNwRfcOk);
    EXPECT_EQ(secondInvoke.Result(), kNwRfcCanceled);
    EXPECT_TRUE(t.sim.CheckAllReleasedAtUnload()) << "cancelled connections count as closed";
    const std::vector<std::string> journal = t.Journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "RfcCancel 1 -> 0 open=1"), journal.end())
        << "the first cancel closed its own connection only";
    EXPECT_EQ(std::vector<std::string>(journal.end() - 3, journal.end()),
              (std::vector<std::string>{"RfcCancel 2 -> 0 open=0", "RfcInvoke 2 6 -> 7",
                                        "RfcDestroyFunction 6 -> 0"}));
}

TEST(NetWeaverThreadsTest, CancelEndsAHangingOrDelayedInvoke) {
    for (const char* keys : {"Hang=RFC_SYSTEM_INFO\nHangSeconds=120", "CallMilliseconds=120000"}) {
        NetWeaverSession t;
        t.Start(keys);
        NwRfcConnectionHandle connection = t.Open();
        InvokeInThread invoke(t.sim, connection);
        t.AwaitCallsWaiting(1);
        EXPECT_EQ(t.Cancel(connection), kNwRfcOk) << keys;
        EXPECT_EQ(invoke.Result(), kNwRfcCanceled) << keys;
        const std::vector<std::string> journal = t.Journal();
        EXPECT_EQ(std::vector<std::string>(journal.end() - 3, journal.end()),
                  (std::vector<std::string>{"RfcCancel 1 -> 0 open=0", "RfcInvoke 1 3 -> 7",
                                            "RfcDestroyFunction 3 -> 0"}))
            << keys;
        EXPECT_EQ(t.TraceReasons(), std::vector<std::string>{"RFC_SYSTEM_INFO canceled"}) << keys;
        EXPECT_TRUE(t.sim.CheckAllReleasedAtUnload()) << keys;
    }
}

TEST(NetWeaverThreadsTest, CancelOfAnIdleConnectionClosesIt) {
    NetWeaverSession t;
    t.Start();
    NwRfcConnectionHandle connection = t.Open();
    EXPECT_EQ(t.SystemOf(connection), "PRD");
    EXPECT_EQ(t.Cancel(connection), kNwRfcOk);
    EXPECT_EQ(t.Journal().back(), "RfcCancel 1 -> 0 open=0 idle");
    EXPECT_TRUE(t.sim.CheckAllReleasedAtUnload());
}

// CreateFunctionMilliseconds widens the window between the caller's taking its connection for a
// call and using it: a cancel meanwhile finds no call under way (its journal line says so), and
// the invoke that follows is refused.
TEST(NetWeaverThreadsTest, CancelWhileAFunctionIsCreatedFindsTheConnectionIdle) {
    NetWeaverSession t;
    t.Start("CreateFunctionMilliseconds=1000");
    NwRfcConnectionHandle connection = t.Open();
    NwRfcFunctionHandle function = nullptr;
    std::thread creating([&] {
        NetWeaverCaller caller(t.sim);
        function = caller.Function(connection, "RFC_SYSTEM_INFO");
    });
    t.AwaitCallsWaiting(1);
    EXPECT_EQ(t.Cancel(connection), kNwRfcOk);
    EXPECT_EQ(t.Journal().back(), "RfcCancel 1 -> 0 open=0 idle");
    creating.join();
    ASSERT_NE(function, nullptr) << "the cancel does not stop the creation";
    EXPECT_EQ(t.sim.RfcInvoke(connection, function, &t.error), kNwRfcInvalidHandle);
    EXPECT_EQ(t.Destroy(function), kNwRfcOk);
    EXPECT_TRUE(t.sim.CheckAllReleasedAtUnload());
}

// A cancel from another thread can come just before the owner's next call starts: that call
// is refused as SAP's library refuses an invalid handle, and the connection stays cancelled.
TEST(NetWeaverThreadsTest, CallAfterTheCancelIsRefusedAsAnInvalidHandle) {
    NetWeaverSession t;
    t.Start();
    NwRfcConnectionHandle connection = t.Open();
    NwRfcFunctionHandle function = t.Function(connection, "RFC_SYSTEM_INFO");
    EXPECT_EQ(t.Cancel(connection), kNwRfcOk);
    EXPECT_EQ(t.sim.RfcInvoke(connection, function, &t.error), kNwRfcInvalidHandle);
    EXPECT_EQ(t.Function(connection, "S_DB_EXCLUSIVE_LOCK_WAITERS"), nullptr);
    EXPECT_EQ(t.error.code, kNwRfcInvalidHandle);
    EXPECT_EQ(t.Destroy(function), kNwRfcOk);
    const std::vector<std::string> journal = t.Journal();
    EXPECT_EQ(std::vector<std::string>(journal.end() - 3, journal.end()),
              (std::vector<std::string>{
                  "RfcInvoke 1 3 -> 13",
                  "RfcGetFunctionDesc 1 \"S_DB_EXCLUSIVE_LOCK_WAITERS\" -> 0 code=13",
                  "RfcDestroyFunction 3 -> 0"}));
    EXPECT_TRUE(t.sim.CheckAllReleasedAtUnload());
}

}  // namespace
}  // namespace trevalunda::rfcsim
