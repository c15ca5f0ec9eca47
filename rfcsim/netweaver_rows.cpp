// rfcsimnw's functions that read the rows of the lock waiters' table field by field, as SAP's
// library reads a table it received: RfcMoveTo makes a row the current one, RfcGetCurrentRow
// hands out that row, and RfcGetChars, RfcGetInt and RfcGetInt2 read its fields by name.

#include <algorithm>
#include <vector>

#include "rfcsim/interface_checks.h"
#include "rfcsim/netweaver_checks.h"
#include "rfcsim/netweaver_journal.h"
#include "rfcsim/netweaver_simulator.h"
#include "rfcsim/structures.h"
#include "rfcsim/text.h"
#include "rfcsim/utf16.h"

namespace trevalunda::rfcsim {
namespace {

using Guard = std::lock_guard<std::mutex>;

// A field of EXCLLCKWTS as the row functions find it: its name in UTF-16, as the caller passes
// it, and its place among the fields of its kind, where a received row holds its value.
struct RowFieldName {
    // Compared as is with the caller's name, so a match must be exact, letter case included.
    std::u16string name;
    // Points at an entry of LockWaiterFields(), which gives the field's type, name and declared
    // length.
    const FieldLayout* layout;
    // Text fields and number fields are counted apart, so each kind starts at slot 0: the first
    // text field and the first number field both have slot 0.
    std::size_t slot;
};

// Built once on first use, in the order of LockWaiterFields, and shared by every lookup and by
// ReceiveRows. A row's text and number arrays are therefore filled and read by the same slots.
const std::vector<RowFieldName>& RowFieldNames() {
    static const std::vector<RowFieldName> kNames = [] {
        std::vector<RowFieldName> names;
        std::size_t texts = 0;
        std::size_t numbers = 0;
        for (const FieldLayout& field : LockWaiterFields()) {
            const bool text = field.type == kRfcTypeChar;
            // Post-increment gives the slot before counting, so fields of the kinds text, number,
            // text get the slots 0, 0 and 1.
            names.push_back({Utf16FromUtf8(field.name), &field, text ? texts++ : numbers++});
        }
        return names;
    }();
    return kNames;
}

// The field that the caller names; null for a name that is no field of EXCLLCKWTS. A name that
// is not zero-terminated within kLongestText code units is a mismatch.
const RowFieldName* FindRowField(const char16_t* name, std::string_view what) {
    RequireAddress(name, what);
    std::size_t length = 0;
    while (name[length] != u'\0') {
        if (++length >= kLongestText) {
            CheckedText(name, what);  // names the mismatch
        }
    }
    const std::u16string_view passed(name, length);
    // A linear search over the fields of EXCLLCKWTS that returns the first exact match.
    for (const RowFieldName& field : RowFieldNames()) {
        if (field.name == passed) {
            return &field;
        }
    }
    return nullptr;
}

// Used only in mismatch messages. Any type other than char and int, two-byte integers included,
// falls to the default label.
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
    // The call name ends at the first blank; without a blank the whole fault is the call name and
    // the field stays empty. "RfcGetInt waitssince" gives call "RfcGetInt" and field "waitssince",
    // which matches WAITSSINCE, while "RfcGetChars" alone matches every field that RfcGetChars
    // reads.
    const std::size_t blank = fault.find(' ');
    const std::string_view faultCall = fault.substr(0, blank);
    const std::string_view faultField =
        blank == std::string_view::npos ? std::string_view() : Trim(fault.substr(blank + 1));
    return EqualsIgnoringCase(faultCall, call) &&
           (faultField.empty() || EqualsIgnoringCase(faultField, field));
}

}  // namespace

// Copies the system's lock waiters into the table kept for this function handle, so the row
// functions read these stored copies. Rows are fetched by their 1-based number, and a field that a
// waiter line lacks becomes an empty text or 0.
void NetWeaverSimulator::ReceiveRows(std::uintptr_t function, const SapSystem& system) {
    // operator[] creates the entry when the function has none yet.
    ReceivedTable& table = tables_[function];
    const std::uint32_t count = LockWaiterCount(system);
    table.rows.reserve(count);
    for (std::uint32_t number = 1; number <= count; ++number) {
        const WaiterLine line = LockWaiterAt(system, number);
        ReceivedRow& row = table.rows.emplace_back();
        for (const RowFieldName& field : RowFieldNames()) {
            if (field.layout->type == kRfcTypeChar) {
                // Texts are stored in UTF-16, the form RfcGetChars hands out, so each value is
                // converted once when received rather than on every read.
                row.texts.at(field.slot) =
                    Utf16FromUtf8(WaiterText(line, field.layout->name).value_or(""));
            } else {
                row.numbers.at(field.slot) = WaiterNumber(line, field.layout->name).value_or(0);
            }
        }
    }
}

