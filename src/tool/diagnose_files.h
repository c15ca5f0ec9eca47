#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/mutex.h"
#include "platform/file_system.h"

namespace trevalunda::tool {

// A file that the run changed, and how ("written", "removed", ...).
struct FileChange {
    std::string path;
    std::string how;
};

// What a file was like at one moment, enough to tell whether someone wrote it since: whether
// it was there, its size and its last bytes.
struct FileMark {
    platform::ReadStatus status = platform::ReadStatus::Missing;
    std::uint64_t size = 0;
    std::string tail;

    bool operator==(const FileMark&) const = default;
};

FileMark MarkOf(const platform::FileSystem& files, const std::string& path);

// The run's file system, with each change that the run makes noted.
class WatchedFileSystem final : public platform::FileSystem {
  public:
    explicit WatchedFileSystem(platform::FileSystem& files) : files_(files) {}

    // A copy: the run may change files while its deadline finishes the report.
    std::vector<FileChange> Changes() const EXCLUDES(lock_);

    platform::FileContent Read(const std::string& path) const override;
    platform::FilePiece ReadPiece(const std::string& path, std::uint64_t offset,
                                  std::size_t length) const override;
    bool CanOpenForReading(const std::string& path) const override;
    platform::WriteResult Replace(const std::string& path, std::string_view bytes) override;
    std::vector<std::string> FileNamesStartingWith(const std::string& folder,
                                                   std::string_view prefix) const override;
    bool Append(const std::string& path, std::string_view bytes) override;
    bool Remove(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to, bool replace) override;
    platform::WriteStatus WritePrivate(const std::string& path, std::string_view bytes,
                                       bool mayReplace) override;
    bool IsReadableByOthers(const std::string& path) const override;

  private:
    void Note(const std::string& path, std::string how) EXCLUDES(lock_);

    platform::FileSystem& files_;
    mutable Mutex lock_;
    std::vector<FileChange> changes_ GUARDED_BY(lock_);
};

}  // namespace trevalunda::tool
