/*
 * Composes the text of Error 1060 for a run past its deadline, in one of three forms chosen by the
 * step under way.
 */
#include "run/run_deadline.h"

#include "rfc/rfc_client.h"

namespace trevalunda {

std::string DeadlineMessage(int seconds, const std::optional<RfcStep>& step) {
    const std::string within = " within " + std::to_string(seconds) + " s";
    // The loading step is tested first because its destination is empty, so the message names the
    // library, not a system.
    if (step && step->step == kLoadingStep) {
        return "Error 1060: The RFC library did not load" + within + "...";
    }
    if (step) {
        return "Error 1060: " + step->destination + " did not answer" + within + " (" + step->step +
               ")...";
    }
    return "Error 1060: The run did not end" + within + "...";
}

}  // namespace trevalunda
