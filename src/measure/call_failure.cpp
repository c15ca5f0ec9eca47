/*
 * Turns the way a call ended into the sensor's error text and number, and the two functions agree.
 * An exception gives 1012 with its text appended, a system exception 1013, a communication failure
 * 1014 and any other ending 1015.
 */
#include "measure/call_failure.h"

namespace trevalunda {

std::string CallFailureText(CallEnding ending, std::string_view exception) {
    switch (ending) {
        case CallEnding::Exception:
            return "Error 1012: Exception.: " + std::string(exception);
        case CallEnding::SystemException:
            return "Error 1013: Sys-Exception raised !";
        case CallEnding::CommunicationFailure:
            return "Error 1014: RFC-Failure raised !";
        // An answered call also falls through to the 1015 text.
        case CallEnding::Answered:
        case CallEnding::OtherFailure:
            break;
    }
    return "Error 1015: Other Failure raised !";
}

int CallFailureNumber(CallEnding ending) {
    switch (ending) {
        case CallEnding::Exception:
            return 1012;
        case CallEnding::SystemException:
            return 1013;
        case CallEnding::CommunicationFailure:
            return 1014;
        case CallEnding::Answered:
        case CallEnding::OtherFailure:
            break;
    }
    return 1015;
}

}  // namespace trevalunda
