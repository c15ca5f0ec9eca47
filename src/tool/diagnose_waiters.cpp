/*
 * Keeps the lock step's lines that waited longest, longest first, and turns a waiter line into
 * report text; Take counts every line and passes it on to runsLines_ when that is set.
 */
#include "tool/diagnose_waiters.h"

#include <algorithm>

namespace trevalunda::tool {
namespace {

std::string SessionText(const LockSession& session) {
    return "session " + std::to_string(session.session) + " on " + session.host + " (process " +
           std::to_string(session.process) + ")";
}

}  // namespace

void LongestWaiters::Take(const LockWaiter& line) {
    if (runsLines_ != nullptr) {
        runsLines_->Take(line);
    }
    ++seen_.lines;
    std::vector<LockWaiter>& longest = seen_.longest;
    // After the lines that waited as long or longer, so that an earlier line stays first.
    const auto place = std::upper_bound(
        longest.begin(), longest.end(), line.waitedSeconds,
        [](std::uint32_t waited, const LockWaiter& kept) { return waited > kept.waitedSeconds; });
    // With the list full, a line that would go after every kept one is dropped.
    if (place == longest.end() && longest.size() >= kWaitersShown) {
        return;
    }
    // With kept waits 30, 20 and 10 s, a new 20 goes between the old 20 and 10.
    longest.insert(place, line);
    // The shortest wait, which sits last, falls off.
    if (longest.size() > kWaitersShown) {
        longest.pop_back();
    }
}

std::string WaiterText(const LockWaiter& line) {
    return line.object + ": " + SessionText(line.waiter) + " has waited " +
           std::to_string(line.waitedSeconds) + " s for " + SessionText(line.holder) +
           ", which has held the lock " + std::to_string(line.heldSeconds) + " s; lock level " +
           std::to_string(line.lockLevel) + "; " + line.addInfo;
}

}  // namespace trevalunda::tool
