/*
 * Turns a system's measurement into the value, unit and limits of its channel for the item being
 * run. The lock count comes from the measurement itself, while the three line items need the
 * lock-waiter figures. Only lock count and longest wait carry the installation's limits.
 */
#include "run/lock_channels.h"

#include "config/sensor_listing.h"
#include "output/result_document.h"
#include "run/command_line.h"

namespace trevalunda {
namespace {

// The items whose value comes from the lines of the lock waiters.
bool ItemOfTheLines(std::string_view item) {
    return item == kLongestWaitChannel || item == kOldestLockChannel || item == kBlockersChannel;
}

}  // namespace

ChannelLimits LockChannelLimits(const InstallationSettings& settings) {
    return {settings.lockWarning, settings.lockError};
}

ChannelLimits WaitChannelLimits(const InstallationSettings& settings) {
    return {settings.waitWarning, settings.waitError};
}

// There is no warning level, and the error level 0 raises the alarm as soon as the count is above
// 0.
ChannelLimits UnmeasuredChannelLimits() {
    return {std::nullopt, 0};
}

bool ItemHasChannels(std::string_view item) {
    return item == kLockItem || ItemOfTheLines(item);
}

std::optional<ItemChannel> ItemChannelOf(std::string_view item,
                                         const SystemMeasurement& measurement,
                                         const InstallationSettings& settings) {
    // The lock count needs no lock-waiter lines, so this channel is built even when the figures
    // are absent.
    if (item == kLockItem) {
        return ItemChannel{std::to_string(measurement.count), "", LockChannelLimits(settings)};
    }
    // Without figures a line item has no value, and the system gets no channel.
    if (!ItemOfTheLines(item) || !measurement.figures) {
        return std::nullopt;
    }
    const LockFigures& figures = *measurement.figures;
    if (item == kLongestWaitChannel) {
        return ItemChannel{std::to_string(figures.longestWait), kSecondsUnit,
                           WaitChannelLimits(settings)};
    }
    if (item == kOldestLockChannel) {
        // Oldest lock and blockers carry no limits, so they never alarm on their own.
        return ItemChannel{std::to_string(figures.oldestLock), kSecondsUnit, {}};
    }
    return ItemChannel{std::to_string(figures.blockers), "", {}};
}

bool RunReadsLockWaiterLines(const RunContext& run) {
    // A multi-system run goes by its item, and a single-system run goes by ",DETAIL" in the
    // parameters.
    return run.MultiSystemRun ? ItemOfTheLines(run.ItemName) : run.Keywords.lockDetail;
}

}  // namespace trevalunda
