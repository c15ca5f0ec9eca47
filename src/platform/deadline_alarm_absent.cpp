// The deadline alarm where the system has no timer that signals one thread of the process
// (Linux's SIGEV_THREAD_ID): it is never armed, and the run answers at its deadline through a
// thread of its own (DeadlineThread), as a multi-system run always does.

#include "platform/deadline.h"

namespace trevalunda::platform {

std::unique_ptr<DeadlineAlarm> ArmDeadlineAlarm(std::chrono::steady_clock::time_point /*deadline*/,
                                                const DeadlineAnswer& /*answer*/) {
    return nullptr;
}

}  // namespace trevalunda::platform
