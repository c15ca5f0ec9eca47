/*
 * Builds the journal lines of the simulated RFC calls as strings, each from the call's name, its
 * arguments and its outcome. Four helpers in the anonymous namespace make the shared pieces: a
 * number in decimal, the " -> <code>" tail, the handle-or-failure tail and the " open=<n>" tail.
 * Each public function joins these pieces in a fixed order. Nothing is written here; the callers
 * hand the strings to the journal.
 */
#include "rfcsim/netweaver_journal.h"

#include "rfcsim/journal.h"

namespace trevalunda::rfcsim {
namespace {

// Handles and counts print as plain decimal numbers with no padding, so a handle of 3 shows as
// "3".
std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

std::string CodeResult(NwRfcReturnCode code) {
    return " -> " + std::to_string(code);
}

// A zero handle is how a failed hand-out shows. Handle 7 with any code gives " -> 7", while handle
// 0 with code 13 gives " -> 0 code=13".
std::string HandleResult(std::uintptr_t handle, NwRfcReturnCode code) {
    return handle != 0 ? " -> " + Number(handle) : " -> 0 code=" + std::to_string(code);
}

std::string OpenCount(std::size_t openConnections) {
    return " open=" + Number(openConnections);
}

}  // namespace

std::string SetIniPathLine(std::string_view folder) {
    return "RfcSetIniPath " + InQuotes(folder) + CodeResult(kNwRfcOk);
}

std::string OpenConnectionLine(const LogonParameters& logon, std::uintptr_t connection,
                               NwRfcReturnCode code, std::size_t openConnections) {
    std::string line = "RfcOpenConnection";
    // Every logon parameter the caller passed appears in the order of logon.passed. Only the one
    // named exactly "passwd" has its value masked before it is quoted.
    for (const auto& [name, value] : logon.passed) {
        line += " " + name + "=" + InQuotes(name == "passwd" ? Masked(value) : value);
    }
    return line + HandleResult(connection, code) + OpenCount(openConnections);
}

std::string CloseConnectionLine(std::uintptr_t connection, NwRfcReturnCode code,
                                std::size_t openConnections) {
    return "RfcCloseConnection " + Number(connection) + CodeResult(code) +
           OpenCount(openConnections);
}

std::string GetFunctionDescLine(std::uintptr_t connection, std::string_view function,
                                std::uintptr_t description, NwRfcReturnCode code) {
    return "RfcGetFunctionDesc " + Number(connection) + " " + InQuotes(function) +
           HandleResult(description, code);
}

std::string CreateFunctionLine(std::uintptr_t description, std::uintptr_t function) {
    // The code is fixed to success, so only a zero function handle changes the tail, to " -> 0
    // code=" followed by the success code.
    return "RfcCreateFunction " + Number(description) + HandleResult(function, kNwRfcOk);
}

std::string DestroyFunctionLine(std::uintptr_t function) {
    return "RfcDestroyFunction " + Number(function) + CodeResult(kNwRfcOk);
}

std::string InvokeLine(std::uintptr_t connection, std::uintptr_t function, NwRfcReturnCode code) {
    return "RfcInvoke " + Number(connection) + " " + Number(function) + CodeResult(code);
}

std::string GetPartLine(std::string_view operation, std::uintptr_t container, std::string_view name,
                        std::string_view noun, std::uintptr_t part) {
    // The noun labels the part handle after the success tail, so the part comes last on the line.
    return std::string(operation) + " " + Number(container) + " " + InQuotes(name) +
           CodeResult(kNwRfcOk) + " " + std::string(noun) + "=" + Number(part);
}

std::string GetCharsLine(std::uintptr_t structure, std::string_view field, unsigned length) {
    return "RfcGetChars " + Number(structure) + " " + InQuotes(field) + " " + Number(length) +
           CodeResult(kNwRfcOk);
}

std::string GetRowCountLine(std::uintptr_t table, unsigned count) {
    return "RfcGetRowCount " + Number(table) + CodeResult(kNwRfcOk) + " count=" + Number(count);
}

std::string MoveToLine(std::uintptr_t table, unsigned index, NwRfcReturnCode code) {
    return "RfcMoveTo " + Number(table) + " " + Number(index) + CodeResult(code);
}

std::string GetCurrentRowLine(std::uintptr_t table, NwRfcReturnCode code) {
    // Passing a zero handle forces the failure form, so this line always reads "RfcGetCurrentRow
    // <table> -> 0 code=<code>".
    return "RfcGetCurrentRow " + Number(table) + HandleResult(0, code);
}

std::string GetRowFieldLine(std::string_view operation, std::uintptr_t row, std::string_view field,
                            NwRfcReturnCode code) {
    return std::string(operation) + " " + Number(row) + " " + InQuotes(field) + CodeResult(code);
}

std::string RowReadsLine(std::uintptr_t function, std::uint64_t moveTo, std::uint64_t currentRow,
                         std::uint64_t chars, std::uint64_t ints, std::uint64_t int2s) {
    // The five counts print in a fixed order whatever their values. Four rows read whole by
    // function 3 give "Rows 3 read: RfcMoveTo=4 RfcGetCurrentRow=4 RfcGetChars=12 RfcGetInt=12
    // RfcGetInt2=4".
    return "Rows " + Number(function) + " read: RfcMoveTo=" + Number(moveTo) +
           " RfcGetCurrentRow=" + Number(currentRow) + " RfcGetChars=" + Number(chars) +
           " RfcGetInt=" + Number(ints) + " RfcGetInt2=" + Number(int2s);
}

std::string CancelLine(std::uintptr_t connection, std::size_t openConnections, bool idle) {
    // The success tail comes before the open count, and " idle", when set, is the last word.
    return "RfcCancel " + Number(connection) + CodeResult(kNwRfcOk) + OpenCount(openConnections) +
           (idle ? " idle" : "");
}

}  // namespace trevalunda::rfcsim
