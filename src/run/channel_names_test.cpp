/*
 * Checks channel naming in two ways: by the names a whole listing receives, and by the clash kind
 * and holder that each Take reports.
 */
#include "run/channel_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trevalunda {
namespace {

// The names that the labels of one run get, in listing order.
std::vector<std::string> NamesOf(const std::vector<std::string>& labels, bool summaryChannels) {
    // Places are the listing's indexes, so a holder in a result points back into labels.
    ChannelNames names(summaryChannels);
    std::vector<std::string> taken;
    for (std::size_t place = 0; place < labels.size(); ++place) {
        taken.push_back(names.Take(place, labels[place]).name);
    }
    return taken;
}

// "h (2)" as the third label was taken by the second system, so it gets the suffix after its whole
// label, "h (2) (2)". With summary channels the four summary names are taken first, so a second
// "Failed" gets "Failed (3)", while "failed" differs byte for byte and keeps its label.
TEST(ChannelNamesTest, RepeatedLabelsGetTheLowestFreeNumber) {
    struct Case {
        const char* what;
        std::vector<std::string> labels;
        bool summaryChannels;
        std::vector<std::string> names;
    } cases[] = {
        {"no repeats", {"PRD", "QAS", "DEV"}, false, {"PRD", "QAS", "DEV"}},
        {"two alike", {"sapt001", "sapt001"}, false, {"sapt001", "sapt001 (2)"}},
        {"three alike", {"h", "x", "h", "h"}, false, {"h", "x", "h (2)", "h (3)"}},
        {"compared byte for byte",
         {"PRD", "prd", "PRD ", "PRD"},
         false,
         {"PRD", "prd", "PRD ", "PRD (2)"}},
        {"a label that looks renamed takes its number first",
         {"h (2)", "h", "h"},
         false,
         {"h (2)", "h", "h (3)"}},
        {"a renamed name met again", {"h", "h", "h (2)"}, false, {"h", "h (2)", "h (2) (2)"}},
        {"summary channels without the setting",
         {"Failed", "Systems"},
         false,
         {"Failed", "Systems"}},
        {"summary channels with the setting",
         {"Systems", "Processed", "Failed", "Unmeasured", "Failed", "failed"},
         true,
         {"Systems (2)", "Processed (2)", "Failed (2)", "Unmeasured (2)", "Failed (3)", "failed"}},
        {"empty entries name no channel", {"", "", "PRD"}, false, {"", "", "PRD"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesOf(c.labels, c.summaryChannels), c.names) << c.what;
    }
}

TEST(ChannelNamesTest, SaysWhyANameIsNotTheLabel) {
    ChannelNames names(true);
    const ChannelName first = names.Take(0, "sapt001");
    EXPECT_EQ(first.clash, ChannelName::Clash::None);
    // Place 3 rather than 1: the holder is the place passed to Take, not a count of calls.
    const ChannelName second = names.Take(3, "sapt001");
    EXPECT_EQ(second.clash, ChannelName::Clash::EarlierSystem);
    EXPECT_EQ(second.holder, 0U);
    // The third is named after the name the label gives, which the first system holds.
    const ChannelName third = names.Take(5, "sapt001");
    EXPECT_EQ(third.name, "sapt001 (3)");
    EXPECT_EQ(third.holder, 0U);
    // The name "sapt001 (2)" was taken by the system at place 3, so that place is the holder.
    const ChannelName renamedAgain = names.Take(6, "sapt001 (2)");
    EXPECT_EQ(renamedAgain.holder, 3U);
    // A summary clash reports the summary kind, and the label still gets the lowest free number.
    const ChannelName summary = names.Take(7, "Unmeasured");
    EXPECT_EQ(summary.clash, ChannelName::Clash::SummaryChannel);
    EXPECT_EQ(summary.name, "Unmeasured (2)");
}

}  // namespace
}  // namespace trevalunda
