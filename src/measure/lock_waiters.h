#pragma once

#include <cstdint>
#include <string_view>

#include "measure/lock_summary.h"
#include "output/channel_limits.h"

namespace trevalunda {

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
