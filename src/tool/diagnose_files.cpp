/*
 * Records which files a run changes by wrapping another file system. Reads and queries pass
 * straight through to the wrapped one. Replace, Append, Remove, Rename and WritePrivate forward
 * the call and then note the path with a word for what happened. The notes sit in a vector under a
 * mutex, so Changes can copy them while the run still writes. MarkOf takes a file's status, size
 * and last bytes, so two marks compared with == show whether the file was written between them.
 */
#include "tool/diagnose_files.h"

#include <algorithm>
#include <utility>

namespace trevalunda::tool {
namespace {

// Enough of a file's end to tell a new line of a trace file from the old ones.
constexpr std::size_t kTailLength = 4096;

}  // namespace

FileMark MarkOf(const platform::FileSystem& files, const std::string& path) {
    // A length of zero asks only for the status and size, which decide whether and where the tail
    // is read.
    const platform::FilePiece whole = files.ReadPiece(path, 0, 0);
    FileMark mark{whole.status, whole.fileSize, {}};
    if (whole.status == platform::ReadStatus::Ok) {
        // The tail starts kTailLength bytes before the end, or at 0 for a shorter file: a
        // 10000-byte file is read from 5904 and a 100-byte file from 0. A missing or unreadable
        // file keeps an empty tail.
        const std::uint64_t start = whole.fileSize > kTailLength ? whole.fileSize - kTailLength : 0;
        mark.tail = files.ReadPiece(path, start, kTailLength).bytes;
    }
    return mark;
}

platform::FileContent WatchedFileSystem::Read(const std::string& path) const {
    return files_.Read(path);
}

platform::FilePiece WatchedFileSystem::ReadPiece(const std::string& path, std::uint64_t offset,
                                                 std::size_t length) const {
    return files_.ReadPiece(path, offset, length);
}

bool WatchedFileSystem::CanOpenForReading(const std::string& path) const {
    return files_.CanOpenForReading(path);
}

platform::WriteResult WatchedFileSystem::Replace(const std::string& path, std::string_view bytes) {
    platform::WriteResult written = files_.Replace(path, bytes);
    // A failed replace is noted too, with its failure text, so the report also lists files the run
    // tried to write.
    Note(path, written.done ? "written" : "could not be written (" + written.failure + ")");
    return written;
}

std::vector<std::string> WatchedFileSystem::FileNamesStartingWith(const std::string& folder,
                                                                  std::string_view prefix) const {
    return files_.FileNamesStartingWith(folder, prefix);
}

bool WatchedFileSystem::Append(const std::string& path, std::string_view bytes) {
    const bool done = files_.Append(path, bytes);
    Note(path, done ? "written" : "could not be written");
    return done;
}

bool WatchedFileSystem::Remove(const std::string& path) {
    const bool done = files_.Remove(path);
    // Only a removal that took place is noted.
    if (done) {
        Note(path, "removed");
    }
    return done;
}

bool WatchedFileSystem::Rename(const std::string& from, const std::string& to, bool replace) {
    const bool done = files_.Rename(from, to, replace);
    if (done) {
        // Both paths are noted, the old one as renamed and the new one as written, each only if it
        // was not noted before.
        Note(from, "renamed to " + to);
        Note(to, "written");
    }
    return done;
}

platform::WriteStatus WatchedFileSystem::WritePrivate(const std::string& path,
                                                      std::string_view bytes, bool mayReplace) {
    const platform::WriteStatus status = files_.WritePrivate(path, bytes, mayReplace);
    if (status == platform::WriteStatus::Written) {
        Note(path, "written");
    }
    return status;
}

bool WatchedFileSystem::IsReadableByOthers(const std::string& path) const {
    return files_.IsReadableByOthers(path);
}

std::vector<FileChange> WatchedFileSystem::Changes() const {
    const MutexLock guard(lock_);
    return changes_;
}

// A file is noted once, with its first change: a log appended line by line is one change.
void WatchedFileSystem::Note(const std::string& path, std::string how) {
    const MutexLock guard(lock_);
    // This is a linear search over every change so far, and the first note for a path wins: a file
    // that is written and later removed stays "written".
    const bool noted = std::any_of(changes_.begin(), changes_.end(),
                                   [&](const FileChange& change) { return change.path == path; });
    if (!noted) {
        changes_.push_back({path, std::move(how)});
    }
}

}  // namespace trevalunda::tool
