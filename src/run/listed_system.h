#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/mutex.h"
#include "config/system_profile.h"
#include "measure/measure_system.h"
#include "measure/rfc_step.h"
#include "output/run_log.h"
#include "rfc/rfc_client.h"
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

// One entry of a multi-system run's listing, from its preparation until its piece is written.
// Its work (logon, identity check, lock waiters, then the close) runs on the run's thread or
// on a thread of its own; meanwhile the run and its deadline read its answer, its step and
// its trace lines.
class ListedSystem final : public PoolJob {
  public:
    // Keeps the system's trace lines for the run's log when `keepTrace` says so.
    ListedSystem(std::string entry, bool keepTrace);

    const std::string entry;
    std::optional<SystemProfile> profile;  // nothing when its file cannot be opened
    std::string SystemLabel;
    std::string startTime;  // the time of day when its turn came, for its progress line
    LogonData logon;
    bool readLines = false;                // the item needs the lock waiters' lines
    RfcClient* client = nullptr;           // the run's client, or its own
    std::unique_ptr<RfcClient> ownClient;  // the client of a system on a thread of its own
    RfcStepTracker steps;
    KeptTraceLines trace;
    RunLog traceLog;  // writes into `trace`, or nowhere

    // Records the system's verdict as soon as it is known, before the close.
    void Work() override;
    // Closes the connection, unless a library error keeps it open for the library's report.
    void Release() override;
    // Gives the system up in the step it is in, unless it has answered already.
    void Cancel() override;

    // Nothing while it is under way; a system without a profile is never served.
    std::optional<SystemAnswer> Answer() const;
    bool Done() const { return !profile || Answer().has_value(); }

  private:
    mutable Mutex lock_;
    std::optional<SystemAnswer> answer_ GUARDED_BY(lock_);
};

}  // namespace trevalunda
