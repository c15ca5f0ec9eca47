#include "measure/lock_summary.h"

#include <algorithm>

namespace trevalunda {
namespace {

// Repeats are dropped no sooner than after this many holders, so that few lines cost nothing.
constexpr std::size_t kFewestBeforeDropping = 4096;

}  // namespace

void DistinctHolders::Add(const std::string& host, std::int32_t session) {
    const auto [entry, added] = hosts_.try_emplace(host, static_cast<std::uint32_t>(hosts_.size()));
    holders_.push_back(static_cast<std::uint64_t>(entry->second) << 32 |
                       static_cast<std::uint32_t>(session));
    if (holders_.size() >= std::max(kFewestBeforeDropping, 2 * distinct_)) {
        DropRepeats();
    }
}

std::uint32_t DistinctHolders::Count() {
    DropRepeats();
    return static_cast<std::uint32_t>(holders_.size());
}

void DistinctHolders::DropRepeats() {
    std::sort(holders_.begin(), holders_.end());
    holders_.erase(std::unique(holders_.begin(), holders_.end()), holders_.end());
    distinct_ = holders_.size();
}

void LockSummary::Take(const LockWaiter& line) {
    if (!figures_.longest || line.waitedSeconds > figures_.longestWait) {
        figures_.longestWait = line.waitedSeconds;
        figures_.longest = line;
    }
    figures_.oldestLock = std::max(figures_.oldestLock, line.heldSeconds);
    holders_.Add(line.holder.host, line.holder.session);
}

LockFigures LockSummary::Figures() {
    figures_.blockers = holders_.Count();
    return figures_;
}

}  // namespace trevalunda
