// A library whose loading takes a minute, as one on a share that does not answer or one that
// waits while it loads for an answer that nobody gives: its initialization waits.

#include <chrono>
#include <thread>

namespace {

struct SlowStart {
    SlowStart() { std::this_thread::sleep_for(std::chrono::minutes(1)); }
};

const SlowStart slowStart;

}  // namespace
