#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "run/channel_names.h"
#include "run/listed_system.h"
#include "run/run_deadline.h"
#include "run/unmeasured_systems.h"

namespace trevalunda {

struct RunRecords;
struct RunServices;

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
class SystemPieces final : public PiecesInProgress {
  public:
    SystemPieces(RunRecords& records, RunServices& services);

    // The next system of the listing, once its turn has come.
    void Add(std::shared_ptr<ListedSystem> system);

    // Writes the pieces of the systems that are done, in listing order, up to the first one
    // still under way. A fatal failure of a system ends the run at its place.
    Status WriteDone();

    // True when a system that is not written yet ended with a fatal failure: no system after it
    // gets a channel, so none need be started any more.
    bool FatalAhead() const;
    // True when every system added so far is written.
    bool AllWritten() const;
    const SystemCounters& Counters() const { return counters_; }
    // The systems written so far that got no value this scan, in listing order.
    const std::vector<UnmeasuredSystem>& Unmeasured() const { return unmeasured_; }
    // The channel names of the systems, given in listing order as their turn comes.
    ChannelNames& Names() { return names_; }

    // Writes every system that is done, as far as the first fatal failure, and the trace lines
    // so far of those under way; names the step of the first one under way.
    std::optional<RfcStep> WriteDoneAtDeadline() override;

  private:
    // Writes the piece of the system at the index; the fatal failure that ends the run, if it
    // ended so.
    Status WritePiece(std::size_t index);
    // Tells the run's observer that the system's piece is written.
    void TellWritten(std::size_t index, const std::optional<SystemAnswer>& answer, bool processed);
    // The answer ends the run at the system's place: a fatal failure, or, with
    // OtherDatabase=Stop, a system that does not run on Oracle.
    bool EndsTheRun(const SystemAnswer& answer) const;
    // Notes a system that got no value, for the summary, and names it in the run log.
    void NoteUnmeasured(const ListedSystem& system, const std::optional<SystemAnswer>& answer);

    RunRecords& records_;
    RunServices& services_;
    // Added and written on the run's thread under the output's hold, which the deadline takes
    // too.
    std::vector<std::shared_ptr<ListedSystem>> systems_;
    std::size_t written_ = 0;
    SystemCounters counters_;
    std::int64_t connections_ = 0;  // the connections that the run log numbered
    std::vector<UnmeasuredSystem> unmeasured_;
    ChannelNames names_;  // only on the run's thread, which prepares the systems
};

// The message of the run log for a system that passed its time limit.
std::string GivenUpMessage(const std::string& destination, int seconds,
                           const std::optional<RfcStep>& step);

}  // namespace trevalunda
