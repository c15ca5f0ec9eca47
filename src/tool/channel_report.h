#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "run/channel_names.h"

namespace trevalunda::tool {

// PRTG supports at most this many channels in one EXE/XML sensor; beyond them the sensor loses
// usability and speed.
inline constexpr std::size_t kPrtgChannelLimit = 50;

// The most channels a multi-system run of the item writes for its listed systems (an empty
// entry is none): one per system and, with the summary channels, those four; a run of any other
// item than the lock item writes none.
std::size_t MostChannels(std::size_t systems, std::string_view item, bool summaryChannels);

// How many channels such a run writes, in words: "a run writes up to 3 channels, one for each
// listed system", ...
std::string ChannelCountText(std::size_t systems, std::string_view item, bool summaryChannels);

// Above PRTG's limit, the warning with its remedy: the systems spread over several sensors.
std::optional<std::string> ChannelCountWarning(std::size_t channels);

// Why a system's channel is not named by its label: `renamed to "sapt001 (2)", since system 1
// "A.P00" has the channel "sapt001" and PRTG keeps one channel per name`. The holder is the
// earlier system whose channel has that name, counted from 1, with its entry.
std::string RenamedChannelText(const ChannelName& channel, std::size_t holderNumber,
                               std::string_view holderEntry);

}  // namespace trevalunda::tool
