/*
 * Turns the padded texts and signed times of lock-waiter lines into the values the sensor shows.
 */
#include "rfc/lock_waiter.h"

namespace trevalunda {

std::string LockWaiterText(std::string_view field) {
    // The length 2 keeps the zero byte in the set.
    const std::size_t end = field.find_last_not_of(std::string_view(" \0", 2));
    if (end == std::string_view::npos) {
        return "?";
    }
    return std::string(field.substr(0, end + 1));
}

std::uint32_t LockWaiterSeconds(std::int32_t seconds) {
    return seconds < 0 ? 0 : static_cast<std::uint32_t>(seconds);
}

}  // namespace trevalunda
