#include "output/run_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/fake_file_system.h"

namespace trevalunda {
namespace {

using testing::FakeFileSystem;

const std::string kLog = "trevalunda.log";
const std::string kGrown(kRunLogLimit, 'x');

// A file system in memory on which another run acts around this run's first rename, as a run
// side by side in the same folder may.
class RacedFileSystem final : public platform::FileSystem {
  public:
    using OtherRun = std::function<void(FakeFileSystem&)>;
    RacedFileSystem(OtherRun before, OtherRun after)
        : before_(std::move(before)), after_(std::move(after)) {}

    FakeFileSystem files;

    platform::FileContent Read(const std::string& path) const override { return files.Read(path); }
    platform::FilePiece ReadPiece(const std::string& path, std::uint64_t offset,
                                  std::size_t length) const override {
        return files.ReadPiece(path, offset, length);
    }
    bool CanOpenForReading(const std::string& path) const override {
        return files.CanOpenForReading(path);
    }
    platform::WriteResult Replace(const std::string& path, std::string_view bytes) override {
        return files.Replace(path, bytes);
    }
    std::vector<std::string> FileNamesStartingWith(const std::string& folder,
                                                   std::string_view prefix) const override {
        return files.FileNamesStartingWith(folder, prefix);
    }
    bool Append(const std::string& path, std::string_view bytes) override {
        return files.Append(path, bytes);
    }
    bool Remove(const std::string& path) override { return files.Remove(path); }
    bool Rename(const std::string& from, const std::string& to, bool replace) override {
        if (before_) {
            std::exchange(before_, nullptr)(files);
        }
        const bool renamed = files.Rename(from, to, replace);
        if (after_) {
            std::exchange(after_, nullptr)(files);
        }
        return renamed;
    }
    platform::WriteStatus WritePrivate(const std::string& path, std::string_view bytes,
                                       bool mayReplace) override {
        return files.WritePrivate(path, bytes, mayReplace);
    }
    bool IsReadableByOthers(const std::string& path) const override {
        return files.IsReadableByOthers(path);
    }

  private:
    OtherRun before_;
    OtherRun after_;
};

// The files of the folder besides the log and its older one: none may stay behind.
std::vector<std::string> Leftovers(const FakeFileSystem& files) {
    std::vector<std::string> names = files.FileNamesStartingWith("", kLog);
    std::erase_if(names,
                  [](const std::string& name) { return name == kLog || name == kLog + ".1"; });
    return names;
}

TEST(RunLogTest, GrownLogIsBegunAnewBeforeTheRunWrites) {
    const struct {
        const char* name;
        std::string log;    // nothing: no log yet
        std::string older;  // the log.1 there before; nothing: none
        std::string logAfter;
        std::string olderAfter;
    } cases[] = {
        {"no log yet", "", "", "0 line \n", ""},
        {"a log below the size", "old\n", "", "old\n0 line \n", ""},
        {"a log one byte short", std::string(kRunLogLimit - 1, 'x'), "",
         std::string(kRunLogLimit - 1, 'x') + "0 line \n", ""},
        {"a log of the size", kGrown, "", "0 line \n", kGrown},
        {"a log of the size, with an older one", kGrown + "y", "older\n", "0 line \n",
         kGrown + "y"},
    };
    for (const auto& c : cases) {
        FakeFileSystem files;
        if (!c.log.empty()) {
            files.Add(kLog, c.log);
        }
        if (!c.older.empty()) {
            files.Add(kLog + ".1", c.older);
        }
        RunLog log = OpenRunLog(files, kLog);
        log.WriteTraceLine(0, "line", "");
        EXPECT_EQ(files.At(kLog), c.logAfter) << c.name;
        EXPECT_EQ(files.Has(kLog + ".1") ? files.At(kLog + ".1") : "",
                  c.olderAfter.empty() ? c.older : c.olderAfter)
            << c.name;
        EXPECT_TRUE(Leftovers(files).empty()) << c.name;
    }
}

// Two runs find the log grown at once, and the other one goes on around this run's taking the
// file: no line is lost and no file stays behind.
TEST(RunLogTest, RunsSideBySideLoseNoLine) {
    const auto rotates = [](FakeFileSystem& files) {
        files.Rename(kLog, kLog + ".1", true);
        files.Add(kLog, "1 other \n");
    };
    const auto writes = [](FakeFileSystem& files) { files.Append(kLog, "2 other \n"); };
    const struct {
        const char* name;
        RacedFileSystem::OtherRun before;
        RacedFileSystem::OtherRun after;
        std::string logAfter;
    } cases[] = {
        // This run takes the grown file and renames it; the other run meanwhile begins anew.
        {"the other run writes once this run has taken the file", nullptr, writes,
         "2 other \n0 line \n"},
        // This run takes the file that the other run has just begun, and gives it back.
        {"the other run begins anew first", rotates, nullptr, "1 other \n0 line \n"},
        // ... and adds its lines to the newer one that has the name meanwhile.
        {"the other run begins anew first and writes again", rotates, writes,
         "2 other \n1 other \n0 line \n"},
    };
    for (const auto& c : cases) {
        RacedFileSystem raced(c.before, c.after);
        raced.files.Add(kLog, kGrown);
        RunLog log = OpenRunLog(raced, kLog);
        log.WriteTraceLine(0, "line", "");
        EXPECT_EQ(raced.files.At(kLog), c.logAfter) << c.name;
        EXPECT_EQ(raced.files.At(kLog + ".1"), kGrown) << c.name;
        EXPECT_TRUE(Leftovers(raced.files).empty()) << c.name;
    }
}

}  // namespace
}  // namespace trevalunda
