#include "rfcsim/hang.h"

#include "rfcsim/text.h"

namespace trevalunda::rfcsim {
namespace {

StepWait WaitAt(const Faults& faults, std::string_view step, std::uint32_t delayMilliseconds) {
    StepWait wait{.step = step, .delay = std::chrono::milliseconds(delayMilliseconds)};
    if (!faults.hang.empty() && EqualsIgnoringCase(faults.hang, step)) {
        wait.hang = std::chrono::seconds(faults.hangSeconds);
    }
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

StepWait CreateFunctionWait(const Faults& faults) {
    return {.step = "RfcCreateFunction",
            .delay = std::chrono::milliseconds(faults.createFunctionMilliseconds)};
}

}  // namespace trevalunda::rfcsim
