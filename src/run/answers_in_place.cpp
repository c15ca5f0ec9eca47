/*
 * Builds what answers for the run when it cannot answer itself. When the deadline passes, it
 * writes Error 1060, naming the system and step under way. On each entry into the RFC library, it
 * prepares Error 1062 and arms the crash guard until Left disarms it.
 */
#include "run/answers_in_place.h"

#include <utility>

#include "output/run_log.h"
#include "platform/crash_guard.h"
#include "rfc/rfc_client.h"
#include "rfc/rfc_library.h"

namespace trevalunda {

// The loading step is tested first because it has no destination to name. Without any step the
// whole run is blamed, as in "The run did not end within 3600 s...".
std::string DeadlineMessage(int seconds, const std::optional<RfcStep>& step) {
    const std::string within = " within " + std::to_string(seconds) + " s";
    if (step && step->step == kLoadingStep) {
        return "Error 1060: The RFC library did not load" + within + "...";
    }
    if (step) {
        return "Error 1060: " + step->destination + " did not answer" + within + " (" + step->step +
               ")...";
    }
    return "Error 1060: The run did not end" + within + "...";
}

CrashAnswers::CrashAnswers(platform::CrashGuard& guard, const RunRecords& records,
                           CrashReport report)
    : guard_(guard), records_(records), report_(std::move(report)) {}

void CrashAnswers::Entering(const RfcStep& step) {
    // The crash answer is built before the call, not during a crash. A CrashReport, when set, may
    // replace both the output and the exit code.
    const Fatal crash = CrashFailure(LibraryName(), step.step);
    CrashOutcome outcome{records_.document.FailurePiece(crash.message)};
    if (report_) {
        outcome = report_(outcome.output, crash);
    }
    // The guard is armed with the output, the run log's path and the log line for this step.
    guard_.Enter(
        {std::move(outcome.output), records_.log.FilePath(), TraceLineText(0, crash.message, "")},
        outcome.exitCode);
}

void CrashAnswers::Left() {
    guard_.Leave();
}

// The library is loaded once, before any thread but the run's enters it.
std::string CrashAnswers::LibraryName() const {
    // A loaded library's own name wins; before loading, the setting's name is quoted, or else both
    // defaults.
    if (records_.rfc) {
        return records_.rfc->LibraryName();
    }
    if (!records_.settings.rfcLibrary.empty()) {
        return records_.settings.rfcLibrary;
    }
    const std::vector<std::string> defaults = DefaultRfcLibraryNames();
    return defaults[0] + " or " + defaults[1];
}

Fatal CrashFailure(std::string_view library, std::string_view step) {
    // The loading step is named in words; every other step keeps its own name.
    const std::string_view named = step == kLoadingStep ? std::string_view("loading") : step;
    return Fatal::Numbered(1062, "The RFC library " + std::string(library) + " crashed in " +
                                     std::string(named) + "...");
}

}  // namespace trevalunda
