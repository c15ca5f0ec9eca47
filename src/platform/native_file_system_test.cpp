/*
 * Checks the native file system from MakeNativeFileSystem against real files in a temporary
 * folder. Reading must tell files from folders and missing names and return every byte. Replacing
 * and appending must write only where asked and leave nothing beside. Listing must filter by
 * prefix, and renaming must overwrite only on request. Each test gets a fresh folder and a fresh
 * file system from the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/file_system.h"
#include "support/temporary_folder.h"

namespace trevalunda::platform {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

class NativeFileSystemTest : public ::testing::Test {
  protected:
    // Gives the full path of a name inside this test's folder, the form the file system under test
    // expects.
    std::string PathOf(const char* name) const { return (folder_.Path() / name).string(); }

    TemporaryFolder folder_;
    std::unique_ptr<FileSystem> files_ = MakeNativeFileSystem();
};

TEST_F(NativeFileSystemTest, ReadTellsFilesFromFoldersAndMissingNames) {
    // Five bytes with an embedded NUL and a CR LF. Read must return them unchanged: it must not
    // stop at the NUL or translate line ends.
    folder_.Write("file", std::string("a\0b\r\n", 5));
    fs::create_directory(folder_.Path() / "folder");
    struct Case {
        const char* name;
        ReadStatus status;
        std::string bytes;
    } cases[] = {
        {"file", ReadStatus::Ok, std::string("a\0b\r\n", 5)},
        {"missing", ReadStatus::Missing, ""},
        {"folder", ReadStatus::NotAFile, ""},
    };
    // A missing name and a folder both give empty bytes, so only the status tells them apart.
    for (const Case& c : cases) {
        const FileContent content = files_->Read(PathOf(c.name));
        EXPECT_EQ(content.status, c.status) << c.name;
        EXPECT_EQ(content.bytes, c.bytes) << c.name;
    }
}

TEST_F(NativeFileSystemTest, ReadGivesFilesOfAnySizeWhole) {
    // Covers empty, one byte, sizes just below, at and just above 65536, and a larger file, all of
    // which must come back whole.
    for (const std::size_t size :
         std::initializer_list<std::size_t>{0, 1, 65535, 65536, 65537, 300000}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // Letters cycling a to z make a dropped, repeated or misplaced stretch show up as a
            // mismatch.
            bytes[i] = static_cast<char>('a' + i % 26);
        }
        folder_.Write("file", bytes);
        const FileContent content = files_->Read(PathOf("file"));
        EXPECT_EQ(content.status, ReadStatus::Ok) << size;
        EXPECT_EQ(content.bytes, bytes) << size;
    }
}

TEST_F(NativeFileSystemTest, ReplacePutsANewFileInPlaceAndLeavesNothingBeside) {
    // The old content is longer than the new one, so a file written in place without truncation
    // would keep a tail.
    folder_.Write("old", "old content that is longer");
    EXPECT_TRUE(files_->Replace(PathOf("old"), "replaced").done);
    EXPECT_EQ(folder_.Read("old"), "replaced");
    EXPECT_TRUE(files_->Replace(PathOf("fresh"), "new content").done);
    EXPECT_EQ(folder_.Read("fresh"), "new content");

    fs::create_directory(folder_.Path() / "folder");
    // A folder at the target must be refused, and the reason must be named in the failure text.
    const WriteResult written = files_->Replace(PathOf("folder"), "new content");
    EXPECT_FALSE(written.done) << "folder as target";
    EXPECT_EQ(written.failure, "a folder has its name");
    EXPECT_TRUE(fs::is_directory(folder_.Path() / "folder")) << "folder as target";
    // Exactly three entries means no side file survived any of the three replaces, whether it
    // succeeded or failed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 3)
        << "only old, fresh and the folder";
}

TEST_F(NativeFileSystemTest, FileNamesWithAPrefixInNameOrder) {
    for (const char* name : {"SapRfc.QAS", "SapRfc.PRD", "SapRfcX", "other"}) {
        folder_.Write(name, "x");
    }
    fs::create_directory(folder_.Path() / "SapRfc.DIR");
    // Joining an empty name gives the folder with a trailing separator. The Windows listing needs
    // this because it appends the prefix directly.
    const std::string folder = (folder_.Path() / "").string();
    EXPECT_EQ(files_->FileNamesStartingWith(folder, "SapRfc."),
              (std::vector<std::string>{"SapRfc.PRD", "SapRfc.QAS"}));
    EXPECT_TRUE(files_->FileNamesStartingWith(folder, "none").empty());
}

TEST_F(NativeFileSystemTest, AppendCreatesAndAddsAtTheEnd) {
    // The first append must create the missing file, and the second must add at its end.
    EXPECT_TRUE(files_->Append(PathOf("log"), "1 first\n"));
    EXPECT_TRUE(files_->Append(PathOf("log"), "2 second\n"));
    EXPECT_EQ(folder_.Read("log"), "1 first\n2 second\n");
    fs::create_directory(folder_.Path() / "folder");
    EXPECT_FALSE(files_->Append(PathOf("folder"), "x")) << "folder";
}

TEST_F(NativeFileSystemTest, RenameReplacesOnlyWhenAsked) {
    fs::create_directory(folder_.Path() / "folder");
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool replace;
        bool renamed;
        const char* content;  // of the new name afterwards; null: nothing has it
    } cases[] = {
        {"to a free name", "log", "free", false, true, "log"},
        {"over a file, replacing", "log", "taken", true, true, "log"},
        {"over a file, not replacing", "log", "taken", false, false, "other"},
        {"a missing file", "missing", "free", true, false, nullptr},
        {"a folder", "folder", "free", true, false, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from the same state: log and taken are rewritten and free is removed.
        folder_.Write("log", "log");
        folder_.Write("taken", "other");
        fs::remove(folder_.Path() / "free");
        EXPECT_EQ(files_->Rename(PathOf(c.from), PathOf(c.to), c.replace), c.renamed) << c.name;
        // log is gone exactly when the rename succeeded. For the missing and folder cases it is
        // still there because nothing moved.
        EXPECT_EQ(fs::exists(folder_.Path() / "log"), !c.renamed) << c.name;
        if (c.content != nullptr) {
            EXPECT_EQ(folder_.Read(c.to), c.content) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(folder_.Path() / c.to)) << c.name;
        }
        // Renaming a folder is refused, and the folder must stay where it was in every case.
        EXPECT_TRUE(fs::is_directory(folder_.Path() / "folder")) << c.name;
    }
}

}  // namespace
}  // namespace trevalunda::platform
