#pragma once

#include <vector>

#include "rfc/lock_waiter.h"

namespace trevalunda::testing {

// Keeps every lock-waiter line that a client hands over, in order.
class CollectedLines final : public LockWaiterSink {
  public:
    void Take(const LockWaiter& line) override { lines.push_back(line); }

    std::vector<LockWaiter> lines;
};

}  // namespace trevalunda::testing
