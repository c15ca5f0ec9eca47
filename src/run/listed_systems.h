#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/mutex.h"
#include "base/result.h"
#include "config/system_profile.h"
#include "measure/measure_system.h"
#include "measure/rfc_step.h"
#include "output/run_log.h"
#include "rfc/rfc_client.h"
#include "run/channel_names.h"
#include "run/run_steps.h"
#include "run/worker_pool.h"

namespace trevalunda {

// What became of a listed system that was served.
struct SystemAnswer {
    Result<SystemMeasurement> measured = SystemMeasurement{};
    // The system passed its time limit and was given up; `measured` says nothing then. The
    // step it was given up in; nothing when it was between two steps.
    bool givenUp = false;
    std::optional<RfcStep> givenUpIn;
};

// A listed system that got no value this scan: the name its channel would have had, and why.
struct UnmeasuredSystem {
    std::string label;
    std::string reason;
};

// Why a listed system got no value this scan, from how its serving ended, never from the words
// of a message: "profile missing" (no answer: its profile cannot be opened), "logon failed",
// "logon data refused" (the sensor did not hand the logon to the library), "no answer in
// <step>" (given up after its time limit; "no answer" between two steps), "not Oracle:
// <database>", or else "Error <number>" with the number of the message the run gives the
// failure. Nothing when the system got its value.
std::optional<std::string> UnmeasuredReason(const std::optional<SystemAnswer>& answer);

// PRTG cuts a sensor's message at 2,000 characters; the summary text keeps well below.
inline constexpr std::size_t kSummaryTextLimit = 1000;

// The summary text going on with "Unmeasured: " and each system as "<label> (<reason>)", in
// listing order, joined by ", ", then one blank; an empty label shows as "". Without
// unmeasured systems the summary stays as it is. The whole text keeps within
// kSummaryTextLimit characters: the systems that do not fit give way to "and N more" as the
// last entry.
std::string SummaryWithUnmeasured(std::string summary,
                                  const std::vector<UnmeasuredSystem>& systems);

// One entry of a multi-system run's listing, from its preparation until its piece is written.
// Its work (logon, identity check, lock waiters, then the close) runs on the run's thread with
// the run's client, or on a thread of its own with a client that it owns; meanwhile the run and
// its deadline read its answer, its step and its trace lines.
class ListedSystem final : public PoolJob {
  public:
    // Keeps the system's trace lines for the run's log when `keepTrace` says so.
    ListedSystem(std::string entry, bool keepTrace);

    const std::string entry;
    std::optional<SystemProfile> profile;  // nothing when its file cannot be opened
    std::string SystemLabel;
    std::string startTime;  // the time of day when its turn came, for its progress line
    LogonData logon;
    bool readLines = false;  // the item needs the lock waiters' lines
    RfcStepTracker steps;
    KeptTraceLines trace;
    RunLog traceLog;  // writes into `trace`, or nowhere

    // The client that serves the system: the run's, which the run keeps, on the run's thread;
    // or one of its own on a thread of its own. Given once, before its work.
    void ServeWithRunClient(RfcClient& runClient) { client_ = &runClient; }
    void ServeWithOwnClient(std::unique_ptr<RfcClient> own) {
        ownClient_ = std::move(own);
        client_ = ownClient_.get();
    }
    RfcClient& Client() const { return *client_; }

    // Records the system's verdict as soon as it is known, before the close.
    void Work() override EXCLUDES(lock_);
    // Closes the connection, unless a library error keeps it open for the library's report.
    void Release() override EXCLUDES(lock_);
    // Gives the system up in the step it is in, unless it has answered already.
    void Cancel() override EXCLUDES(lock_);

    // Nothing while it is under way; a system without a profile is never served.
    std::optional<SystemAnswer> Answer() const EXCLUDES(lock_);
    bool Done() const EXCLUDES(lock_) { return !profile || Answer().has_value(); }

  private:
    std::unique_ptr<RfcClient> ownClient_;  // the client of a system on a thread of its own
    RfcClient* client_ = nullptr;           // the one that serves it: its own or the run's

