/*
 * Builds the StepWait of each step of a simulated call from a system's Faults. The delay comes
 * from the step's own millisecond setting, and a hang or crash is marked only when the fault names
 * that step, in any letter case. CreateFunctionWait takes the delay alone. CrashAtStep writes the
 * journal line first and then ends the process by writing to an unmapped address.
 */
#include "rfcsim/hang.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "rfcsim/text.h"

namespace trevalunda::rfcsim {
namespace {

StepWait WaitAt(const Faults& faults, std::string_view step, std::uint32_t delayMilliseconds) {
    StepWait wait{.step = step, .delay = std::chrono::milliseconds(delayMilliseconds)};
    // The empty check keeps an unset Hang from matching a step whose name is empty.
    if (!faults.hang.empty() && EqualsIgnoringCase(faults.hang, step)) {
        wait.hang = std::chrono::seconds(faults.hangSeconds);
    }
    wait.crash = !faults.crash.empty() && EqualsIgnoringCase(faults.crash, step);
    return wait;
}

}  // namespace

StepWait LogonWait(const Faults& faults) {
    return WaitAt(faults, kHangAtLogon, faults.logonMilliseconds);
}

StepWait CallWait(const Faults& faults, std::string_view function) {
    return WaitAt(faults, function, faults.callMilliseconds);
}

StepWait CloseWait(const Faults& faults) {
    return WaitAt(faults, kHangAtClose, faults.closeMilliseconds);
}

StepWait CancelWait(const Faults& faults) {
    return WaitAt(faults, kCrashAtCancel, 0);
}

void CrashAtStep(const Journal& journal, std::string_view step) {
    // The line is written before the access, so the journal shows which step the process died at.
    journal.Write("Crash " + std::string(step));
    // An address that no program maps: the access faults. Read from memory, so that the
    // compiler cannot tell it.
    static volatile std::uintptr_t unmapped = 8;
    *reinterpret_cast<volatile int*>(unmapped) = 1;
    std::abort();  // not reached
}

// Neither Hang nor Crash is looked up here, so this step can only be delayed.
StepWait CreateFunctionWait(const Faults& faults) {
    return {.step = "RfcCreateFunction",
            .delay = std::chrono::milliseconds(faults.createFunctionMilliseconds)};
}

}  // namespace trevalunda::rfcsim
