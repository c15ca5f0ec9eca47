#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/installation_settings.h"
#include "measure/measure_system.h"
#include "output/channel_limits.h"

namespace trevalunda {

struct RunContext;

// The limits that the installation sets for every lock-count channel: the single-system run's
// "No_of_Locks" and each system's channel of a multi-system run of the lock item.
ChannelLimits LockChannelLimits(const InstallationSettings& settings);

// The limits that the installation sets for every longest-wait channel: the single-system
// run's "Longest_Wait" and each system's channel of a multi-system run of that item.
ChannelLimits WaitChannelLimits(const InstallationSettings& settings);

// The limit of the summary channel "Unmeasured": an error as soon as one listed system got no
// value.
ChannelLimits UnmeasuredChannelLimits();

// A measured system's channel in a multi-system run: its value, unit and limits for the item.
struct ItemChannel {
    std::string value;
    std::string_view unit;
    ChannelLimits limits;
};

// True for the items whose systems get a channel each: No_of_Locks, Longest_Wait, Oldest_Lock
// and Blockers (exactly so spelt).
bool ItemHasChannels(std::string_view item);

// The channel of a measured system for the item; nothing for an item without channels.
std::optional<ItemChannel> ItemChannelOf(std::string_view item,
                                         const SystemMeasurement& measurement,
                                         const InstallationSettings& settings);

// True when the run reads the lines of the lock waiters: ",DETAIL" in a single-system run, an
// item of the lines' figures in a multi-system run.
bool RunReadsLockWaiterLines(const RunContext& run);

}  // namespace trevalunda
