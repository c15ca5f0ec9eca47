#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "rfcsim/journal.h"
#include "rfcsim/landscape.h"

namespace trevalunda::rfcsim {

// The steps a system can be told to hang at (Hang=<step>), besides the two function names.
inline constexpr std::string_view kHangAtLogon = "logon";
inline constexpr std::string_view kHangAtClose = "close";
// rfcsimnw: the step of RfcCancel, which only crashes.
inline constexpr std::string_view kCrashAtCancel = "cancel";

// How long a step of a call waits on a system: the hang the system is told to show at the step,
// which the journal records, and the delay that gives the step a real round-trip time, which it
// does not. A delay adds to a hang.
struct StepWait {
    std::string_view step;  // as the journal's hang line names it
    std::optional<std::chrono::seconds> hang = std::nullopt;
    std::chrono::milliseconds delay{0};
    // The system is told to crash at the step (Crash=<step>): after its wait, the step ends the
    // process as a library that crashes does (CrashAtStep).
    bool crash = false;

    // A hang of 0 seconds counts: its journal line is still written.
    bool Due() const { return hang.has_value() || delay.count() > 0; }
    std::chrono::milliseconds Total() const {
        return hang.value_or(std::chrono::seconds(0)) + delay;
    }
};

// The wait of a logon, once its system is found (LogonMilliseconds).
StepWait LogonWait(const Faults& faults);
// The wait of a remote call of the function (CallMilliseconds); the step compares with the
// hang's step in any letter case.
StepWait CallWait(const Faults& faults, std::string_view function);
// The wait of a close (CloseMilliseconds).
StepWait CloseWait(const Faults& faults);
// The wait of rfcsimnw's RfcCreateFunction (CreateFunctionMilliseconds): a delay only.
StepWait CreateFunctionWait(const Faults& faults);
// rfcsimnw's RfcCancel, which never waits but may crash.
StepWait CancelWait(const Faults& faults);

// Ends the process as a library that crashes does, by an invalid access to memory (POSIX:
// SIGSEGV; Windows: an access violation), after the journal's line "Crash <step>".
[[noreturn]] void CrashAtStep(const Journal& journal, std::string_view step);

}  // namespace trevalunda::rfcsim
