#pragma once

#include "rfc/lock_waiter.h"

namespace trevalunda {

// A line of the internal table EXCLUSIVE_LOCK_WAITERS as ItGetLine hands it out: the 276 bytes
// of EXCLLCKWTS (kLockWaiterLineLength), read field by field.
LockWaiter ReadLockWaiterLine(const char* line);

}  // namespace trevalunda
