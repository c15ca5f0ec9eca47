#pragma once

#include <cstdlib>
#include <fstream>

namespace trevalunda::testing {

// Tells whoever started a test program that the program's own code runs: the file that the
// variable TREVALUNDA_STARTED_MARK names is created first thing in main. The Wine emulator of
// the cross build (cmake/wine-run.in) so tells a program that Wine could not start from one
// that started and failed. Without the variable nothing happens.
inline void MarkStarted() {
    if (const char* mark = std::getenv("TREVALUNDA_STARTED_MARK")) {
        std::ofstream created(mark);
    }
}

}  // namespace trevalunda::testing
