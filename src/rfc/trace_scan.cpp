#include "rfc/trace_scan.h"

#include "base/text.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"

namespace trevalunda {
namespace {

constexpr std::size_t kChunkRead = 99;
constexpr std::string_view kBlockStart = "**** ERROR ";
constexpr std::string_view kErrorLine = "ERROR ";
constexpr std::size_t kErrorMessageColumn = 12;  // the message begins at the 13th character
constexpr std::string_view kArrow = "======> ";
constexpr std::size_t kArrowColumn = 7;  // the arrow fills characters 8 to 15

// Applies one chunk of the trace file to the message: a block start empties it, an error line
// or an arrow line replaces it.
void ApplyChunk(const std::string& chunk, std::string& message) {
    if (chunk.starts_with(kBlockStart)) {
        message.clear();
    }
    if (chunk.starts_with(kErrorLine)) {
        message = chunk.size() > kErrorMessageColumn ? chunk.substr(kErrorMessageColumn) : "";
    }
    const std::size_t arrowEnd = kArrowColumn + kArrow.size();
    if (chunk.size() >= arrowEnd && chunk.compare(kArrowColumn, kArrow.size(), kArrow) == 0) {
        message = chunk.substr(arrowEnd);
    }
    platform::StripLineEnd(message);
}

// The last error message of the trace file's text; empty when it holds none. A text that
// begins within a line leaves that line out: its chunks cannot be told.
std::string LastTraceMessage(const std::string& traceText, bool beginsWithinALine = false) {
    std::string message;
    platform::TextReader reader(traceText);
    bool skipping = beginsWithinALine;
    while (auto chunk = reader.Read(kChunkRead)) {
        if (skipping) {
            skipping = !chunk->ends_with('\n');
            continue;
        }
        ApplyChunk(*chunk, message);
    }
    return message;
}

// How much of the end of the trace file is read. The classic library appends to the file for
// as long as nobody removes it, each failure at its end: its end says what the last failure
// was, and a file of any size costs as much as one of this size.
constexpr std::size_t kTraceEnd = 1 << 20;

// The trace file's end, with the byte-order mark of its beginning so that it decodes as the
// whole file does; whether it begins within a line.
struct TraceEnd {
    std::string bytes;
    bool beginsWithinALine = false;
};

std::optional<TraceEnd> ReadTraceEnd(const platform::FileSystem& files) {
    const std::string name(kRfcTraceFile);
    platform::FilePiece start = files.ReadPiece(name, 0, kTraceEnd);
    if (start.status != platform::ReadStatus::Ok) {
        return std::nullopt;
    }
    if (start.fileSize <= kTraceEnd) {
        return TraceEnd{std::move(start.bytes), false};
    }
    const std::size_t mark = ByteOrderMarkLength(start.bytes);
    std::uint64_t offset = start.fileSize - kTraceEnd;
    if (mark == 2 && offset % 2 != 0) {
        ++offset;  // UTF-16 is read in whole code units
    }
    platform::FilePiece end = files.ReadPiece(name, offset, kTraceEnd);
    if (end.status != platform::ReadStatus::Ok) {
        return std::nullopt;
    }
    return TraceEnd{start.bytes.substr(0, mark) + end.bytes, true};
}

std::optional<std::string> LastMessageOfTraceFile(const platform::FileSystem& files) {
    const std::optional<TraceEnd> end = ReadTraceEnd(files);
    if (!end) {
        return std::nullopt;
    }
    return LastTraceMessage(end->bytes, end->beginsWithinALine);
}

// The finding for the last error message of a trace file; nothing: no trace file.
std::string FindingOf(const std::optional<std::string>& message) {
    if (!message) {
        return " - Look for Trace-File";
    }
    return message->empty() ? " - Please Check Trace-File !" : " - " + *message;
}

}  // namespace

std::string TraceFinding(const std::optional<std::string>& traceFile) {
    return FindingOf(traceFile ? std::optional(LastTraceMessage(*traceFile)) : std::nullopt);
}

std::string DescribeRfcTrace(const platform::FileSystem& files) {
    const std::string name(kRfcTraceFile);
    const std::optional<std::string> message = LastMessageOfTraceFile(files);
    if (!message) {
        return name + ": not in the working folder";
    }
    return name + ": " + (message->empty() ? "no error message in it" : *message);
}

std::string ScanRfcTrace(const platform::FileSystem& files) {
    return FindingOf(LastMessageOfTraceFile(files));
}

}  // namespace trevalunda
