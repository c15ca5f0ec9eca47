#pragma once

#include <string>
#include <string_view>

#include "rfc/rfc_client.h"

namespace trevalunda {

// The sensor's message for a remote call that did not end answered, the same for both kinds
// of library: "Error 1012: Exception.: <exception>", "Error 1013: Sys-Exception raised !",
// "Error 1014: RFC-Failure raised !" or "Error 1015: Other Failure raised !".
std::string CallFailureText(CallEnding ending, std::string_view exception);

// The number of that message: 1012 to 1015.
int CallFailureNumber(CallEnding ending);

}  // namespace trevalunda
