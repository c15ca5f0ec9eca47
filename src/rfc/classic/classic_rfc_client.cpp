/*
 * Implements the RFC client on the classic RFC library's function table. LogOn installs the error
 * handler in a fresh environment and opens the connection. AskIdentity and CountLockWaiters then
 * make remote calls on that stored connection, and Close releases it. OutcomeOfCall turns each
 * call's code into an ending, plus an exception when the call was not answered. Failures of the
 * library itself become fatal results. The client owns the shared library for its whole lifetime.
 */
#include "rfc/classic/classic_rfc_client.h"

#include <cstring>
#include <utility>

#include "platform/process.h"
#include "rfc/classic/error_report.h"
#include "rfc/classic/lock_waiter_line.h"
#include "rfc/classic/structures.h"
#include "rfc/trace_scan.h"

namespace trevalunda {
namespace {

constexpr char kLockWaiterTable[] = "EXCLUSIVE_LOCK_WAITERS";

// A fixed-width text field of the system information record, ending early at a zero byte.
std::string FieldText(const SystemInfoFields& fields, RecordField field) {
    const char* start = fields.systemInformation.data() + field.offset;
    // strnlen stops at the field's width, so a field filled to its end without a zero byte yields
    // exactly width characters and never runs into the next field.
    return {start, ::strnlen(start, field.width)};
}

// Counts the table's lines, fetching each one as the library hands them out; with `lines`,
// each line goes there as it is fetched.
Result<std::uint32_t> CountLines(const RfcFunctions& functions, void* table,
                                 LockWaiterSink* lines) {
    std::uint32_t count = 0;
    for (std::uint32_t line = 1; functions.ItFill(table) >= line; ++line) {
        ++count;
        const void* fetched = functions.ItGetLine(table, line);
        if (fetched == nullptr) {
            return RfcLibraryError(functions, "ItGetLine EXCLUSIVE_LOCK_WAITERS");
        }
        if (lines != nullptr) {
            // Each line is decoded from its raw bytes as it is fetched and handed to the sink.
            lines->Take(ReadLockWaiterLine(static_cast<const char*>(fetched)));
        }
    }
    return count;
}

// How a remote call ended, with the name of the exception it raised, if any; the library's
// error when the call could not be made.
template <typename Outcome>
Result<Outcome> OutcomeOfCall(const Result<int>& code, const std::string& exception) {
    // A call that could not be made passes its fatal error on unchanged.
    if (!code.ok()) {
        return code.fatal();
    }
    Outcome outcome;
    outcome.ending = ClassicCallEnding(code.value());
    // Only a call that was not answered carries an exception, built from its ending and the name
    // it raised.
    if (outcome.ending != CallEnding::Answered) {
        outcome.exception = ExceptionFor(outcome.ending, exception);
    }
    return outcome;
}

}  // namespace

// Members are initialized in declaration order, so functions_ and services_ must be declared
// before connector_ and calls_, which are built from them.
ClassicRfcClient::ClassicRfcClient(std::unique_ptr<platform::SharedLibrary> library,
                                   const RfcFunctions& functions, const RfcClientServices& services)
    : library_(std::move(library)),
      functions_(functions),
      services_(services),
      connector_(functions_, services_.files, services_.out, services_.log),
      calls_(functions_, services_.log) {}

ClassicRfcClient::~ClassicRfcClient() = default;

Result<LogonOutcome> ClassicRfcClient::LogOn(const LogonData& system) {
    // The error handler is registered anew before each logon.
    environment_ = {InstallRfcErrorHandler(services_.out, functions_), nullptr};
    functions_.RfcEnvironment(&environment_);
    // OpenConnection fills connection_, which every later call uses until Close.
    return connector_.OpenConnection(system, connection_);
}

Result<IdentityOutcome> ClassicRfcClient::AskIdentity() {
    SystemInfoFields fields;
    std::string exception;
    const Result<int> code = calls_.CallSystemInfo(connection_, fields, exception);
    Result<IdentityOutcome> outcome = OutcomeOfCall<IdentityOutcome>(code, exception);
    // The fields are read only from an answered call; otherwise the outcome keeps its empty texts
    // and its exception.
    if (outcome.ok() && outcome.value().ending == CallEnding::Answered) {
        outcome.value().databaseSystem = FieldText(fields, kRfcDatabaseSystem);
        outcome.value().hostName = FieldText(fields, kRfcHost);
    }
    return outcome;
}

Result<LockWaitersOutcome> ClassicRfcClient::CountLockWaiters(LockWaiterSink* lines) {
    // ItCreate is given a writable copy of the name, with the terminating zero.
    char tableName[sizeof kLockWaiterTable];
    std::copy(std::begin(kLockWaiterTable), std::end(kLockWaiterTable), tableName);
    void* table =
        functions_.ItCreate(tableName, static_cast<std::uint32_t>(kLockWaiterLineLength), 0, 0);
    if (table == nullptr) {
        return RfcLibraryError(functions_, "ItCreate EXCLUSIVE_LOCK_WAITERS");
    }
    std::string exception;
    const Result<int> code = calls_.CallLockWaiters(connection_, table, exception);
    Result<LockWaitersOutcome> outcome = OutcomeOfCall<LockWaitersOutcome>(code, exception);
    if (!outcome.ok()) {
        return outcome;
    }
    // A call that raised an exception keeps the outcome's default count.
    if (outcome.value().ending == CallEnding::Answered) {
        Result<std::uint32_t> count = CountLines(functions_, table, lines);
        if (!count.ok()) {
            return count.fatal();
        }
        outcome.value().count = count.value();
    }
    // A nonzero answer from ItDelete turns even an answered count into a library error.
    if (functions_.ItDelete(table) != 0) {
        return RfcLibraryError(functions_, "ItDelete EXCLUSIVE_LOCK_WAITERS");
    }
    return outcome;
}

void ClassicRfcClient::Close() {
    // A zero connection means none is open, so a second Close does nothing.
    if (connection_ != 0) {
        functions_.RfcClose(connection_);
        connection_ = 0;
    }
}

std::string ClassicRfcClient::FailureFinding() {
    return ScanRfcTrace(services_.files);
}

std::string ClassicRfcClient::DescribeLastFailure() {
    return DescribeRfcLastError(functions_) + "; " + DescribeRfcTrace(services_.files);
}

}  // namespace trevalunda
