// rfcsimnw's functions that read the rows of the lock waiters' table field by field, as SAP's
// library reads a table it received: RfcMoveTo makes a row the current one, RfcGetCurrentRow
// hands out that row, and RfcGetChars, RfcGetInt and RfcGetInt2 read its fields by name.

#include <algorithm>

#include "rfcsim/interface_checks.h"
#include "rfcsim/netweaver_journal.h"
#include "rfcsim/netweaver_simulator.h"
#include "rfcsim/structures.h"
#include "rfcsim/text.h"
#include "rfcsim/utf16.h"

namespace trevalunda::rfcsim {
namespace {

using Guard = std::lock_guard<std::mutex>;

const FieldLayout* FindLockWaiterField(std::string_view name) {
    for (const FieldLayout& field : LockWaiterFields()) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

std::string_view TypeName(std::uint32_t type) {
    switch (type) {
        case kRfcTypeChar:
            return "text";
        case kRfcTypeInt:
            return "four-byte integer";
        default:
            return "two-byte integer";
    }
}

// True when the fault "<call> [<field>]" names this call (and field): letter case does not
// count, and a fault without a field names every field of the call.
bool FaultNames(std::string_view fault, std::string_view call, std::string_view field) {
    const std::size_t blank = fault.find(' ');
    const std::string_view faultCall = fault.substr(0, blank);
    const std::string_view faultField =
        blank == std::string_view::npos ? std::string_view() : Trim(fault.substr(blank + 1));
    return EqualsIgnoringCase(faultCall, call) &&
           (faultField.empty() || EqualsIgnoringCase(faultField, field));
}

}  // namespace

NetWeaverSimulator::ReceivedTable& NetWeaverSimulator::TableOf(std::uintptr_t function,
                                                               std::string_view operation) {
    AnsweringSystem(function, operation);
    const auto found = tables_.find(function);
    if (found == tables_.end()) {
        InterfaceMismatch(std::string(operation) + ": function " + std::to_string(function) +
                          " holds no table of lock waiters");
    }
    return found->second;
}

void NetWeaverSimulator::ForgetTable(std::uintptr_t function) {
    const auto found = tables_.find(function);
    if (found == tables_.end()) {
        return;
    }
    const RowReads& reads = found->second.reads;
    if (reads.moveTo + reads.currentRow + reads.chars + reads.ints + reads.int2s > 0) {
        journal_.Write(RowReadsLine(function, reads.moveTo, reads.currentRow, reads.chars,
                                    reads.ints, reads.int2s));
    }
    tables_.erase(found);
}

bool NetWeaverSimulator::RowReadFails(const RowField& read, std::string_view operation,
                                      NwRfcErrorInfo& info, const JournalLineFor& journalLine) {
    const Faults& faults = read.system->faults;
    if (faults.failRowRead.empty() || read.row != faults.failRowReadAt ||
        !FaultNames(faults.failRowRead, operation, read.field)) {
        return false;
    }
    std::string reason = std::string(operation);
    if (!read.field.empty()) {
        reason += " " + read.field;
    }
    Fail(read.system,
         SystemFailure(read.system, faults.failRowReadCode,
                       reason + " failed at row " + std::to_string(read.row)),
         info);
    journal_.Write(journalLine(info.code));
    return true;
}

NwRfcReturnCode NetWeaverSimulator::RfcMoveTo(NwRfcTableHandle table, unsigned index,
                                              NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcMoveTo: error info");
    const HandleEntry& entry = handles_.Checked(table, HandleKind::Table, "RfcMoveTo");
    ReceivedTable& received = TableOf(entry.owner, "RfcMoveTo");
    ++received.reads.moveTo;
    received.current.reset();
    const SapSystem& system = AnsweringSystem(entry.owner, "RfcMoveTo");
    if (index >= received.rows.size()) {
        Fail(&system,
             SystemFailure(nullptr, kNwRfcTableMoveEof,
                           "row " + std::to_string(index) + " beyond the table's " +
                               std::to_string(received.rows.size()) + " rows"),
             *errorInfo);
        journal_.Write(MoveToLine(NumberOf(table), index, errorInfo->code));
        return errorInfo->code;
    }
    if (RowReadFails(
            {&system, nullptr, index + 1, ""}, "RfcMoveTo", *errorInfo,
            [&](NwRfcReturnCode code) { return MoveToLine(NumberOf(table), index, code); })) {
        return errorInfo->code;
    }
    received.current = index;
    FillSuccess(*errorInfo);
    return kNwRfcOk;
}

NwRfcStructureHandle NetWeaverSimulator::RfcGetCurrentRow(NwRfcTableHandle table,
                                                          NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcGetCurrentRow: error info");
    HandleEntry& entry = handles_.Checked(table, HandleKind::Table, "RfcGetCurrentRow");
    ReceivedTable& received = TableOf(entry.owner, "RfcGetCurrentRow");
    ++received.reads.currentRow;
    if (!received.current) {
        InterfaceMismatch("RfcGetCurrentRow: table " + std::to_string(NumberOf(table)) +
                          " has no current row: no successful RfcMoveTo");
    }
    const SapSystem& system = AnsweringSystem(entry.owner, "RfcGetCurrentRow");
    if (RowReadFails(
            {&system, nullptr, *received.current + 1, ""}, "RfcGetCurrentRow", *errorInfo,
            [&](NwRfcReturnCode code) { return GetCurrentRowLine(NumberOf(table), code); })) {
        return nullptr;
    }
    if (entry.part == 0) {
        entry.part = handles_.Add(
            {.kind = HandleKind::Row, .function = entry.function, .owner = entry.owner});
    }
    handles_.Checked(HandleOf<void*>(entry.part), HandleKind::Row, "").row = *received.current;
    FillSuccess(*errorInfo);
    return HandleOf<NwRfcStructureHandle>(entry.part);
}

NetWeaverSimulator::RowField NetWeaverSimulator::CheckedRowField(
    NwRfcDataContainer row, const char16_t* fieldName, std::uint32_t type,
    std::uint64_t RowReads::*count, std::string_view operation, std::string_view fieldWhat) {
    const HandleEntry& entry = handles_.Checked(row, HandleKind::Row, operation);
    const std::string name = CheckedText(fieldName, fieldWhat);
    const FieldLayout* field = FindLockWaiterField(name);
    if (field == nullptr) {
        InterfaceMismatch(std::string(operation) + ": " + std::string(kLockWaiterStructure) +
                          " has no field " + InQuotes(name));
    }
    if (field->type != type) {
        InterfaceMismatch(std::string(operation) + " " + name + ": the field is a " +
                          std::string(TypeName(field->type)) + ", not a " +
                          std::string(TypeName(type)));
    }
    ReceivedTable& received = TableOf(entry.owner, operation);
    ++(received.reads.*count);
    return {&AnsweringSystem(entry.owner, operation), &received.rows.at(entry.row), entry.row + 1,
            name};
}

NwRfcReturnCode NetWeaverSimulator::RowChars(NwRfcDataContainer row, const char16_t* fieldName,
                                             char16_t* buffer, unsigned length,
                                             NwRfcErrorInfo* errorInfo) {
    RequireAddress(errorInfo, "RfcGetChars: error info");
    const RowField read = CheckedRowField(row, fieldName, kRfcTypeChar, &RowReads::chars,
                                          "RfcGetChars", "RfcGetChars: field name");
    if (buffer == nullptr) {
        InterfaceMismatch("RfcGetChars " + read.field + ": buffer is null");
    }
    const std::uint32_t width = FindLockWaiterField(read.field)->length;
    if (length != width) {
        InterfaceMismatch("RfcGetChars " + read.field + ": length " + std::to_string(length) +
                          ", the field has " + std::to_string(width));
    }
    if (RowReadFails(read, "RfcGetChars", *errorInfo, [&](NwRfcReturnCode code) {
            return GetRowFieldLine("RfcGetChars", NumberOf(row), read.field, code);
        })) {
        return errorInfo->code;
    }
    std::u16string value = Utf16FromUtf8(WaiterText(*read.line, read.field).value_or(""));
    value.resize(length, u' ');
    std::copy(value.begin(), value.end(), buffer);
    FillSuccess(*errorInfo);
    return kNwRfcOk;
}

NwRfcReturnCode NetWeaverSimulator::RfcGetInt(NwRfcDataContainer container,
                                              const char16_t* fieldName, std::int32_t* value,
                                              NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcGetInt: error info");
    const RowField read = CheckedRowField(container, fieldName, kRfcTypeInt, &RowReads::ints,
                                          "RfcGetInt", "RfcGetInt: field name");
    if (value == nullptr) {
        InterfaceMismatch("RfcGetInt " + read.field + ": value address is null");
    }
    if (RowReadFails(read, "RfcGetInt", *errorInfo, [&](NwRfcReturnCode code) {
            return GetRowFieldLine("RfcGetInt", NumberOf(container), read.field, code);
        })) {
        return errorInfo->code;
    }
    *value = WaiterNumber(*read.line, read.field).value_or(0);
    FillSuccess(*errorInfo);
    return kNwRfcOk;
}

NwRfcReturnCode NetWeaverSimulator::RfcGetInt2(NwRfcDataContainer container,
                                               const char16_t* fieldName, std::int16_t* value,
                                               NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcGetInt2: error info");
    const RowField read = CheckedRowField(container, fieldName, kRfcTypeInt2, &RowReads::int2s,
                                          "RfcGetInt2", "RfcGetInt2: field name");
    if (value == nullptr) {
        InterfaceMismatch("RfcGetInt2 " + read.field + ": value address is null");
    }
    if (RowReadFails(read, "RfcGetInt2", *errorInfo, [&](NwRfcReturnCode code) {
            return GetRowFieldLine("RfcGetInt2", NumberOf(container), read.field, code);
        })) {
        return errorInfo->code;
    }
    *value = static_cast<std::int16_t>(WaiterNumber(*read.line, read.field).value_or(0));
    FillSuccess(*errorInfo);
    return kNwRfcOk;
}

}  // namespace trevalunda::rfcsim
