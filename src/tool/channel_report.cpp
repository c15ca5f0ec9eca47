/*
 * Builds the texts that the profile tool prints about the channels of a multi-system run: the most
 * channels such a run can write, that count in words, a warning past PRTG's per-sensor limit, and
 * why a channel was renamed. ChannelCountText words the count that MostChannels gives.
 * ChannelCountWarning judges any count against kPrtgChannelLimit.
 */
#include "tool/channel_report.h"

#include <iterator>

#include "config/sensor_listing.h"
#include "run/lock_channels.h"

namespace trevalunda::tool {
namespace {

// The text goes between double quotes as it is; a quote inside it is not escaped.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Only a count of exactly 1 takes the singular: 0 gives "0 channels", 1 gives "1 channel", 2 gives
// "2 channels".
std::string Channels(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " channel" : " channels");
}

}  // namespace

std::size_t MostChannels(std::size_t systems, std::string_view item, bool summaryChannels) {
    // The item alone decides this: any item without channels gives 0, whatever the number of
    // systems.
    if (!ItemHasChannels(item)) {
        return 0;
    }
    // With 3 systems and summary channels the result is 3 plus the size of kSummaryChannelNames;
    // without them it is 3.
    return systems + (summaryChannels ? std::size(kSummaryChannelNames) : 0);
}

std::string ChannelCountText(std::size_t systems, std::string_view item, bool summaryChannels) {
    // Such an item gets a sentence of its own rather than "up to 0 channels".
    if (!ItemHasChannels(item)) {
        return "a run of the item " + Quoted(item) + " writes no channels";
    }
    const std::size_t channels = MostChannels(systems, item, summaryChannels);
    if (!summaryChannels) {
        return "a run writes up to " + Channels(channels) + ", one for each listed system";
    }
    return "a run writes up to " + Channels(channels) + ": one for each of the " +
           std::to_string(systems) + " listed systems and the " +
           std::to_string(std::size(kSummaryChannelNames)) +
           " summary channels (SummaryChannels=Yes)";
}

std::optional<std::string> ChannelCountWarning(std::size_t channels) {
    // A count of exactly kPrtgChannelLimit still gives no warning; only a count above it does.
    if (channels <= kPrtgChannelLimit) {
        return std::nullopt;
    }
    return "warning: " + std::to_string(channels) + " channels are more than the " +
           std::to_string(kPrtgChannelLimit) +
           " that PRTG supports in one EXE/XML sensor, which loses usability and speed beyond "
           "them: spread the systems over several sensors, each with a sensor name of its own "
           "in the global listing (its own \"# GSNG:\" and \"# GSNX:\" lines) and a PRTG sensor "
           "of its own";
}

std::string RenamedChannelText(const ChannelName& channel, std::size_t holderNumber,
                               std::string_view holderEntry) {
    std::string text = "renamed to " + Quoted(channel.name) + ", since ";
    // A clash with a summary channel has no holding system, so holderNumber and holderEntry are
    // then not used.
    if (channel.clash == ChannelName::Clash::SummaryChannel) {
        text += Quoted(channel.label) + " is a summary channel (SummaryChannels=Yes)";
    } else {
        text += "system " + std::to_string(holderNumber) + " " + Quoted(holderEntry) +
                " has the channel " + Quoted(channel.label);
    }
    return text + " and PRTG keeps one channel per name";
}

}  // namespace trevalunda::tool
