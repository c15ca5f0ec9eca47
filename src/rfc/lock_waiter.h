#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trevalunda {

// A session of the database as a lock-waiter line names it: its number (SID), the host it runs
// on and its process there.
struct LockSession {
    std::int32_t session = 0;
    std::string host;
    std::int32_t process = 0;
};

// One line of the table EXCLUSIVE_LOCK_WAITERS (structure EXCLLCKWTS) in the sensor's terms: a
// session that waits for an exclusive lock, on what, and the session that holds the lock.
// Texts come without their padding and read "?" when the system gives none; times are whole
// seconds, a negative time counted as 0.
struct LockWaiter {
    std::string object;               // OBJ_NAME
    LockSession holder;               // HOLDER_SID, H_HOSTNAME, HOLDER_PID
    LockSession waiter;               // WAITER_SID, W_HOSTNAME, WAITER_PID
    std::uint32_t heldSeconds = 0;    // HELD_SINCE: how long the holder has held the lock
    std::uint32_t waitedSeconds = 0;  // WAITSSINCE: how long the waiter has waited
    std::int16_t lockLevel = 0;       // LOCK_LEVEL
    std::string addInfo;              // ADD_INFO
};

// Takes the lines of the lock waiters one at a time, as the library hands them out; a line is
// valid only during the call.
class LockWaiterSink {
  public:
    virtual ~LockWaiterSink() = default;
    virtual void Take(const LockWaiter& line) = 0;
};

// A fixed-width text field of a line as the sensor shows it: without the blanks and zero bytes
// that pad it, "?" when nothing is left.
std::string LockWaiterText(std::string_view field);

// A time field of a line in whole seconds; a negative time counts as 0.
std::uint32_t LockWaiterSeconds(std::int32_t seconds);

}  // namespace trevalunda
