#pragma once

#include <optional>
#include <string>

#include "measure/rfc_step.h"

namespace trevalunda {

// A run that writes its result in pieces while it waits for several systems: at the
// deadline it writes what is done but not yet written, and names the remote step of the first
// system it still waits for.
class PiecesInProgress {
  public:
    virtual ~PiecesInProgress() = default;
    virtual std::optional<RfcStep> WriteDoneAtDeadline() = 0;
};

// The message of a run that did not end in time: it names the system and the remote step
// that did not answer, when one was under way, or the loading of the RFC library.
std::string DeadlineMessage(int seconds, const std::optional<RfcStep>& step);

}  // namespace trevalunda
