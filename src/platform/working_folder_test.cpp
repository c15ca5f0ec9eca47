/*
 * An empty text, the working folder's full path, and that path with a trailing separator must all
 * match the working folder, while its parent and a path that does not exist must not.
 */
#include "platform/working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace trevalunda::platform {
namespace {

TEST(WorkingFolderTest, TellsTheWorkingFolderFromOthers) {
    const std::filesystem::path working = std::filesystem::current_path();
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    EXPECT_TRUE(IsWorkingFolder(""));
    EXPECT_TRUE(IsWorkingFolder(working.string()));
    EXPECT_TRUE(IsWorkingFolder(working.string() + separator));
    EXPECT_FALSE(IsWorkingFolder(working.parent_path().string()));
    EXPECT_FALSE(IsWorkingFolder((working / "no such folder").string()));
}

}  // namespace
}  // namespace trevalunda::platform
