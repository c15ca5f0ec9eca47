// The unit tests' entry point: GoogleTest's, after telling whoever started the program that it
// runs.

#include <gtest/gtest.h>

#include "support/started_mark.h"

int main(int argc, char** argv) {
    trevalunda::testing::MarkStarted();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
