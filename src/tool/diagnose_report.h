#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tool/diagnose_files.h"
#include "tool/diagnose_remedy.h"
#include "tool/diagnose_seen.h"
#include "tool/tool_services.h"

namespace trevalunda::tool {

// How the sensor's run ended, for the report: what it printed and its exit code, the files it
// changed, and the moment the report is written (for the steps still under way).
struct RunEnd {
    std::string output;
    int exitCode = 0;
    std::vector<FileChange> changes;
    bool traceThere = false;    // the library's trace file is in the working folder
    bool traceWritten = false;  // and the run wrote it
    std::chrono::steady_clock::time_point now;
    // The RFC library crashed inside a call, which ended the run (Error 1062).
    std::optional<Fatal> crash = std::nullopt;
};

// Writes the diagnosis: one line per step that the run took, "Label..........: text", the
// files, the sensor's exit code and exact document, for a listing one line per system, and at
// the end "Result.........: the scan succeeds" or "What to do.....:" with the remedy of the
// first failure. Success when the scan succeeds as the monitoring host reads it.
ToolExit WriteDiagnoseReport(std::ostream& out, const RemedyContext& context, const RunEnd& end);

}  // namespace trevalunda::tool
