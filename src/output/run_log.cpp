#include "output/run_log.h"

#include <algorithm>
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
    const std::lock_guard lock(lock_);
    lines_.push_back({number, std::string(event), std::string(detail)});
}

void KeptTraceLines::WriteInto(RunLog& log, std::int64_t& connections) {
    std::vector<Line> lines;
    {
        const std::lock_guard lock(lock_);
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
