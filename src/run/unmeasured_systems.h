#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace trevalunda {

struct SystemAnswer;

// A listed system that got no value this scan: the name its channel would have had, and why.
struct UnmeasuredSystem {
    std::string label;
    std::string reason;
};

// Why a listed system got no value this scan, from how its serving ended, never from the words
// of a message: "profile missing" (no answer: its profile cannot be opened), "logon failed",
// "logon data refused" (the sensor did not hand the logon to the library), "no answer in
// <step>" (given up after its time limit; "no answer" between two steps), "not Oracle:
// <database>", or else "Error <number>" with the number of the message the run gives the
// failure. Nothing when the system got its value.
std::optional<std::string> UnmeasuredReason(const std::optional<SystemAnswer>& answer);

// PRTG cuts a sensor's message at 2,000 characters; the summary text keeps well below.
inline constexpr std::size_t kSummaryTextLimit = 1000;

// The summary text going on with "Unmeasured: " and each system as "<label> (<reason>)", in
// listing order, joined by ", ", then one blank; an empty label shows as "". Without
// unmeasured systems the summary stays as it is. The whole text keeps within
// kSummaryTextLimit characters: the systems that do not fit give way to "and N more" as the
// last entry.
std::string SummaryWithUnmeasured(std::string summary,
                                  const std::vector<UnmeasuredSystem>& systems);

}  // namespace trevalunda
