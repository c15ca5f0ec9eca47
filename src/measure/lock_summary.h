#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "output/channel_limits.h"
#include "rfc/lock_waiter.h"

namespace trevalunda {

// The channels that the lines of the lock waiters give, beside No_of_Locks; a multi-system run
// reports each of them as an item of the same name.
inline constexpr std::string_view kLongestWaitChannel = "Longest_Wait";
inline constexpr std::string_view kOldestLockChannel = "Oldest_Lock";
inline constexpr std::string_view kBlockersChannel = "Blockers";

// What the lines of a system's lock waiters tell beyond their number.
struct LockFigures {
    std::uint32_t longestWait = 0;  // the largest WAITSSINCE, in seconds
    std::uint32_t oldestLock = 0;   // the largest HELD_SINCE, in seconds
    std::uint32_t blockers = 0;     // distinct holder sessions, told apart by host and SID
    // The first line with the longest wait; nothing when no session waits.
    std::optional<LockWaiter> longest;
};

// The holder sessions seen so far, counted once each by host and SID. Each host's name is kept
// once; each holder is a number of eight bytes, and repeats are dropped whenever the numbers
// have doubled since, so that the memory follows the distinct holders, not the lines.
class DistinctHolders {
  public:
    void Add(const std::string& host, std::int32_t session);
    std::uint32_t Count();

  private:
    void DropRepeats();

    std::unordered_map<std::string, std::uint32_t> hosts_;
    std::vector<std::uint64_t> holders_;
    std::size_t distinct_ = 0;  // how many of holders_ were distinct at the last drop
};

// Takes the lines one at a time and keeps no line but the longest wait so far.
class LockSummary final : public LockWaiterSink {
  public:
    void Take(const LockWaiter& line) override;
    LockFigures Figures();

  private:
    LockFigures figures_;
    DistinctHolders holders_;
};

class ResultDocument;

// The result of a single-system run: the count as text, grouped by thousands, and as the
// channel "No_of_Locks" with the installation's limits of the lock channels.
void WriteLockResult(ResultDocument& document, std::string_view destination, std::uint32_t count,
                     const ChannelLimits& limits = {});

// The same with what the lines tell (",DETAIL"): the text goes on with the longest wait, the
// object and holder of its lock, and the blockers; after "No_of_Locks" come the channels
// "Longest_Wait" (with the limits of the wait channels) and "Oldest_Lock", both in seconds, and
// "Blockers".
void WriteLockResult(ResultDocument& document, std::string_view destination, std::uint32_t count,
                     const LockFigures& figures, const ChannelLimits& lockLimits,
                     const ChannelLimits& waitLimits);

// The text of the figures that follows the count: "Longest_Wait=90 s (SAPSR3.NRIV, held by
// session 203 on sapprd01 for 180 s) Blockers=3 ", without the parenthesis when no session
// waits.
std::string LockFiguresText(const LockFigures& figures);

}  // namespace trevalunda