NetWeaverSimulator::ReceivedTable& NetWeaverSimulator::TableOf(std::uintptr_t function,
                                                               std::string_view operation) {
    // The function's answering system is checked before the table is looked for. A function that
    // received no table is an interface mismatch.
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
    // A table whose rows were never read leaves no summary line, so a caller that only asks for
    // the row count leaves the journal as it was.
    if (reads.moveTo + reads.currentRow + reads.chars + reads.ints + reads.int2s > 0) {
        journal_.Write(RowReadsLine(function, reads.moveTo, reads.currentRow, reads.chars,
                                    reads.ints, reads.int2s));
    }
    // The table and its counts go together, so a later row call on this function finds no table.
    tables_.erase(found);
}

bool NetWeaverSimulator::RowReadFails(const RowField& read, std::string_view operation,
                                      NwRfcErrorInfo& info, const JournalLineFor& journalLine) {
    const Faults& faults = read.system->faults;
    // A row fault needs a call name, a matching row and a matching call and field. failRowReadAt
    // is compared with read.row, which counts from 1, so FailRowReadAt=3 hits index 2.
    if (faults.failRowRead.empty() || read.row != faults.failRowReadAt ||
        !FaultNames(faults.failRowRead, operation, read.field)) {
        return false;
    }
    std::string reason = std::string(operation);
    if (!read.field.empty()) {
        reason += " " + std::string(read.field);
    }
    // The reason names the call, the field and the row, as in "RfcGetChars ADD_INFO failed at row
    // 2". Fail fills the caller's error info first, and the journal line is built from info.code,
    // so it carries the code that was reported.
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
    // Counted before any check can fail, so failed moves show in the summary too.
    ++received.reads.moveTo;
    // The current row is dropped before the bounds check, so a failed move leaves the table with
    // no current row and a following RfcGetCurrentRow is a mismatch.
    received.current.reset();
    const SapSystem& system = AnsweringSystem(entry.owner, "RfcMoveTo");
    // Indexes count from 0: with 3 rows, index 3 is the first one past the end and fails with
    // kNwRfcTableMoveEof.
    if (index >= received.rows.size()) {
        Fail(&system,
             SystemFailure(nullptr, kNwRfcTableMoveEof,
                           "row " + std::to_string(index) + " beyond the table's " +
                               std::to_string(received.rows.size()) + " rows"),
             *errorInfo);
        journal_.Write(MoveToLine(NumberOf(table), index, errorInfo->code));
        return errorInfo->code;
    }
    // Checked with an empty field and row index + 1, so only a fault that names RfcMoveTo without
    // a field can match here.
    if (RowReadFails(
            {&system, nullptr, index + 1, "", 0, 0}, "RfcMoveTo", *errorInfo,
            [&](NwRfcReturnCode code) { return MoveToLine(NumberOf(table), index, code); })) {
        return errorInfo->code;
    }
    // Only a successful move sets the current row.
    received.current = index;
    FillQuickSuccess(*errorInfo);
    return kNwRfcOk;
}

NwRfcStructureHandle NetWeaverSimulator::RfcGetCurrentRow(NwRfcTableHandle table,
                                                          NwRfcErrorInfo* errorInfo) {
    const Guard guard(lock_);
    RequireAddress(errorInfo, "RfcGetCurrentRow: error info");
    HandleEntry& entry = handles_.Checked(table, HandleKind::Table, "RfcGetCurrentRow");
    ReceivedTable& received = TableOf(entry.owner, "RfcGetCurrentRow");
    ++received.reads.currentRow;
    // A table that was never moved, or whose last move failed, has no current row.
    if (!received.current) {
        InterfaceMismatch("RfcGetCurrentRow: table " + std::to_string(NumberOf(table)) +
                          " has no current row: no successful RfcMoveTo");
    }
    const SapSystem& system = AnsweringSystem(entry.owner, "RfcGetCurrentRow");
    if (RowReadFails(
            {&system, nullptr, *received.current + 1, "", 0, 0}, "RfcGetCurrentRow", *errorInfo,
            [&](NwRfcReturnCode code) { return GetCurrentRowLine(NumberOf(table), code); })) {
        return nullptr;
    }
    // Each table gets one row handle, made on the first successful call and reused afterwards.
    // Each call repoints it at the current row, so the same handle comes back for every row.
    if (entry.part == 0) {
        entry.part = handles_.Add(
            {.kind = HandleKind::Row, .function = entry.function, .owner = entry.owner});
    }
    handles_.Checked(HandleOf<void*>(entry.part), HandleKind::Row, "").row = *received.current;
    FillQuickSuccess(*errorInfo);
    return HandleOf<NwRfcStructureHandle>(entry.part);
}

