/*
 * Builds the answers the simulated systems give to their two remote functions: the system
 * information record and importing values for RFC_SYSTEM_INFO, and the fixed-width lines of the
 * lock-waiter table. Values come from the SapSystem of the landscape or from fixed tables looked
 * up by field name. SystemInfoRecord and LockWaiterLine walk the field layouts and write each
 * field at its position through PutText or PutInteger. A field name that no table knows gets
 * blanks or zero, and name lookups are exact and case-sensitive.
 */
#include "rfcsim/remote_functions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "rfcsim/structures.h"

namespace trevalunda::rfcsim {
namespace {

// RFCSI_EXPORT has type code 0 because its type comes from the named structure; each length
// matches what FillImportingValue writes: 4 bytes for the int32 values, 1 for the chars,
// kRfcsiLength for the record.
constexpr std::array<ParameterLayout, 6> kSystemInfoImporting{{
    {"CURRENT_RESOURCES", kRfcTypeInt, "", 4},
    {"DIALOG_USER_TYPE", kRfcTypeChar, "", 1},
    {"MAXIMAL_RESOURCES", kRfcTypeInt, "", 4},
    {"RECOMMENDED_DELAY", kRfcTypeInt, "", 4},
    {"RFCSI_EXPORT", 0, kSystemInfoStructure, kRfcsiLength},
    {"RFC_LOGIN_COMPLETE", kRfcTypeChar, "", 1},
}};

// Writes the text blank-padded (or cut) to the field's width.
void PutText(char* record, const FieldLayout& field, std::string_view text) {
    // The memset blanks the whole width first, so a short text leaves blanks behind it: "PRD" into
    // an 8-wide field gives "PRD" and five blanks, while "sapprd01xyz" into 8 is cut to
    // "sapprd01".
    const std::size_t length = std::min<std::size_t>(text.size(), field.length);
    std::memset(record + field.position, ' ', field.length);
    std::memcpy(record + field.position, text.data(), length);
}

// A 2-byte field gets the value narrowed to int16 (LOCK_LEVEL); every other width gets all 4
// bytes. Both are written in the machine's byte order.
void PutInteger(char* record, const FieldLayout& field, std::int32_t value) {
    if (field.length == sizeof(std::int16_t)) {
        const auto shortValue = static_cast<std::int16_t>(value);
        std::memcpy(record + field.position, &shortValue, sizeof shortValue);
    } else {
        std::memcpy(record + field.position, &value, sizeof value);
    }
}

// The value of the named field in a table of (name, value) pairs; the empty value when the
// table does not name the field.
template <typename Value, std::size_t Size>
Value ValueOf(const std::pair<std::string_view, Value> (&values)[Size], std::string_view field) {
    // The first matching name wins; for std::string the empty Value{} comes out as a field of
    // blanks once PutText pads it.
    for (const auto& [name, value] : values) {
        if (name == field) {
            return value;
        }
    }
    return Value{};
}

// What the importing parameter of that name receives.
void FillImportingValue(const SapSystem& system, const RfcParameterEntry& entry) {
    // The name is taken by its length, not by a terminator. An entry whose name matches none of
    // the branches is left untouched, and each write assumes entry.value has the width the layout
    // gives.
    const std::string_view name(entry.name, entry.nameLength);
    if (name == "RFCSI_EXPORT") {
        const std::array<char, kRfcsiLength> record = SystemInfoRecord(system);
        std::memcpy(entry.value, record.data(), record.size());
    } else if (name == "CURRENT_RESOURCES" || name == "MAXIMAL_RESOURCES") {
        // Fixed values, the same for every system: 3 current and 10 maximal resources.
        const std::int32_t resources = name == "CURRENT_RESOURCES" ? 3 : 10;
        std::memcpy(entry.value, &resources, sizeof resources);
    } else if (name == "RECOMMENDED_DELAY") {
        const std::int32_t delay = 0;
        std::memcpy(entry.value, &delay, sizeof delay);
    } else if (name == "RFC_LOGIN_COMPLETE") {
        *static_cast<char*>(entry.value) = 'X';
    } else if (name == "DIALOG_USER_TYPE") {
        *static_cast<char*>(entry.value) = ' ';
    }
}

}  // namespace

// The table is rebuilt on every call, so SystemInfoRecord builds it once per field. RFCDEST falls
// back to the section name when no destination is set ("[QAS]" gives "QAS"); fields not listed
// here, such as RFCSI_RESV, come out empty.
std::string SystemInfoValue(const SapSystem& system, std::string_view field) {
    const std::pair<std::string_view, std::string> values[] = {
        {"RFCPROTO", "011"},
        {"RFCCHARTYP", "4103"},
        {"RFCINTTYP", "LIT"},
        {"RFCFLOTYP", "IE3"},
        {"RFCDEST", system.destination.empty() ? system.name : system.destination},
        {"RFCHOST", system.hostName},
        {"RFCSYSID", system.name},
        {"RFCDATABS", system.name},
        {"RFCDBHOST", system.hostName},
        {"RFCDBSYS", system.databaseSystem},
        {"RFCSAPRL", "740"},
        {"RFCMACH", "  324"},
        {"RFCOPSYS", "Linux"},
        {"RFCTZONE", "     0"},
        {"RFCIPADDR", "127.0.0.1"},
        {"RFCKERNRL", "753"},
    };
    return ValueOf(values, field);
}

// Exact comparison, so "rfc_system_info" is not found.
std::optional<RemoteFunction> FindRemoteFunction(std::string_view name) {
    if (name == kSystemInfoFunction) {
        return RemoteFunction::SystemInfo;
    }
    if (name == kLockWaitersFunction) {
        return RemoteFunction::LockWaiters;
    }
    return std::nullopt;
}

std::string_view FunctionName(RemoteFunction function) {
    // Every value other than SystemInfo maps to the lock-waiter name.
    return function == RemoteFunction::SystemInfo ? kSystemInfoFunction : kLockWaitersFunction;
}

int CallCode(const Faults& faults, RemoteFunction function) {
    return function == RemoteFunction::SystemInfo ? faults.systemInfoCallCode
                                                  : faults.lockWaitersCallCode;
}

int ReceiveCode(const Faults& faults, RemoteFunction function) {
    return function == RemoteFunction::SystemInfo ? faults.systemInfoReceiveCode
                                                  : faults.lockWaitersReceiveCode;
}

std::span<const ParameterLayout> ImportingParameters(RemoteFunction function) {
    if (function == RemoteFunction::SystemInfo) {
        return kSystemInfoImporting;
    }
    // The lock waiters have no importing parameters, so an empty span.
    return {};
}

std::array<char, kRfcsiLength> SystemInfoRecord(const SapSystem& system) {
    // Bytes that no field of SystemInfoFields covers keep the zero of this value-initialisation.
    std::array<char, kRfcsiLength> record{};
    for (const FieldLayout& field : SystemInfoFields()) {
        PutText(record.data(), field, SystemInfoValue(system, field.name));
    }
    return record;
}

void FillSystemInfo(const SapSystem& system, const RfcParameterEntry* importing) {
    // The caller's entries must end with one whose name is null; that entry stops the walk and is
    // not filled.
    for (const RfcParameterEntry* entry = importing; entry->name != nullptr; ++entry) {
        FillImportingValue(system, *entry);
    }
}

WaiterLine LockWaiterAt(const SapSystem& system, std::uint32_t number) {
    // Numbers up to the count of given lines return those lines (number 1 is index 0); number must
    // be at least 1.
    if (number <= system.waiterLines.size()) {
        return system.waiterLines[number - 1];
    }
    // The generated lines are numbered from 1 after the given ones.
    const auto generated = number - static_cast<std::uint32_t>(system.waiterLines.size());
    constexpr std::string_view kObjects[] = {"SAPSR3.VBHDR", "SAPSR3.NRIV", "SAPSR3.DDLOG"};
    const auto n = static_cast<std::int32_t>(generated);
    return WaiterLine{std::string(kObjects[(generated - 1) % std::size(kObjects)]),
                      200 + n,
                      system.hostName,
                      4000 + n,
                      300 + n,
                      system.hostName,
                      5000 + n,
                      60 * n,
                      30 * n,
                      6,
                      "simulated lock waiter " + std::to_string(generated)};
}

std::optional<std::string> WaiterText(const WaiterLine& line, std::string_view field) {
    // Each entry points into line, and the found text is copied out; an unknown name gives
    // nullopt.
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"OBJ_NAME", &line.object},
        {"H_HOSTNAME", &line.holderHost},
        {"W_HOSTNAME", &line.waiterHost},
        {"ADD_INFO", &line.addInfo},
    };
    for (const auto& [name, text] : texts) {
        if (name == field) {
            return *text;
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> WaiterNumber(const WaiterLine& line, std::string_view field) {
    // LOCK_LEVEL is looked up here like the other integers; PutInteger narrows it to its 2-byte
    // field.
    const std::pair<std::string_view, std::int32_t> numbers[] = {
        {"HOLDER_SID", line.holderSession}, {"HOLDER_PID", line.holderProcess},
        {"WAITER_SID", line.waiterSession}, {"WAITER_PID", line.waiterProcess},
        {"HELD_SINCE", line.heldSeconds},   {"WAITSSINCE", line.waitedSeconds},
        {"LOCK_LEVEL", line.lockLevel},
    };
    for (const auto& [name, number] : numbers) {
        if (name == field) {
            return number;
        }
    }
    return std::nullopt;
}

std::array<char, kLockWaiterLineLength> LockWaiterLine(const SapSystem& system,
                                                       std::uint32_t number) {
    // Char fields take the texts and every other type is written as an integer; bytes between and
    // after fields stay zero, as the alignment and padding checks in the tests expect.
    const WaiterLine waiter = LockWaiterAt(system, number);
    std::array<char, kLockWaiterLineLength> line{};
    for (const FieldLayout& field : LockWaiterFields()) {
        if (field.type == kRfcTypeChar) {
            PutText(line.data(), field, WaiterText(waiter, field.name).value_or(""));
        } else {
            PutInteger(line.data(), field, WaiterNumber(waiter, field.name).value_or(0));
        }
    }
    return line;
}

}  // namespace trevalunda::rfcsim
