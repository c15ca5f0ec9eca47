#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/output_sink.h"
#include "rfc/rfc_client.h"
#include "rfc/rfc_client_factory.h"

namespace trevalunda::testing {

// How one simulated system answers the fake client.
struct FakeSystem {
    bool reachable = true;
    std::string logonReason;  // the library's reason when the logon fails
    IdentityOutcome identity{CallEnding::Answered, "", "ORACLE", "hsys"};
    LockWaitersOutcome locks{CallEnding::Answered, "", 5};
    // The lines the system hands over when they are asked for; none unless the test gives them.
    std::vector<LockWaiter> lines;
    bool lineReadFails = false;  // reading the lines fails after the count, as a failed call
    std::string libraryErrorAt;  // "identity" or "locks": that step fails inside the library
    // Side by side: the step ("logon", "identity" or "locks") waits until the client is
    // cancelled; and the system counts its lock waiters only after the system named here has.
    std::string hangsAt;
    std::string answersAfter;
    // What the logon says besides: the entry of a configuration file that gave the address, and
    // that the library cannot log on in the profile's mode.
    std::optional<ConfigurationEntry> configuration;
    bool modeUnserved = false;
};

// What the systems answer and what the client was asked, shared by every client the factory
// hands out, and by the clients of further threads when the landscape serves them.
struct FakeLandscape {
    std::mutex lock;  // the clients of several threads record under it
    std::condition_variable progress;
    std::set<std::string> counted;  // the destinations whose lock waiters were counted
    int clientsAlive = 0;
    bool sideBySide = false;                    // clients for further threads
    std::map<std::string, FakeSystem> systems;  // by destination
    std::vector<std::string> calls;
    std::vector<LogonData> logons;  // what each logon was given
    std::string finding = " - finding";
    std::string failureDescription = "error record: message the library's reason";
    RfcLibraryKind kind = RfcLibraryKind::Classic;
    int clientsOpened = 0;
    // The function that the library lacks for reading the lock waiters' lines; none if empty.
    std::string missingForLines;
};

// An RFC client over a landscape in memory, for tests of the runs without a library.
class FakeRfcClient final : public RfcClient {
  public:
    explicit FakeRfcClient(FakeLandscape& landscape) : landscape_(landscape) {
        const std::lock_guard guard(landscape_.lock);
        ++landscape_.clientsAlive;
    }
    ~FakeRfcClient() override {
        const std::lock_guard guard(landscape_.lock);
        --landscape_.clientsAlive;
        landscape_.progress.notify_all();
    }
    FakeRfcClient(const FakeRfcClient&) = delete;
    FakeRfcClient& operator=(const FakeRfcClient&) = delete;

    Result<LogonOutcome> LogOn(const LogonData& system) override {
        Record("LogOn " + system.destination + " " + system.host);
        const auto found = landscape_.systems.find(system.destination);
        {
            const std::lock_guard guard(landscape_.lock);
            landscape_.logons.push_back(system);
        }
        LogonOutcome logon;
        if (found != landscape_.systems.end()) {
            logon.reason = found->second.logonReason;
            logon.configuration = found->second.configuration;
            logon.modeUnserved = found->second.modeUnserved;
        }
        if (found == landscape_.systems.end() || !found->second.reachable ||
            HangsAt(found->second, "logon")) {
            return logon;
        }
        current_ = &found->second;
        destination_ = system.destination;
        logon.opened = true;
        logon.reason.clear();
        return logon;
    }
    Result<IdentityOutcome> AskIdentity() override {
        Record("AskIdentity");
        if (current_->libraryErrorAt == "identity") {
            return LibraryError("RfcCall RFC_SYSTEM_INFO");
        }
        if (HangsAt(*current_, "identity")) {
            return IdentityOutcome{CallEnding::OtherFailure, "", "", ""};
        }
        return current_->identity;
    }
    Result<LockWaitersOutcome> CountLockWaiters(LockWaiterSink* lines = nullptr) override {
        Record(lines != nullptr ? "CountLockWaiters with lines" : "CountLockWaiters");
        if (lines != nullptr && !landscape_.missingForLines.empty()) {
            return MissingLockWaiterFunction(landscape_.missingForLines, LibraryName());
        }
        if (current_->libraryErrorAt == "locks") {
            return LibraryError("ItCreate EXCLUSIVE_LOCK_WAITERS");
        }
        if (HangsAt(*current_, "locks")) {
            return LockWaitersOutcome{CallEnding::OtherFailure, "", 0};
        }
        std::unique_lock guard(landscape_.lock);
        landscape_.progress.wait(guard, [&] {
            return current_->answersAfter.empty() ||
                   landscape_.counted.count(current_->answersAfter) > 0;
        });
        landscape_.counted.insert(destination_);
        landscape_.progress.notify_all();
        if (lines != nullptr && current_->locks.ending == CallEnding::Answered) {
            if (current_->lineReadFails) {
                LockWaitersOutcome failed{CallEnding::OtherFailure, "", current_->locks.count};
                failed.lineReadFailed = true;
                return failed;
            }
            for (const LockWaiter& line : current_->lines) {
                lines->Take(line);
            }
        }
        return current_->locks;
    }
    std::string_view MissingForLockWaiterLines() const override {
        return landscape_.missingForLines;
    }
    void Close() override {
        if (current_ != nullptr) {
            Record("Close");
            current_ = nullptr;
        }
    }
    std::unique_ptr<RfcClient> ClientForAnotherThread(RunLog& /*log*/) override {
        return landscape_.sideBySide ? std::make_unique<FakeRfcClient>(landscape_) : nullptr;
    }
    void Cancel() override {
        const std::lock_guard guard(landscape_.lock);
        cancelled_ = true;
        landscape_.progress.notify_all();
    }
    std::string FailureFinding() override {
        Record("FailureFinding");
        return landscape_.finding;
    }
    RfcLibraryKind Kind() const override { return landscape_.kind; }
    std::string DescribeLastFailure() override {
        Record("DescribeLastFailure");
        return landscape_.failureDescription;
    }

  private:
    // A library error with the start of the library's report.
    static Fatal LibraryError(const std::string& operation) {
        return Fatal::LibraryError(operation, "RFC error\noperation/code  : " + operation + "\n");
    }

    void Record(std::string name) {
        const std::lock_guard guard(landscape_.lock);
        landscape_.calls.push_back(std::move(name));
    }
    // Waits while the system hangs at the step, until the client is cancelled; true then.
    bool HangsAt(const FakeSystem& system, std::string_view step) {
        if (system.hangsAt != step) {
            return false;
        }
        std::unique_lock guard(landscape_.lock);
        landscape_.progress.wait(guard, [&] { return cancelled_; });
        return true;
    }

    FakeLandscape& landscape_;
    const FakeSystem* current_ = nullptr;
    std::string destination_;
    bool cancelled_ = false;  // under the landscape's lock
};

// Waits until every client is gone, those of the threads that a run left behind too: then
// nothing uses the landscape any more.
inline void AwaitClientsGone(FakeLandscape& landscape) {
    std::unique_lock guard(landscape.lock);
    landscape.progress.wait(guard, [&] { return landscape.clientsAlive == 0; });
}

// A factory of RFC clients whose opening the test decides.
class FakeRfcClients final : public RfcClientFactory {
  public:
    using Opening = std::function<Result<std::unique_ptr<RfcClient>>()>;
    explicit FakeRfcClients(Opening open) : open_(std::move(open)) {}
    Result<std::unique_ptr<RfcClient>> Open(const std::string&, const RfcClientServices&) override {
        return open_();
    }

  private:
    Opening open_;
};

}  // namespace trevalunda::testing
