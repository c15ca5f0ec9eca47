/*
 * Hands out channel names in listing order, appending " (n)" when a label is already taken.
 */
#include "run/channel_names.h"

namespace trevalunda {

ChannelNames::ChannelNames(bool summaryChannels) {
    if (summaryChannels) {
        // Summary channels are registered with no place, which Take reports as a SummaryChannel
        // clash.
        for (const std::string_view name : kSummaryChannelNames) {
            taken_.emplace(name, std::nullopt);
        }
    }
}

ChannelName ChannelNames::Take(std::size_t place, std::string_view label) {
    ChannelName channel{std::string(label), std::string(label)};
    if (label.empty()) {
        return channel;
    }
    const auto holder = taken_.find(label);
    if (holder != taken_.end()) {
        channel.clash =
            holder->second ? ChannelName::Clash::EarlierSystem : ChannelName::Clash::SummaryChannel;
        channel.holder = holder->second.value_or(0);
        // The counter starts at 2 for a new label and keeps its value across calls, so each search
        // resumes where the last one stopped.
        auto next = nextNumber_.try_emplace(std::string(label), 2).first;
        for (;; ++next->second) {
            channel.name = std::string(label) + " (" + std::to_string(next->second) + ")";
            if (!taken_.contains(channel.name)) {
                break;
            }
        }
    }
    // A summary clash leaves holder at 0.
    taken_.emplace(channel.name, place);
    return channel;
}

}  // namespace trevalunda
