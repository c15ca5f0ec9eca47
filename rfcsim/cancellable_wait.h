#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace trevalunda::rfcsim {

// The wait of one call at a hang or delay, which another thread can end early: RfcCancel ends
// the wait of an RfcInvoke under way on its connection. Each waiting call has a wait of its
// own, so that several can wait at once and each ends on its own.
class CancellableWait {
  public:
    // Returns when the time has passed or Cancel was called, whichever comes first; at once
    // when Cancel came before.
    void For(std::chrono::milliseconds time);
    void Cancel();

  private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool cancelled_ = false;
};

}  // namespace trevalunda::rfcsim
