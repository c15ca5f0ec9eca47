/*
 * Turns how a system's serving ended into the short reason the summary shows. It then appends
 * those reasons to the summary text by trying each longer prefix of the list, keeping the last one
 * that stays within kSummaryTextLimit.
 */
#include "run/unmeasured_systems.h"

#include "base/text.h"
#include "measure/measure_system.h"
#include "run/listed_system.h"

namespace trevalunda {
namespace {

std::string ReasonOf(const SystemMeasurement& measurement) {
    switch (measurement.ending) {
        case SystemEnding::LogonFailed:
            return "logon failed";
        case SystemEnding::LogonRefused:
            return "logon data refused";
        case SystemEnding::NotOracle:
            // Blanks are trimmed from both ends of the database name.
            return "not Oracle: " + std::string(Trim(measurement.databaseSystem, " "));
        case SystemEnding::LockWaitersFailed:
        case SystemEnding::Measured:
            break;
    }
    // LockWaitersFailed, and any ending the switch does not return for, gives the failure's
    // number.
    return "Error " + std::to_string(measurement.failureNumber);
}

std::string EntryOf(const UnmeasuredSystem& system) {
    return (system.label.empty() ? "\"\"" : system.label) + " (" + system.reason + ")";
}

}  // namespace

std::optional<std::string> UnmeasuredReason(const std::optional<SystemAnswer>& answer) {
    if (!answer) {
        return "profile missing";
    }
    if (answer->givenUp) {
        // Giving up is checked first, so a given-up system shows no error number even if its
        // measurement failed.
        return answer->givenUpIn ? "no answer in " + answer->givenUpIn->step : "no answer";
    }
    if (!answer->measured.ok()) {
        return "Error " + std::to_string(answer->measured.fatal().number);
    }
    if (answer->measured.value().ending == SystemEnding::Measured) {
        return std::nullopt;
    }
    return ReasonOf(answer->measured.value());
}

std::string SummaryWithUnmeasured(std::string summary,
                                  const std::vector<UnmeasuredSystem>& systems) {
    if (systems.empty()) {
        return summary;
    }
    summary += "Unmeasured: ";
    std::string kept;  // the entries that fit so far, joined
    // This text is kept when not even the first entry fits. With 3 systems it ends in "Unmeasured:
    // and 3 more ".
    std::string text = summary + "and " + std::to_string(systems.size()) + " more ";
    for (std::size_t i = 0; i < systems.size(); ++i) {
        kept += (i == 0 ? "" : ", ") + EntryOf(systems[i]);
        const std::size_t left = systems.size() - i - 1;
        std::string candidate = summary + kept;
        // For entries "A (x)" and "B (y)", the first try ends in "A (x), and 1 more " and the
        // second in "A (x), B (y) ".
        if (left > 0) {
            candidate += ", and " + std::to_string(left) + " more";
        }
        candidate += " ";
        // Each entry adds more than "and N more" can lose: once one does not fit, none does.
        if (candidate.size() > kSummaryTextLimit) {
            break;
        }
        text = std::move(candidate);
    }
    return text;
}

}  // namespace trevalunda
