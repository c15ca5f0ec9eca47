#include "tool/diagnose_watch.h"

#include <algorithm>
#include <utility>

#include "platform/output_sink.h"

namespace trevalunda::tool {
namespace {

// An RFC client that hands every call to the sensor's client and notes how it ended. After a
// failed step it asks the library for its words about the failure, before the run asks
// anything else; after a failure inside the library it asks nothing, so that the library's own
// report comes first.
//
// The run's deadline may answer, and finish the report, while a step is under way: the watch
// changes only under the output's hold, which the deadline's answer holds throughout. A step's
// outcome counts as finished once the run has gone on to its next step or closes the
// connection, so that the report never shows the outcome of a step that the deadline's answer
// names as unanswered.
class WatchedRfcClient final : public RfcClient {
  public:
    WatchedRfcClient(std::unique_ptr<RfcClient> client, RfcWatch& watch, platform::OutputSink& out)
        : client_(std::move(client)), watch_(watch), out_(out) {
        SetLibraryName(client_->LibraryName());
    }

  private:
    // Runs the step with its name noted.
    template <typename Call>
    auto Step(std::string_view name, Call call) {
        Begin(name);
        auto outcome = call();
        const platform::OutputHold hold = out_.Hold();
        watch_.stepUnderWay.clear();
        if (!outcome.ok()) {
            watch_.libraryError = outcome.fatal().message;
        }
        return outcome;
    }
    // The step before has finished; the next one begins.
    void Begin(std::string_view name) {
        const platform::OutputHold hold = out_.Hold();
        watch_.FinishStep();
        watch_.stepUnderWay = name;
    }
    // The outcome of a step with the library's words when it failed, asked at once, before the
    // run goes on; both land in the watch once the step has finished.
    template <typename Outcome>
    void Noted(const Result<Outcome>& outcome, std::optional<Outcome> RfcWatch::*slot,
               bool failed) {
        if (!outcome.ok()) {
            return;
        }
        std::string words = failed ? client_->DescribeLastFailure() : "";
        const platform::OutputHold hold = out_.Hold();
        watch_.finishing = [&watch = watch_, value = outcome.value(), slot, failed,
                            words = std::move(words)] {
            watch.*slot = value;
            if (failed) {
                watch.failureDescription = words;
            }
        };
    }

  public:
    Result<LogonOutcome> LogOn(const LogonData& system) override {
        Result<LogonOutcome> logon = Step("logon", [&] { return client_->LogOn(system); });
        Noted(logon, &RfcWatch::logon,
              logon.ok() && !logon.value().opened &&
                  logon.value().refusal == LogonRefusal::None);
        return logon;
    }
    Result<IdentityOutcome> AskIdentity() override {
        Result<IdentityOutcome> identity =
            Step("RFC_SYSTEM_INFO", [&] { return client_->AskIdentity(); });
        Noted(identity, &RfcWatch::identity, identity.ok() && identity.value().code != kRfcOk);
        return identity;
    }
    Result<LockWaitersOutcome> CountLockWaiters() override {
        Result<LockWaitersOutcome> locks =
            Step("S_DB_EXCLUSIVE_LOCK_WAITERS", [&] { return client_->CountLockWaiters(); });
        Noted(locks, &RfcWatch::locks, locks.ok() && locks.value().code != kRfcOk);
        return locks;
    }
    void Close() override {
        Begin("close");
        client_->Close();
        const platform::OutputHold hold = out_.Hold();
        watch_.stepUnderWay.clear();
    }
    std::string FailureFinding() override { return client_->FailureFinding(); }
    void PrintErrorReport(platform::OutputSink& out, std::string_view operation) override {
        client_->PrintErrorReport(out, operation);
    }
    RfcLibraryKind Kind() const override { return client_->Kind(); }
    std::string DescribeLastFailure() override { return client_->DescribeLastFailure(); }

  private:
    std::unique_ptr<RfcClient> client_;
    RfcWatch& watch_;
    platform::OutputSink& out_;
};

}  // namespace

void RfcWatch::FinishStep() {
    if (finishing) {
        std::exchange(finishing, nullptr)();
    }
}

RfcClientFactory WatchRfcClients(RfcClientFactory clients, RfcWatch& watch) {
    return [clients = std::move(clients), &watch](
               const std::string& library, RunLog& log,
               platform::OutputSink& out) -> Result<std::unique_ptr<RfcClient>> {
        watch.opening = true;
        Result<std::unique_ptr<RfcClient>> opened = clients(library, log, out);
        if (!opened.ok()) {
            watch.openingFailed = opened.fatal().message;
            return opened;
        }
        watch.libraryName = opened.value()->LibraryName();
        watch.kind = opened.value()->Kind();
        return std::unique_ptr<RfcClient>(
            std::make_unique<WatchedRfcClient>(std::move(opened.value()), watch, out));
    };
}

platform::FileContent WatchedFileSystem::Read(const std::string& path) const {
    return files_.Read(path);
}

platform::FilePiece WatchedFileSystem::ReadPiece(const std::string& path, std::uint64_t offset,
                                                 std::size_t length) const {
    return files_.ReadPiece(path, offset, length);
}

bool WatchedFileSystem::CanOpenForReading(const std::string& path) const {
    return files_.CanOpenForReading(path);
}

platform::WriteResult WatchedFileSystem::Replace(const std::string& path,
                                                 std::string_view bytes) {
    platform::WriteResult written = files_.Replace(path, bytes);
    Note(path, written.done ? "written" : "could not be written (" + written.failure + ")");
    return written;
}

std::vector<std::string> WatchedFileSystem::FileNamesStartingWith(const std::string& folder,
                                                                  std::string_view prefix) const {
    return files_.FileNamesStartingWith(folder, prefix);
}

bool WatchedFileSystem::Append(const std::string& path, std::string_view bytes) {
    const bool done = files_.Append(path, bytes);
    Note(path, done ? "written" : "could not be written");
    return done;
}

bool WatchedFileSystem::Remove(const std::string& path) {
    const bool done = files_.Remove(path);
    if (done) {
        Note(path, "removed");
    }
    return done;
}

platform::WriteStatus WatchedFileSystem::WritePrivate(const std::string& path,
                                                      std::string_view bytes, bool mayReplace) {
    const platform::WriteStatus status = files_.WritePrivate(path, bytes, mayReplace);
    if (status == platform::WriteStatus::Written) {
        Note(path, "written");
    }
    return status;
}

bool WatchedFileSystem::IsReadableByOthers(const std::string& path) const {
    return files_.IsReadableByOthers(path);
}

std::vector<FileChange> WatchedFileSystem::Changes() const {
    const std::lock_guard guard(lock_);
    return changes_;
}

// A file is noted once, with its first change: a log appended line by line is one change.
void WatchedFileSystem::Note(const std::string& path, std::string how) {
    const std::lock_guard guard(lock_);
    const bool noted = std::any_of(changes_.begin(), changes_.end(),
                                   [&](const FileChange& change) { return change.path == path; });
    if (!noted) {
        changes_.push_back({path, std::move(how)});
    }
}

}  // namespace trevalunda::tool
