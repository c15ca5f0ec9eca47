#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rfc/lock_waiter.h"

namespace trevalunda::tool {

// What the diagnosis saw of a system's lock waiters: how many lines the library handed over,
// the ten that waited longest, and why it handed none over when it could not.
struct WaitersSeen {
    std::uint32_t lines = 0;
    std::vector<LockWaiter> longest;  // longest wait first; of equal waits the earlier line
    std::string unread;               // empty when the lines were read
};

// The number of lines that the report shows.
inline constexpr std::size_t kWaitersShown = 10;

// Keeps the lines that waited longest, and hands every line on to the run's own consumer when
// the run asked for the lines too.
class LongestWaiters final : public LockWaiterSink {
  public:
    explicit LongestWaiters(LockWaiterSink* runsLines) : runsLines_(runsLines) {}

    void Take(const LockWaiter& line) override;
    const WaitersSeen& Seen() const { return seen_; }

  private:
    LockWaiterSink* runsLines_;
    WaitersSeen seen_;
};

// A line as the report shows it: the object, the waiting session, the holding one, the times,
// the lock level and the additional text.
std::string WaiterText(const LockWaiter& line);

}  // namespace trevalunda::tool
