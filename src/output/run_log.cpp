#include "output/run_log.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/file_system.h"

namespace trevalunda {

RunLog::RunLog(platform::FileSystem& files, std::string path)
    : files_(&files), path_(std::move(path)) {}

void RunLog::WriteTraceLine(std::int64_t number, std::string_view event, std::string_view detail) {
    if (kept_ != nullptr) {
        kept_->Add(number, event, detail);
    }
    if (files_ == nullptr) {
        return;
    }
    files_->Append(path_, TraceLineText(number, event, detail));
}

std::string TraceLineText(std::int64_t number, std::string_view event, std::string_view detail) {
    std::string line = std::to_string(number);
    line += ' ';
    line += event;
    line += ' ';
    line += detail;
    line += '\n';
    return line;
}

void KeptTraceLines::Add(std::int64_t number, std::string_view event, std::string_view detail) {
    const MutexLock lock(lock_);
    lines_.push_back({number, std::string(event), std::string(detail)});
}

void KeptTraceLines::WriteInto(RunLog& log, std::int64_t& connections) {
    std::vector<Line> lines;
    {
        const MutexLock lock(lock_);
        lines.swap(lines_);
    }
    std::int64_t own = 0;
    for (const Line& line : lines) {
        own = std::max(own, line.number);
        log.WriteTraceLine(line.number > 0 ? connections + line.number : 0, line.event,
                           line.detail);
    }
    connections += own;
}

namespace {

// A name for the log beside it that no other run takes.
std::string NameOfItsOwn(const std::string& path) {
    std::random_device random;
    const std::uint64_t number = (std::uint64_t{random()} << 32U) ^ random();
    return path + "." + std::to_string(number) + ".rotating";
}

bool HasGrown(const platform::FileSystem& files, const std::string& path) {
    const platform::FilePiece size = files.ReadPiece(path, 0, 0);
    return size.status == platform::ReadStatus::Ok && size.fileSize >= kRunLogLimit;
}

// The file is taken from its name in one step, so that of runs that find it grown at once only
// one takes it; one that took a file that another run has just begun gives it back, or, when a
// newer one has the name already, adds its lines to that one.
void BeginAnewWhenGrown(platform::FileSystem& files, const std::string& path) {
    if (!HasGrown(files, path)) {
        return;
    }
    const std::string taken = NameOfItsOwn(path);
    if (!files.Rename(path, taken, false)) {
        return;
    }
    if (HasGrown(files, taken) && files.Rename(taken, path + ".1", true)) {
        return;
    }
    if (files.Rename(taken, path, false)) {
        return;
    }
    const platform::FileContent lines = files.Read(taken);
    if (lines.status == platform::ReadStatus::Ok && files.Append(path, lines.bytes)) {
        files.Remove(taken);
    }
}

}  // namespace

RunLog OpenRunLog(platform::FileSystem& files, const std::string& path) {
    BeginAnewWhenGrown(files, path);
    return RunLog(files, path);
}

std::string RunLogFileName(std::string_view executablePath) {
    std::string_view name = platform::FileNameOf(executablePath);
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    if (name.empty()) {
        name = "trevalunda";
    }
    return std::string(name) + ".log";
}

}  // namespace trevalunda
