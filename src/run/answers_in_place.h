#pragma once

// What answers in the run's place when the run cannot: the deadline's message, when a library
// call does not return in time, and the answers for a crash of the RFC library.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "measure/rfc_step.h"
#include "run/run_steps.h"

namespace trevalunda {

// The message of a run that did not end in time: it names the system and the remote step
// that did not answer, when one was under way, or the loading of the RFC library.
std::string DeadlineMessage(int seconds, const std::optional<RfcStep>& step);

// The run's answers for a crash of the RFC library: whenever a thread enters the library, the
// answer for a crash in that step is prepared for it, as the deadline's answer is, and handed
// to the process's crash guard: Error 1062 as the error document, or, after the pieces that a
// multi-system run has written, what completes them; and the run log's line.
class CrashAnswers final : public LibraryCallWatch {
  public:
    CrashAnswers(platform::CrashGuard& guard, const RunRecords& records, CrashReport report);

    void Entering(const RfcStep& step) override;
    void Left() override;

  private:
    // The library's name as the messages quote it: the one loaded, or else the one named in the
    // settings, or else the default ones.
    std::string LibraryName() const;

    platform::CrashGuard& guard_;
    const RunRecords& records_;
    CrashReport report_;
};

// "Error 1062: The RFC library librfc32.dll crashed in logon...", the step named as Error 1060
// names it: loading, logon, a remote step by its function, close.
Fatal CrashFailure(std::string_view library, std::string_view step);

}  // namespace trevalunda
