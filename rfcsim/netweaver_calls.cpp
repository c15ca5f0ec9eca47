/*
 * Simulates the function-call side of the NetWeaver RFC library: looking up a function description
 * on a connection, creating, invoking and destroying function handles, and reading the
 * RFC_SYSTEM_INFO export structure and the lock-waiters table. Each public entry locks lock_,
 * directly or through HandOutPart, checks its handles against handles_, fills the error info and
 * writes one journal line. A description handle is made once per system and function and then
 * reused. Each function handle records in answeredBy the system that answered its last successful
 * RfcInvoke, and structure and table handles point back to their function through owner. Reading a
 * result therefore needs RfcGetFunctionDesc, RfcCreateFunction, a successful RfcInvoke, then
 * RfcGetStructure or RfcGetTable, then RfcGetChars or RfcGetRowCount; misuse ends in
 * InterfaceMismatch.
 */
#include <algorithm>

#include "rfcsim/interface_checks.h"
#include "rfcsim/netweaver_journal.h"
#include "rfcsim/netweaver_simulator.h"
#include "rfcsim/structures.h"
#include "rfcsim/utf16.h"

namespace trevalunda::rfcsim {
namespace {

using Guard = std::lock_guard<std::mutex>;

// The only structure name HandOutPart accepts for RFC_SYSTEM_INFO, and the structure named when
// RfcGetChars is asked for a field it lacks.
constexpr std::string_view kSystemInfoExport = "RFCSI_EXPORT";

}  // namespace

// What RfcGetStructure or RfcGetTable hands out: the one structure or table of one function.
struct NetWeaverSimulator::FunctionPart {
    // The API call this part serves; it starts every mismatch message and journal line of
    // HandOutPart.
    std::string_view operation;
    // The function the container must be; any other function handle is an interface mismatch.
    RemoteFunction function;
    // The exact part name the caller must ask for, compared after conversion to UTF-8.
    std::string_view name;
    // The kind PartOf registers the handed-out handle with, so later calls check it as a structure
    // or a table.
    HandleKind kind;
    // The word for the part in messages, as in "structure address is null".
    std::string_view noun;
};

namespace {

// RfcGetStructure serves only the RFCSI_EXPORT structure of RFC_SYSTEM_INFO.
constexpr NetWeaverSimulator::FunctionPart kSystemInfoExportPart{
    "RfcGetStructure", RemoteFunction::SystemInfo, kSystemInfoExport, HandleKind::Structure,
    "structure"};
// RfcGetTable serves only the one table of the lock-waiters function.
constexpr NetWeaverSimulator::FunctionPart kLockWaitersTablePart{
    "RfcGetTable", RemoteFunction::LockWaiters, kLockWaitersTable, HandleKind::Table, "table"};

// Linear search by exact name; nullptr when RFCSI_EXPORT has no such field, which RfcGetChars
// turns into a mismatch.
const FieldLayout* FindSystemInfoField(std::string_view name) {
    for (const FieldLayout& field : SystemInfoFields()) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

}  // namespace

// The error info is required before anything else so every later outcome can be written into it;
// the name is checked even on a cancelled connection and goes into the journal on every path.
NwRfcFunctionDescHandle NetWeaverSimulator::RfcGetFunctionDesc(NwRfcConnectionHandle connection,
                                                               const char16_t* functionName,
                                                               NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcGetFunctionDesc: error info");
    const std::string name = CheckedText(functionName, "RfcGetFunctionDesc: function name");
    // A cancelled connection gets an error return and no description before handles_.Checked sees
    // the handle; the journal records description 0.
    if (RefusedAsCancelled(connection, *errorInfo)) {
        journal_.Write(GetFunctionDescLine(NumberOf(connection), name, 0, errorInfo->code));
        return nullptr;
    }
    const HandleEntry& entry =
        handles_.Checked(connection, HandleKind::Connection, "RfcGetFunctionDesc");
    // A function the simulator does not know is a fault of the caller, not an error returned in
    // errorInfo.
    const std::optional<RemoteFunction> function = FindRemoteFunction(name);
    if (!function) {
        InterfaceMismatch("RfcGetFunctionDesc: unknown function " + InQuotes(name));
    }
    const SapSystem& system = System(entry.system);
    std::uintptr_t description = 0;
    // A configured fault of this system fails the call with description left at 0, so the journal
    // shows no handle.
    if (const std::optional<NetWeaverFailure> failure = DescriptionFailure(system, *function)) {
        Fail(&system, *failure, *errorInfo);
    } else {
        // operator[] inserts 0 on first use, which marks that no description exists yet; later
        // requests for the same function on any connection to the same system get the same handle
        // number.
        std::uintptr_t& known = descriptions_[entry.system][*function];
        if (known == 0) {
            known = handles_.Add(
                {.kind = HandleKind::Description, .system = entry.system, .function = *function});
        }
        description = known;
        FillSuccess(*errorInfo);
    }
    journal_.Write(GetFunctionDescLine(NumberOf(connection), name, description, errorInfo->code));
    return HandleOf<NwRfcFunctionDescHandle>(description);
}

NwRfcFunctionHandle NetWeaverSimulator::RfcCreateFunction(NwRfcFunctionDescHandle description,
                                                          NwRfcErrorInfo* errorInfo) {
    // Lock rather than Guard, since WaitAtStep is handed the lock.
    Lock lock(lock_);
    RequireAddress(errorInfo, "RfcCreateFunction: error info");
    const HandleEntry& entry =
        handles_.Checked(description, HandleKind::Description, "RfcCreateFunction");
    // The caller holds the connection for its call meanwhile, with no call under way on it.
    WaitAtStep(lock, CreateFunctionWait(System(entry.system).faults), {});
    // The new function handle carries no system; it gets one only through answeredBy when
    // RfcInvoke succeeds.
    const std::uintptr_t function =
        handles_.Add({.kind = HandleKind::Function, .function = entry.function});
    FillSuccess(*errorInfo);
    journal_.Write(CreateFunctionLine(NumberOf(description), function));
    return HandleOf<NwRfcFunctionHandle>(function);
}

NwRfcReturnCode NetWeaverSimulator::RfcDestroyFunction(NwRfcFunctionHandle function,
                                                       NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcDestroyFunction: error info");
    // Releasing a destroyed or foreign handle is a mismatch; a structure made from this function
    // stays registered and later reports its function as destroyed.
    handles_.Release(handles_.Checked(function, HandleKind::Function, "RfcDestroyFunction"));
    // Drops rows kept for this function by an earlier successful invoke.
    ForgetTable(NumberOf(function));
    FillSuccess(*errorInfo);
    journal_.Write(DestroyFunctionLine(NumberOf(function)));
    return kNwRfcOk;
}

NwRfcReturnCode NetWeaverSimulator::RfcInvoke(NwRfcConnectionHandle connection,
                                              NwRfcFunctionHandle function,
                                              NwRfcErrorInfo* errorInfo) {
    Lock lock(lock_);
    RequireAddress(errorInfo, "RfcInvoke: error info");
    // On a cancelled connection the function handle is still checked, so a wrong function is a
    // mismatch there too; nothing is waited for or answered.
    if (RefusedAsCancelled(connection, *errorInfo)) {
        handles_.Checked(function, HandleKind::Function, "RfcInvoke");
        journal_.Write(InvokeLine(NumberOf(connection), NumberOf(function), errorInfo->code));
        return errorInfo->code;
    }
    HandleEntry& link = handles_.Checked(connection, HandleKind::Connection, "RfcInvoke");
    HandleEntry& entry = handles_.Checked(function, HandleKind::Function, "RfcInvoke");
    const SapSystem& system = System(link.system);
    const std::string name(FunctionName(entry.function));
    // The answer and rows of any earlier invoke are cleared before waiting, so a failed or
    // cancelled re-invoke leaves the function with no answer and a later RfcGetStructure or
    // RfcGetTable aborts.
    entry.answeredBy.reset();
    ForgetTable(NumberOf(function));
    // The link and operation name mark the connection as in use during the wait, so another call
    // on it from another thread is a mismatch naming RfcInvoke.
    WaitAtStep(lock, CallWait(system.faults, name), {&link, "RfcInvoke", true});
    // Read after the wait because RfcCancel may arrive while the call waits; the call then fails
    // with kNwRfcCanceled ahead of any configured failure.
    if (link.cancelled) {
        Fail(&system, SystemFailure(nullptr, kNwRfcCanceled, name + " canceled"), *errorInfo);
    } else if (const std::optional<NetWeaverFailure> failure =
                   InvokeFailure(system, entry.function)) {
        Fail(&system, *failure, *errorInfo);
    } else {
        // Later reads of the structure, table or row count use this system, the one behind the
        // connection that answered.
        entry.answeredBy = link.system;
        if (entry.function == RemoteFunction::LockWaiters) {
            // The rows arrive with the answer, as the library receives the whole table.
            ReceiveRows(NumberOf(function), system);
        }
        FillSuccess(*errorInfo);
    }
    journal_.Write(InvokeLine(NumberOf(connection), NumberOf(function), errorInfo->code));
    return errorInfo->code;
}

// Refuses only a cancelled connection, with kNwRfcInvalidHandle and, for handle 1, the text
// "connection 1 was cancelled"; every other handle fault is left to handles_.Checked.
bool NetWeaverSimulator::RefusedAsCancelled(const void* connection, NwRfcErrorInfo& info) {
    if (!handles_.IsCancelledConnection(connection)) {
        return false;
    }
    FillErrorInfo(info, SystemFailure(nullptr, kNwRfcInvalidHandle,
                                      "connection " + std::to_string(NumberOf(connection)) +
                                          " was cancelled"));
    return true;
}

NwRfcReturnCode NetWeaverSimulator::RfcGetStructure(NwRfcDataContainer container,
                                                    const char16_t* name,
                                                    NwRfcStructureHandle* structure,
                                                    NwRfcErrorInfo* errorInfo) {
    return HandOutPart(kSystemInfoExportPart, container, name, structure, errorInfo);
}

// Row containers go to RowChars before the error info check here, under the lock already held,
// leaving their checks to RowChars.
NwRfcReturnCode NetWeaverSimulator::RfcGetChars(NwRfcDataContainer container,
                                                const char16_t* fieldName, char16_t* buffer,
                                                unsigned length, NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    if (handles_.KindOf(container) == HandleKind::Row) {
        return RowChars(container, fieldName, buffer, length, errorInfo);
    }
    RequireAddress(errorInfo, "RfcGetChars: error info");
    const HandleEntry& structure =
        handles_.Checked(container, HandleKind::Structure, "RfcGetChars");
    const std::string name = CheckedText(fieldName, "RfcGetChars: field name");
    const FieldLayout* field = FindSystemInfoField(name);
    if (field == nullptr) {
        InterfaceMismatch("RfcGetChars: " + std::string(kSystemInfoExport) + " has no field " +
                          InQuotes(name));
    }
    RequireAddress(buffer, "RfcGetChars " + name + ": buffer");
    // The length must equal the field's exactly: RFCDBSYS has 10, so 9 or 11 aborts.
    if (length != field->length) {
        InterfaceMismatch("RfcGetChars " + name + ": length " + std::to_string(length) +
                          ", the field has " + std::to_string(field->length));
    }
    // owner is the number of the function the structure came from; checking it as a function makes
    // a structure of a destroyed function a mismatch.
    const SapSystem& system = System(
        *handles_.Checked(HandleOf<void*>(structure.owner), HandleKind::Function, "RfcGetChars")
             .answeredBy);
    std::u16string value = Utf16FromUtf8(SystemInfoValue(system, name));
    // Pads with blanks or cuts to exactly length code units, so the buffer is filled completely
    // and gets no terminator; PRD read with length 8 becomes PRD and five blanks.
    value.resize(length, u' ');
    std::copy(value.begin(), value.end(), buffer);
    FillSuccess(*errorInfo);
    journal_.Write(GetCharsLine(NumberOf(container), name, length));
    return kNwRfcOk;
}

NwRfcReturnCode NetWeaverSimulator::RfcGetTable(NwRfcDataContainer container, const char16_t* name,
                                                NwRfcTableHandle* table,
                                                NwRfcErrorInfo* errorInfo) {
    return HandOutPart(kLockWaitersTablePart, container, name, table, errorInfo);
}

NwRfcReturnCode NetWeaverSimulator::RfcGetRowCount(NwRfcTableHandle table, unsigned* count,
                                                   NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcGetRowCount: error info");
    // The count comes from the lock waiters of the system that answered the owner function; a
    // table whose function holds no answer aborts in AnsweringSystem.
    const HandleEntry& entry = handles_.Checked(table, HandleKind::Table, "RfcGetRowCount");
    RequireAddress(count, "RfcGetRowCount: count address");
    *count = LockWaiterCount(AnsweringSystem(entry.owner, "RfcGetRowCount"));
    FillSuccess(*errorInfo);
    journal_.Write(GetRowCountLine(NumberOf(table), *count));
    return kNwRfcOk;
}

// Checks the kind, then that the function is the expected one, then that it holds an answer; the
// returned system is unused, only its mismatch matters.
void NetWeaverSimulator::CheckFunction(NwRfcDataContainer container, RemoteFunction expected,
                                       std::string_view part, const std::string& operation) {
    const HandleEntry& entry = handles_.Checked(container, HandleKind::Function, operation);
    if (entry.function != expected) {
        InterfaceMismatch(operation + " " + InQuotes(part) + ": function " +
                          std::to_string(NumberOf(container)) + " is " +
                          std::string(FunctionName(entry.function)));
    }
    AnsweringSystem(NumberOf(container), operation);
}

// answeredBy is empty from creation until a successful RfcInvoke, and again from the start of each
// later RfcInvoke.
const SapSystem& NetWeaverSimulator::AnsweringSystem(std::uintptr_t function,
                                                     std::string_view operation) {
    const HandleEntry& entry =
        handles_.Checked(HandleOf<void*>(function), HandleKind::Function, operation);
    if (!entry.answeredBy) {
        InterfaceMismatch(std::string(operation) + ": function " + std::to_string(function) +
                          " holds no answer: no successful RfcInvoke");
    }
    return System(*entry.answeredBy);
}

// The function is checked before the name, so a part asked of the wrong function names that
// function, while RFCSI asked of RFC_SYSTEM_INFO reports that RFC_SYSTEM_INFO has no structure
// "RFCSI".
NwRfcReturnCode NetWeaverSimulator::HandOutPart(const FunctionPart& part,
                                                NwRfcDataContainer container, const char16_t* name,
                                                void** handed, NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    const std::string operation(part.operation);
    const std::string noun(part.noun);
    RequireAddress(errorInfo, operation + ": error info");
    RequireAddress(handed, operation + ": " + noun + " address");
    const std::string asked = CheckedText(name, operation + ": name");
    CheckFunction(container, part.function, asked, operation);
    if (asked != part.name) {
        InterfaceMismatch(operation + ": " + std::string(FunctionName(part.function)) + " has no " +
                          noun + " " + InQuotes(asked));
    }
    // Asking twice for the part of one function hands out the same handle.
    const std::uintptr_t number = PartOf(NumberOf(container), part.kind);
    *handed = HandleOf<void*>(number);
    FillSuccess(*errorInfo);
    journal_.Write(GetPartLine(operation, NumberOf(container), asked, noun, number));
    return kNwRfcOk;
}

// At most one part handle per function, made on first request with owner set to the function
// number; 0 in part means none yet. The empty operation name shows only if the check fails, which
// HandOutPart has already passed.
std::uintptr_t NetWeaverSimulator::PartOf(std::uintptr_t function, HandleKind kind) {
    HandleEntry& entry = handles_.Checked(HandleOf<void*>(function), HandleKind::Function, "");
    if (entry.part == 0) {
        entry.part = handles_.Add({.kind = kind, .function = entry.function, .owner = function});
    }
    return entry.part;
}

}  // namespace trevalunda::rfcsim
