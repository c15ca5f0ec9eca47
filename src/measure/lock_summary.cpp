/*
 * Condenses a system's lock-waiter lines into a few figures and writes them, with the lock count,
 * into the result document. LockSummary receives each line through Take and keeps only the longest
 * wait, the largest held time and the holder keys, which DistinctHolders stores compactly. Call
 * Figures only after the last line, because it settles the blocker count from the holders
 * collected so far. Each WriteLockResult overload first writes the same text prefix through
 * OpenLockResult and then adds its channels in a fixed order.
 */
#include "measure/lock_summary.h"

#include <algorithm>
#include <string>

#include "output/result_document.h"

namespace trevalunda {

namespace {

// Repeats are dropped no sooner than after this many holders, so that few lines cost nothing.
constexpr std::size_t kFewestBeforeDropping = 4096;

}  // namespace

// A holder's key puts the host's index in the high 32 bits and the SID's bits in the low 32 bits.
// A SID of -1 becomes 0xFFFFFFFF, so it stays apart from 1.
void DistinctHolders::Add(const std::string& host, std::int32_t session) {
    // A new host is given the current map size as its index (0, 1, 2, …). A host seen before keeps
    // the index it was first given.
    const auto [entry, added] = hosts_.try_emplace(host, static_cast<std::uint32_t>(hosts_.size()));
    holders_.push_back(static_cast<std::uint64_t>(entry->second) << 32 |
                       static_cast<std::uint32_t>(session));
    // The vector is compacted when it reaches twice the distinct count of the last drop, or 4096
    // if that is larger. After a drop leaving 3000 holders the next drop comes at 6000, and after
    // one leaving 10 it comes at 4096.
    if (holders_.size() >= std::max(kFewestBeforeDropping, 2 * distinct_)) {
        DropRepeats();
    }
}

// Count drops repeats first so that it is exact, which is why it and Figures are not const.
std::uint32_t DistinctHolders::Count() {
    DropRepeats();
    return static_cast<std::uint32_t>(holders_.size());
}

void DistinctHolders::DropRepeats() {
    // Sorting puts equal keys next to each other so that unique can remove every repeat.
    std::sort(holders_.begin(), holders_.end());
    holders_.erase(std::unique(holders_.begin(), holders_.end()), holders_.end());
    distinct_ = holders_.size();
}

void LockSummary::Take(const LockWaiter& line) {
    // The first line always becomes the longest, even with a wait of 0. Because the test is a
    // strict greater-than, a later line with an equal wait does not replace it.
    if (!figures_.longest || line.waitedSeconds > figures_.longestWait) {
        figures_.longestWait = line.waitedSeconds;
        figures_.longest = line;
    }
    figures_.oldestLock = std::max(figures_.oldestLock, line.heldSeconds);
    holders_.Add(line.holder.host, line.holder.session);
}

// Sets the blocker count from the distinct holders and then returns a copy of the figures.
LockFigures LockSummary::Figures() {
    figures_.blockers = holders_.Count();
    return figures_;
}

namespace {

// The document's opening and its text up to and with the count.
void OpenLockResult(ResultDocument& document, std::string_view destination,
                    const std::string& count) {
    document.OpenDocument();
    document.OpenText();
    document.AppendText("(");
    document.AppendText(destination);
    document.AppendText(") Oracle-Locks: ");
    document.AppendText("No_of_Locks=");
    document.AppendText(GroupThousands(count));
    document.AppendText(" ");
}

}  // namespace

void WriteLockResult(ResultDocument& document, std::string_view destination, std::uint32_t count,
                     const ChannelLimits& limits) {
    const std::string value = std::to_string(count);
    OpenLockResult(document, destination, value);
    document.CloseText();
    document.AddChannel("No_of_Locks", value, "", limits);
    document.CloseDocument();
}

// The text and the channels come from the same figures, so the parenthesis in the text describes
// the line behind Longest_Wait.
void WriteLockResult(ResultDocument& document, std::string_view destination, std::uint32_t count,
                     const LockFigures& figures, const ChannelLimits& lockLimits,
                     const ChannelLimits& waitLimits) {
    const std::string value = std::to_string(count);
    OpenLockResult(document, destination, value);
    document.AppendText(LockFiguresText(figures));
    document.CloseText();
    document.AddChannel("No_of_Locks", value, "", lockLimits);
    document.AddChannel(kLongestWaitChannel, std::to_string(figures.longestWait), kSecondsUnit,
                        waitLimits);
    document.AddChannel(kOldestLockChannel, std::to_string(figures.oldestLock), kSecondsUnit);
    document.AddChannel(kBlockersChannel, std::to_string(figures.blockers), "");
    document.CloseDocument();
}

std::string LockFiguresText(const LockFigures& figures) {
    std::string text = "Longest_Wait=" + std::to_string(figures.longestWait) + " s";
    // The parenthesis appears only when a line was taken, which LockSummary guarantees once at
    // least one line has come.
    if (figures.longest) {
        const LockWaiter& longest = *figures.longest;
        text += " (" + longest.object + ", held by session " +
                std::to_string(longest.holder.session) + " on " + longest.holder.host + " for " +
                std::to_string(longest.heldSeconds) + " s)";
    }
    return text + " Blockers=" + std::to_string(figures.blockers) + " ";
}

}  // namespace trevalunda
