#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/exit_code.h"
#include "base/result.h"
#include "config/sensor_listing.h"
#include "measure/rfc_step.h"
#include "run/listed_systems.h"
#include "run/run_steps.h"
#include "run/worker_pool.h"

namespace trevalunda {

// Serves every system of the sensor's listing: one channel per measured system, written as
// soon as the system is done, and a summary of the systems served, processed and failed. The
// systems are served one after another on the run's thread until the library shows that it
// serves threads, and from then on side by side, each on a thread and a client of its own.
class MultiSystemRun {
  public:
    // Made before the run's deadline starts, which may then answer in its place.
    MultiSystemRun(RunRecords& records, RunServices& services);

    Result<ExitCode> Execute();

    // From the deadline's thread, which holds the output: writes the pieces of the systems that
    // are done and names the step of the first one still under way.
    std::optional<RfcStep> WriteDoneAtDeadline() { return pieces_.WriteDoneAtDeadline(); }

    // Once the run has answered: closes the connections still open of systems whose verdict is
    // out (the system that ended the run, systems served beside it), within each system's limit
    // and until `until` at the latest (none: no bound). True when it left threads behind, which
    // may still wait inside the library: the process then ends without waiting for them.
    bool CloseAfterAnswer(std::optional<WorkerPool::TimePoint> until);

  private:
    // The system on the listing's place `next`, that the library serves on threads of its own,
    // with the client of its own that the library gave it.
    struct FirstOnItsOwn {
        std::shared_ptr<ListedSystem> system;
        std::unique_ptr<RfcClient> client;
    };

    Result<SensorListing> ReadListing() const;
    void TakeOverListing();
    std::shared_ptr<ListedSystem> PrepareSystem(std::size_t index);
    Status ServeListedSystems();
    Status ServeOneAfterAnother(std::size_t& next, std::optional<FirstOnItsOwn>& onItsOwn);
    Status ServeSideBySide(std::size_t next, FirstOnItsOwn first);
    void StartSideBySide(std::shared_ptr<ListedSystem> system, std::unique_ptr<RfcClient> client);
    void WriteSummaryChannels(const SystemCounters& counters);
    void WriteSummary(const SystemCounters& counters);

    RunRecords& records_;
    RunServices& services_;
    SensorListing listing_;
    SystemPieces pieces_;
    // Only on the run's thread: the pool of the systems served side by side, or the system
    // served on the run's thread whose verdict ended the run, whose connection is closed once
    // the run has answered.
    std::unique_ptr<WorkerPool> pool_;
    std::shared_ptr<ListedSystem> closeLater_;
};

}  // namespace trevalunda
