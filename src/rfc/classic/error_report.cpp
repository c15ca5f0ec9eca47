/*
 * Builds the texts for the library's errors and the handler the library calls on an error of its
 * own. RfcErrorReport and DescribeRfcLastError both read the library's last error into a zeroed
 * record: the report adds the operation, calls RfcClose(0) and appends the closing lines, while
 * the description names only fields that hold text. InstallRfcErrorHandler stores the sink and the
 * function table in a file-level context, because the handler receives only the operation text
 * from the library. Without that context the handler ends the process with no report.
 */
#include "rfc/classic/error_report.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/exit_code.h"
#include "output/console_lines.h"
#include "platform/output_sink.h"
#include "platform/process.h"
#include "rfc/classic/classic_functions.h"

namespace trevalunda {
namespace {

constexpr int kLabelWidth = 15;

// A text field of the error record, up to its terminator or the end of the field.
template <std::size_t Size>
std::string_view FieldText(const char (&field)[Size]) {
    // strnlen stops at Size, so a field filled to its end without a terminator yields all Size
    // characters, as the 256-character message in the report test shows.
    return {field, ::strnlen(field, Size)};
}

// What the error handler needs; the library calls it without any context of the sensor's.
struct ErrorHandlerContext {
    platform::OutputSink* out = nullptr;
    const RfcFunctions* functions = nullptr;
};

// Process-wide: a later InstallRfcErrorHandler replaces the sink and table for every handler
// already given out.
ErrorHandlerContext errorHandlerContext;

extern "C" void ReportRfcError(char* operation) noexcept {
    if (errorHandlerContext.out != nullptr && errorHandlerContext.functions != nullptr) {
        platform::OutputSink& out = *errorHandlerContext.out;
        // The hold ends with this block, after the flush and before the process ends.
        const platform::OutputHold answer = out.BeginAnswer();
        out.Write(
            RfcErrorReport(*errorHandlerContext.functions, operation != nullptr ? operation : ""));
        out.Flush();
    }
    // Reached with or without a context, so the handler never returns into the library.
    platform::EndProcess(ExitStatus(ExitCode::RfcError));
}

}  // namespace

std::string RfcErrorReport(const RfcFunctions& functions, std::string_view operation) {
    std::string report =
        "RFC error\n" + LabelValueLine("operation/code", 0, kLabelWidth, operation);
    RfcErrorRecord record;
    // Zeroing first means a field the library leaves untouched reads as empty.
    std::memset(&record, 0, sizeof record);
    functions.RfcLastError(&record);
    report += LabelValueLine("key", 0, kLabelWidth, FieldText(record.key));
    report += LabelValueLine("status", 0, kLabelWidth, FieldText(record.status));
    report += LabelValueLine("message", 0, kLabelWidth, FieldText(record.message));
    report += LabelValueLine("internal status", 0, kLabelWidth, FieldText(record.internalStatus));
    report += "\n";
    // The close comes after the record is read, in the order RfcLastError, then RfcClose 0, which
    // the report test expects.
    functions.RfcClose(0);
    return report + "* Programm aborted...\n* Error at EoXput-File...\n";
}

Fatal RfcLibraryError(const RfcFunctions& functions, std::string operation) {
    std::string report = RfcErrorReport(functions, operation);
    return Fatal::LibraryError(std::move(operation), std::move(report));
}

std::string DescribeRfcLastError(const RfcFunctions& functions) {
    RfcErrorRecord record;
    std::memset(&record, 0, sizeof record);
    functions.RfcLastError(&record);
    const std::pair<std::string_view, std::string_view> fields[] = {
        {"key", FieldText(record.key)},
        {"status", FieldText(record.status)},
        {"message", FieldText(record.message)},
        {"internal status", FieldText(record.internalStatus)},
    };
    std::string text;
    for (const auto& [name, value] : fields) {
        if (!value.empty()) {
            text.append(text.empty() ? "" : ", ").append(name).append(" ").append(value);
        }
    }
    // Example: with only key K and message M set, the text is "error record: key K, message M".
    return text.empty() ? "the library names no reason" : "error record: " + text;
}

RfcErrorHandler InstallRfcErrorHandler(platform::OutputSink& out, const RfcFunctions& functions) {
    errorHandlerContext = {&out, &functions};
    return ReportRfcError;
}

}  // namespace trevalunda
