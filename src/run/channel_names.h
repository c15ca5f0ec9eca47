#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace trevalunda {

// The channels that a multi-system run of the lock item writes after its systems' channels
// with SummaryChannels=Yes.
inline constexpr std::string_view kSummaryChannelNames[] = {"Systems", "Processed", "Failed",
                                                            "Unmeasured"};

// The channel name of a listed system, and why it is not the system's label.
struct ChannelName {
    std::string label;  // as the label kind gives it
    std::string name;
    // The label is already a channel's name: an earlier system's, or a summary channel's.
    enum class Clash { None, EarlierSystem, SummaryChannel };
    Clash clash = Clash::None;
    std::size_t holder = 0;  // with EarlierSystem: the place in the listing of that system
};

// Names the channels of a run's listed systems so that no two channels of the document share a
// name: PRTG keeps one channel per name, so a second one would lose its value every scan. A
// system whose label is a name taken already (byte for byte: an earlier system's channel, or a
// summary channel when the run writes them) gets " (2)", " (3)", ... after its label, the lowest
// number whose name is not taken. Systems are named in listing order, whatever becomes of them
// in the scan, so that each keeps its name from scan to scan.
class ChannelNames {
  public:
    explicit ChannelNames(bool summaryChannels);

    // The channel name of the system at the place in the listing. An empty label (an empty
    // entry) names no channel and takes no name.
    ChannelName Take(std::size_t place, std::string_view label);

  private:
    // Each name taken, with the place of the system that took it; nothing for a summary
    // channel.
    std::map<std::string, std::optional<std::size_t>, std::less<>> taken_;
    // For a label met before, the lowest number that may still be free: names are only ever
    // added, so it never goes down.
    std::map<std::string, int, std::less<>> nextNumber_;
};

}  // namespace trevalunda
