/*
 * Writes the single-system lock result, with or without the figures taken from the lock-waiter
 * lines, into a ResultDocument. Both overloads open the document and write the text up to the
 * count the same way, then close the text, add their channels and close the document. The
 * document's calls have to come in that order: open, text, channels, close.
 */
#include "measure/lock_waiters.h"

#include <string>

#include "output/result_document.h"

namespace trevalunda {
namespace {

// The document's opening and its text up to and with the count.
void OpenLockResult(ResultDocument& document, std::string_view destination,
                    const std::string& count) {
    // The count in the text is grouped by thousands, while the channel values receive the
    // ungrouped string.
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
    // The count is formatted once, and the same string is used for the text and the channel.
    const std::string value = std::to_string(count);
    OpenLockResult(document, destination, value);
    document.CloseText();
    document.AddChannel("No_of_Locks", value, "", limits);
    document.CloseDocument();
}

void WriteLockResult(ResultDocument& document, std::string_view destination, std::uint32_t count,
                     const LockFigures& figures, const ChannelLimits& lockLimits,
                     const ChannelLimits& waitLimits) {
    const std::string value = std::to_string(count);
    OpenLockResult(document, destination, value);
    // The figures text goes after the count and ends with a space, before the text is closed.
    document.AppendText(LockFiguresText(figures));
    document.CloseText();
    document.AddChannel("No_of_Locks", value, "", lockLimits);
    // Only Longest_Wait carries limits, here the wait limits. Oldest_Lock and Blockers are added
    // without limits.
    document.AddChannel(kLongestWaitChannel, std::to_string(figures.longestWait), kSecondsUnit,
                        waitLimits);
    document.AddChannel(kOldestLockChannel, std::to_string(figures.oldestLock), kSecondsUnit);
    document.AddChannel(kBlockersChannel, std::to_string(figures.blockers), "");
    document.CloseDocument();
}

std::string LockFiguresText(const LockFigures& figures) {
    std::string text = "Longest_Wait=" + std::to_string(figures.longestWait) + " s";
    if (figures.longest) {
        const LockWaiter& longest = *figures.longest;
        text += " (" + longest.object + ", held by session " +
                std::to_string(longest.holder.session) + " on " + longest.holder.host + " for " +
                std::to_string(longest.heldSeconds) + " s)";
    }
    // The blocker count comes last and is followed by a trailing space, even when no line was
    // taken.
    return text + " Blockers=" + std::to_string(figures.blockers) + " ";
}

}  // namespace trevalunda