    mutable Mutex lock_;
    std::optional<SystemAnswer> answer_ GUARDED_BY(lock_);
};

struct SystemCounters {
    std::uint32_t NoSystems = 0;
    std::uint32_t Processed = 0;
    std::uint32_t Failed = 0;
    // Entries whose system got its value this scan; a system with a faulty profile that was
    // measured all the same counts here, though it counts as failed.
    std::uint32_t Measured = 0;
};

// What a multi-system run writes for its systems, in listing order, whatever order they end
// in: each system's trace lines, its channel and its state line, as soon as it and every
// system before it are done; and the counts of the summary with the systems that got no value.
//
// The run's thread adds the systems and writes their pieces; the deadline's thread writes what
// is done when it answers in the run's place. Both write under the output's hold, which keeps
// the pieces in listing order on the output; what the pieces have noted is guarded by their own
// mutex, which is taken after the output's hold, never before it, and only while the pieces are
// read or noted.
class SystemPieces {
  public:
    SystemPieces(RunRecords& records, RunServices& services);

    // The next system of the listing, once its turn has come.
    void Add(std::shared_ptr<ListedSystem> system) EXCLUDES(mutex_);

    // Writes the pieces of the systems that are done, in listing order, up to the first one
    // still under way. A fatal failure of a system ends the run at its place.
    Status WriteDone() EXCLUDES(mutex_);

    // True when a system that is not written yet ended with a fatal failure: no system after it
    // gets a channel, so none need be started any more.
    bool FatalAhead() const EXCLUDES(mutex_);
    // True when every system added so far is written.
    bool AllWritten() const EXCLUDES(mutex_);
    SystemCounters Counters() const EXCLUDES(mutex_);
    // The systems written so far that got no value this scan, in listing order.
    std::vector<UnmeasuredSystem> Unmeasured() const EXCLUDES(mutex_);
    // The channel names of the systems, given in listing order as their turn comes; only on the
    // run's thread, which prepares the systems.
    ChannelNames& Names() { return names_; }

    // From the deadline's thread, which holds the output: writes every system that is done, as
    // far as the first fatal failure, and the trace lines so far of those under way; names the
    // step of the first one under way.
    std::optional<RfcStep> WriteDoneAtDeadline() EXCLUDES(mutex_);

  private:
    // Writes the pieces of the systems that are done from the first not written on, into
    // `pieces`, up to the first one under way, or a fatal failure.
    Status NoteDone(std::vector<std::string>& pieces) REQUIRES(mutex_);
    // Notes the piece of the system at the index and adds its text to `pieces`; the fatal
    // failure that ends the run, if it ended so.
    Status NotePiece(std::size_t index, std::vector<std::string>& pieces) REQUIRES(mutex_);
    // Tells the run's observer that the system's piece is written.
    void TellWritten(std::size_t index, const std::optional<SystemAnswer>& answer, bool processed);
    // The answer ends the run at the system's place: a fatal failure, or, with
    // OtherDatabase=Stop, a system that does not run on Oracle.
    bool EndsTheRun(const SystemAnswer& answer) const;
    // Notes a system that got no value, for the summary, and names it in the run log.
    void NoteUnmeasured(const ListedSystem& system, const std::optional<SystemAnswer>& answer)
        REQUIRES(mutex_);
    // Writes the pieces to the output, each as a write of its own.
    void Write(const std::vector<std::string>& pieces);

    RunRecords& records_;
    RunServices& services_;
    mutable Mutex mutex_;
    std::vector<std::shared_ptr<ListedSystem>> systems_ GUARDED_BY(mutex_);
    std::size_t written_ GUARDED_BY(mutex_) = 0;
    SystemCounters counters_ GUARDED_BY(mutex_);
    std::int64_t connections_ GUARDED_BY(mutex_) = 0;  // the connections the run log numbered
    std::vector<UnmeasuredSystem> unmeasured_ GUARDED_BY(mutex_);
    // The host that the state lines show for a system: its profile's host name until the system
    // reports its own, which stays shown for later systems whose profile names none.
    std::string shownHost_ GUARDED_BY(mutex_);
    ChannelNames names_;
};

// The message of the run log for a system that passed its time limit.
std::string GivenUpMessage(const std::string& destination, int seconds,
                           const std::optional<RfcStep>& step);

}  // namespace trevalunda
