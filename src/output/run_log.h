#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/mutex.h"

namespace trevalunda {

namespace platform {
class FileSystem;
}

class KeptTraceLines;

// The call trace of a run: "<number> <event> <detail>" lines appended to a log file, each on
// disk as soon as it is written. Closed unless the parameter text asks for it with ",SYSLOG".
// A system served on a thread of its own writes its lines into kept lines instead, which the
// run writes into its log in listing order.
class RunLog {
  public:
    RunLog() = default;
    RunLog(platform::FileSystem& files, std::string path);
    explicit RunLog(KeptTraceLines& kept) : kept_(&kept) {}

    bool IsOpen() const { return files_ != nullptr || kept_ != nullptr; }
    void WriteTraceLine(std::int64_t number, std::string_view event, std::string_view detail);
    // The file that the lines go to; empty when they go to no file.
    std::string FilePath() const { return files_ != nullptr ? path_ : std::string(); }

  private:
    platform::FileSystem* files_ = nullptr;
    std::string path_;
    KeptTraceLines* kept_ = nullptr;
};

// The trace lines of one system, kept while its thread writes them and the run or its deadline
// takes them. The connection numbers in them count the system's own connections from 1; the
// run's log numbers the connections of the whole run.
class KeptTraceLines {
  public:
    void Add(std::int64_t number, std::string_view event, std::string_view detail) EXCLUDES(lock_);

    // Writes the lines kept so far into the log and forgets them. A connection number follows
    // the `connections` that the log numbered before, which grows by the system's connections.
    void WriteInto(RunLog& log, std::int64_t& connections) EXCLUDES(lock_);

  private:
    struct Line {
        std::int64_t number;
        std::string event;
        std::string detail;
    };
    Mutex lock_;
    std::vector<Line> lines_ GUARDED_BY(lock_);
};

// A line of the run log as it lies in its file: "<number> <event> <detail>\n".
std::string TraceLineText(std::int64_t number, std::string_view event, std::string_view detail);

// The run log's file name: the executable's base name with ".log", in the working folder.
std::string RunLogFileName(std::string_view executablePath);

// The size past which the run log is begun anew.
inline constexpr std::uint64_t kRunLogLimit = 10 * 1024 * 1024;

// The run log of a run in the file at the path. A file that has grown to kRunLogLimit is first
// renamed "<path>.1", in place of an older one, so that the run begins a new file: between runs,
// never while one writes. Runs side by side in the folder may find it grown at once; no line of
// any of them is lost.
RunLog OpenRunLog(platform::FileSystem& files, const std::string& path);

}  // namespace trevalunda
