/*
 * Implements structure installation and the two-step remote call of the simulated library. RfcCall
 * checks the handle, function and tables, then takes its code from the handler error or the faults
 * of the connection's system, and on success keeps a PendingCall under the handle. RfcReceive
 * consumes that pending call, waits out the step, and takes its own code. On success it fills the
 * importing structure or the lock-waiter table, and for codes 2 and 3 it hands out the exception
 * text. In each call the trace is written before the journal line, and the error handler is called
 * only after it.
 */
#include "rfcsim/interface_checks.h"
#include "rfcsim/simulator.h"
#include "rfcsim/text.h"

namespace trevalunda::rfcsim {
namespace {

// Return codes: 1 is a plain failure, also used for handler errors and failed installs; 2 and 3
// are the codes for which RfcReceive hands out the exception text.
constexpr int kFailureCode = 1;
constexpr int kExceptionCode = 2;
constexpr int kSystemExceptionCode = 3;

// The trace reason for a code taken from the faults, for example "RFC_SYSTEM_INFO failed with code
// 7".
std::string CodeFailureReason(RemoteFunction function, int code) {
    return std::string(FunctionName(function)) + " failed with code " + std::to_string(code);
}

}  // namespace

int Simulator::RfcInstallStructure(char* name, RfcElementRow* rows, std::uint32_t count,
                                   std::uint32_t* typeHandle) {
    // The description is checked before any fault applies, so a malformed description is reported
    // even when the install would fail anyway.
    CheckStructureDescription(name, rows, count, typeHandle);
    // Faults come from the most recent logon; before any logon there is no system, so the install
    // succeeds.
    const SapSystem* system = CurrentSystem();
    // An empty FailInstallStructure key fails nothing; otherwise the name is matched ignoring
    // case.
    const bool fails = system != nullptr && !system->faults.failInstallStructure.empty() &&
                       EqualsIgnoringCase(system->faults.failInstallStructure, name);
    // On failure the type handle is not written and the name is not added to installed_, the set
    // that later call and receive checks consult.
    if (!fails) {
        *typeHandle = StructureTypeHandle(name);
        installed_[name] = *typeHandle;
    }
    // On failure the journal shows the code 1 where a handle would stand, as in
    // "RfcInstallStructure \"EXCLLCKWTS\" rows=11 -> 1".
    journal_.Write(InstallStructureLine(
        name, count, fails ? static_cast<std::uint32_t>(kFailureCode) : *typeHandle));
    return fails ? kFailureCode : 0;
}

int Simulator::RfcCall(RfcHandle handle, char* function, RfcParameterEntry* exporting,
                       RfcTableEntry* tables) {
    // The connection is checked first, so the faults of its system are at hand for everything that
    // follows.
    const SapSystem& system = System(CheckedConnection(handle, "RfcCall"));
    const RemoteFunction called = CheckedFunction(function);
    // A handle carries at most one outstanding call until its RfcReceive.
    if (pendingCalls_.contains(handle)) {
        InterfaceMismatch("RfcCall: handle " + std::to_string(handle) + " still awaits RfcReceive");
    }
    CheckEmptyExporting(exporting);
    CheckTables("RfcCall", called, tables, installed_, tables_);

    // A matching handler error takes precedence over the call code from the faults and always
    // yields code 1.
    const bool toHandler = HandlerErrorDue(system, "RfcCall " + std::string(function));
    const int code = toHandler ? kFailureCode : CallCode(system.faults, called);
    if (code == 0) {
        // Only the lock-waiter call remembers its table, the first table entry, so RfcReceive can
        // demand and fill that same table.
        const void* table = called == RemoteFunction::LockWaiters ? tables[0].table : nullptr;
        // A call is pending only on success; after a failed call the handle is free for another
        // RfcCall.
        pendingCalls_[handle] = PendingCall{called, table};
    } else {
        TraceFailure(&system, toHandler ? HandlerFailureReason(system, "RfcCall failed")
                                        : CodeFailureReason(called, code));
    }
    journal_.Write(CallLine(handle, function, code));
    // The handler comes last, so the ErrorHandler line follows the call's own journal line.
    if (toHandler) {
        ReportToHandler("RfcCall");
    }
    return code;
}

int Simulator::RfcReceive(RfcHandle handle, RfcParameterEntry* importing, RfcTableEntry* tables,
                          char** exception) {
    const SapSystem& system = System(CheckedConnection(handle, "RfcReceive"));
    const auto pending = pendingCalls_.find(handle);
    if (pending == pendingCalls_.end()) {
        InterfaceMismatch("RfcReceive: no RfcCall on handle " + std::to_string(handle));
    }
    // Copied out because the map entry is erased before the copy is used.
    const PendingCall call = pending->second;
    CheckImporting(call.function, importing, installed_);
    CheckTables("RfcReceive", call.function, tables, installed_, tables_);
    // A remembered table of null, as for the system information, skips this comparison.
    if (call.table != nullptr && tables[0].table != call.table) {
        InterfaceMismatch("RfcReceive: another table than the one passed to RfcCall");
    }
    if (exception == nullptr) {
        InterfaceMismatch("RfcReceive: exception text address is null");
    }
    // Erased only after every check has passed; from here on any outcome, failure included, ends
    // the pending call.
    pendingCalls_.erase(pending);

    const std::string_view name = FunctionName(call.function);
    // The wait comes before the code is chosen, so a hang line or delay precedes this receive's
    // journal line.
    WaitAtStep(CallWait(system.faults, name));
    const bool toHandler = HandlerErrorDue(system, "RfcReceive " + std::string(name));
    const int code = toHandler ? kFailureCode : ReceiveCode(system.faults, call.function);
    if (code == 0) {
        ReceiveResult(system, call, importing);
    } else {
        TraceFailure(&system, toHandler ? HandlerFailureReason(system, "RfcReceive failed")
                                        : CodeFailureReason(call.function, code));
    }
    // The text lives in exceptionText_ so the returned pointer outlives this call; code 1 leaves
    // the caller's pointer untouched.
    if (code == kExceptionCode || code == kSystemExceptionCode) {
        exceptionText_ = system.faults.exception;
        *exception = exceptionText_.data();
    }
    journal_.Write(ReceiveLine(handle, name, code));
    if (toHandler) {
        ReportToHandler("RfcReceive");
    }
    return code;
}

void Simulator::ReceiveResult(const SapSystem& system, const PendingCall& call,
                              const RfcParameterEntry* importing) {
    if (call.function == RemoteFunction::SystemInfo) {
        FillSystemInfo(system, importing);
        return;
    }
    InternalTable* table = tables_.Find(call.table);
    const std::uint32_t lines = LockWaiterCount(system);
    for (std::uint32_t number = 1; number <= lines; ++number) {
        const auto line = LockWaiterLine(system, number);
        table->Append(std::string_view(line.data(), line.size()));
    }
}

}  // namespace trevalunda::rfcsim