NetWeaverSimulator::RowField NetWeaverSimulator::CheckedRowField(
    NwRfcDataContainer row, const char16_t* fieldName, std::uint32_t type,
    std::uint64_t RowReads::*count, std::string_view operation, std::string_view fieldWhat) {
    const HandleEntry& entry = handles_.Checked(row, HandleKind::Row, operation);
    const RowFieldName* field = FindRowField(fieldName, fieldWhat);
    if (field == nullptr) {
        InterfaceMismatch(std::string(operation) + ": " + std::string(kLockWaiterStructure) +
                          " has no field " + InQuotes(CheckedText(fieldName, fieldWhat)));
    }
    const FieldLayout& layout = *field->layout;
    if (layout.type != type) {
        InterfaceMismatch(std::string(operation) + " " + std::string(layout.name) +
                          ": the field is a " + std::string(TypeName(layout.type)) + ", not a " +
                          std::string(TypeName(type)));
    }
    ReceivedTable& received = TableOf(entry.owner, operation);
    // The member pointer picks which of the five counters grows, for example &RowReads::chars for
    // RfcGetChars. It is reached only after the handle, name and type checks have passed.
    ++(received.reads.*count);
    // The row number returned is entry.row + 1, the 1-based number that row faults and their
    // reasons use.
    return {&AnsweringSystem(entry.owner, operation),
            &received.rows.at(entry.row),
            entry.row + 1,
            layout.name,
            layout.length,
            field->slot};
}

NwRfcReturnCode NetWeaverSimulator::RowChars(NwRfcDataContainer row, const char16_t* fieldName,
                                             char16_t* buffer, unsigned length,
                                             NwRfcErrorInfo* errorInfo) {
    RequireAddress(errorInfo, "RfcGetChars: error info");
    const RowField read = CheckedRowField(row, fieldName, kRfcTypeChar, &RowReads::chars,
                                          "RfcGetChars", "RfcGetChars: field name");
    if (buffer == nullptr) {
        InterfaceMismatch("RfcGetChars " + std::string(read.field) + ": buffer is null");
    }
    // The buffer length must equal the field's declared length exactly, whether shorter or longer.
    // OBJ_NAME declares 81, so a length of 80 is a mismatch.
    if (length != read.length) {
        InterfaceMismatch("RfcGetChars " + std::string(read.field) + ": length " +
                          std::to_string(length) + ", the field has " +
                          std::to_string(read.length));
    }
    if (RowReadFails(read, "RfcGetChars", *errorInfo, [&](NwRfcReturnCode code) {
            return GetRowFieldLine("RfcGetChars", NumberOf(row), read.field, code);
        })) {
        return errorInfo->code;
    }
    // At most length code units are copied with no terminator, and the rest is filled with blanks.
    // "<&>" in an 81-unit buffer gives three characters and 78 blanks.
    const std::u16string& value = read.line->texts.at(read.slot);
    const std::size_t shown = std::min<std::size_t>(value.size(), length);
    std::copy_n(value.begin(), shown, buffer);
    std::fill(buffer + shown, buffer + length, u' ');
    FillQuickSuccess(*errorInfo);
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
        InterfaceMismatch("RfcGetInt " + std::string(read.field) + ": value address is null");
    }
    // The fault check comes after all checks on the caller's arguments, so a misused call is a
    // mismatch even when a fault would match it.
    if (RowReadFails(read, "RfcGetInt", *errorInfo, [&](NwRfcReturnCode code) {
            return GetRowFieldLine("RfcGetInt", NumberOf(container), read.field, code);
        })) {
        return errorInfo->code;
    }
    *value = read.line->numbers.at(read.slot);
    FillQuickSuccess(*errorInfo);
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
        InterfaceMismatch("RfcGetInt2 " + std::string(read.field) + ": value address is null");
    }
    if (RowReadFails(read, "RfcGetInt2", *errorInfo, [&](NwRfcReturnCode code) {
            return GetRowFieldLine("RfcGetInt2", NumberOf(container), read.field, code);
        })) {
        return errorInfo->code;
    }
    *value = static_cast<std::int16_t>(read.line->numbers.at(read.slot));
    FillQuickSuccess(*errorInfo);
    return kNwRfcOk;
}

}  // namespace trevalunda::rfcsim
