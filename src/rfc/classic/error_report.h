#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace trevalunda {

namespace platform {
class OutputSink;
}
struct RfcFunctions;

// The RFC library's error report: the failed operation, the library's last error (key,
// status, message, internal status) and the closing lines. Asking for the last error, it
// closes the library's connections, as the report always did; the process ends with exit code
// 1 after the report.
std::string RfcErrorReport(const RfcFunctions& functions, std::string_view operation);

// A library error that the sensor detected in an operation: the failure, with the report.
Fatal RfcLibraryError(const RfcFunctions& functions, std::string operation);

// The library's last error record in words: "error record: key ..., status ..., message ...,
// internal status ...", naming only the fields that hold text.
std::string DescribeRfcLastError(const RfcFunctions& functions);

// Registers the output and the library for the error handler and returns the handler to give
// the library with RfcEnvironment. The handler prints the report and ends the process with
// exit code 1 at once: it is called from inside the library and cannot return into it.
using RfcErrorHandler = void (*)(char* operation);
RfcErrorHandler InstallRfcErrorHandler(platform::OutputSink& out, const RfcFunctions& functions);

}  // namespace trevalunda
