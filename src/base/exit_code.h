#pragma once

namespace trevalunda {

// How the run went, as the monitoring host reads it from the exit code. Every exit code of the
// sensor comes from here: the run's, the deadline's, the crash guard's and the classic library's
// error handler's.
enum class ExitCode : int {
    Success = 0,   // the system was measured, or a multi-system run reached its end
    RfcError = 1,  // the RFC library reported an error to its handler
    Fatal = 2,     // a failure reported by the error document
};

// The process's exit status for the code.
constexpr int ExitStatus(ExitCode code) {
    return static_cast<int>(code);
}

}  // namespace trevalunda
