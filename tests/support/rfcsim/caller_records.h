/*
 * Builds the records a caller hands to the classic RFC simulator (open options, structure
 * descriptions, an importing parameter list and a table list) and keeps every text those records
 * point at inside the same object. The RFC entries hold data() pointers into member strings and
 * vectors, so an object must outlive any call given its entries; the structures deleting copies
 * would otherwise yield copies pointing into the original's texts. OpenRequest rebuilds its
 * pointer records on each Options() call, so fields changed before that call take effect.
 * Parameter and table lists end with a zero-initialized entry.
 */
#pragma once

// The records a caller of the library passes, built the way the sensor builds them, with
// the texts they point at kept alive by the record. Tests change a field to break one rule.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "classic_rfc_api.h"

namespace trevalunda::rfcsim::testing {

// A text field of a record: a text or null.
class NullableText {
  public:
    // A null text is stored as an empty string plus the flag, so Pointer can tell null apart from
    // an empty text.
    NullableText(const char* text)  // NOLINT(google-explicit-constructor)
        : text_(text == nullptr ? "" : text), null_(text == nullptr) {}

    // The pointer goes into this object's own string and holds only while the object is neither
    // changed nor moved.
    char* Pointer() { return null_ ? nullptr : text_.data(); }

  private:
    std::string text_;
    bool null_;
};

// RfcOpen's options; R/3 (mode 0) unless the mode is set to 1.
struct OpenRequest {
    NullableText destination = "PRD";
    std::int32_t mode = kRfcModeR3;
    NullableText client = "100";
    NullableText user = "MONITOR     ";
    NullableText password = "secret    ";
    NullableText language = "E";
    std::int32_t trace = 0;
    NullableText host = "sapprd";
    std::int32_t systemNumber = 0;
    NullableText gatewayHost = nullptr;
    NullableText gatewayService = nullptr;
    // When set, the connection-options pointer in RfcOpenOptions is null whatever the mode.
    bool withoutConnectionOptions = false;

    RfcR3Options r3{};
    RfcR2Options r2{};
    RfcOpenOptions options{};

    // All three records are rebuilt here from the current fields and point into this request, so
    // the request must stay in place until the library call using the result returns.
    RfcOpenOptions* Options() {
        r3 = RfcR3Options{host.Pointer(), systemNumber, gatewayHost.Pointer(),
                          gatewayService.Pointer()};
        r2 = RfcR2Options{gatewayHost.Pointer(), gatewayService.Pointer()};
        // Any mode other than kRfcModeR2, including out-of-range values, gets the R/3 record.
        void* connection = mode == kRfcModeR2 ? static_cast<void*>(&r2) : static_cast<void*>(&r3);
        options = RfcOpenOptions{
            destination.Pointer(), mode,           withoutConnectionOptions ? nullptr : connection,
            client.Pointer(),      user.Pointer(), password.Pointer(),
            language.Pointer(),    trace};
        return &options;
    }
};

// A structure description as the sensor installs it: names, types and lengths of the
// fields in order, decimals and offsets 0.
struct StructureDescription {
    std::string name;
    std::vector<std::string> fieldNames;
    std::vector<RfcElementRow> rows;

    struct Field {
        const char* name;
        std::uint32_t type;
        std::uint32_t length;
    };

    StructureDescription(std::string structure, const std::vector<Field>& fields)
        : name(std::move(structure)) {
        fieldNames.reserve(fields.size());
        for (const Field& field : fields) {
            fieldNames.emplace_back(field.name);
        }
        // Pointers are taken only after every name is in fieldNames, so growing the vector cannot
        // move the strings they point at.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            rows.push_back(
                RfcElementRow{fieldNames[i].data(), fields[i].type, fields[i].length, 0, 0});
        }
    }

    StructureDescription(const StructureDescription&) = delete;
    StructureDescription& operator=(const StructureDescription&) = delete;

    // Truncates the row count to the 32-bit count the install call takes.
    std::uint32_t Count() const { return static_cast<std::uint32_t>(rows.size()); }
};

inline StructureDescription SystemInfoDescription() {
    // Fields lie back to back in this order, so RFCSYSID starts at 3+4+3+3+32+8 = 53, the position
    // SystemOf reads, and the lengths total 200.
    return StructureDescription("RFCSI", {{"RFCPROTO", 0, 3},
                                          {"RFCCHARTYP", 0, 4},
                                          {"RFCINTTYP", 0, 3},
                                          {"RFCFLOTYP", 0, 3},
                                          {"RFCDEST", 0, 32},
                                          {"RFCHOST", 0, 8},
                                          {"RFCSYSID", 0, 8},
                                          {"RFCDATABS", 0, 8},
                                          {"RFCDBHOST", 0, 32},
                                          {"RFCDBSYS", 0, 10},
                                          {"RFCSAPRL", 0, 4},
                                          {"RFCMACH", 0, 5},
                                          {"RFCOPSYS", 0, 10},
                                          {"RFCTZONE", 0, 6},
                                          {"RFCDAYST", 0, 1},
                                          {"RFCIPADDR", 0, 15},
                                          {"RFCKERNRL", 0, 4},
                                          {"RFCSI_RESV", 0, 44}});
}

inline StructureDescription LockWaiterDescription() {
    return StructureDescription("EXCLLCKWTS", {{"OBJ_NAME", 0, 81},
                                               {"HOLDER_SID", 8, 4},
                                               {"H_HOSTNAME", 0, 32},
                                               {"HOLDER_PID", 8, 4},
                                               {"WAITER_SID", 8, 4},
                                               {"W_HOSTNAME", 0, 32},
                                               {"WAITER_PID", 8, 4},
                                               {"HELD_SINCE", 8, 4},
                                               {"WAITSSINCE", 8, 4},
                                               {"LOCK_LEVEL", 9, 2},
                                               {"ADD_INFO", 0, 100}});
}

// The receiving fields of RFC_SYSTEM_INFO and the importing list that points at them.
struct SystemInfoReceiver {
    std::int32_t currentResources = -1;
    char dialogUserType = '?';
    std::int32_t maximalResources = -1;
    std::int32_t recommendedDelay = -1;
    std::array<char, kRfcsiLength> record{};
    char loginComplete = '?';
    std::vector<std::string> names{"CURRENT_RESOURCES", "DIALOG_USER_TYPE", "MAXIMAL_RESOURCES",
                                   "RECOMMENDED_DELAY", "RFCSI_EXPORT",     "RFC_LOGIN_COMPLETE"};
    std::vector<RfcParameterEntry> entries;

    SystemInfoReceiver(const SystemInfoReceiver&) = delete;
    SystemInfoReceiver& operator=(const SystemInfoReceiver&) = delete;

    // rfcsiHandle, the handle an installed RFCSI description returned, becomes the type of
    // RFCSI_EXPORT; a failed install's 0 is passed on as it is.
    explicit SystemInfoReceiver(std::uint32_t rfcsiHandle) {
        void* values[] = {&currentResources, &dialogUserType, &maximalResources,
                          &recommendedDelay, record.data(),   &loginComplete};
        const std::uint32_t types[] = {kRfcTypeInt, kRfcTypeChar, kRfcTypeInt,
                                       kRfcTypeInt, rfcsiHandle,  kRfcTypeChar};
        const std::uint32_t lengths[] = {4, 1, 4, 4, kRfcsiLength, 1};
        // Each entry's name length comes from the string, and its value points at the matching
        // member above, in the order of names.
        for (std::size_t i = 0; i < names.size(); ++i) {
            entries.push_back(RfcParameterEntry{names[i].data(),
                                                static_cast<std::uint32_t>(names[i].size()),
                                                types[i], lengths[i], values[i]});
        }
        // The zero entry ends the importing list.
        entries.push_back(RfcParameterEntry{});
    }

    // A field of the record as a text, without its blank padding.
    std::string Field(std::size_t position, std::size_t length) const {
        std::string text(record.data() + position, length);
        // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // result is empty; position plus length is not checked against the record's size.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

// The table list of S_DB_EXCLUSIVE_LOCK_WAITERS around a table made by ItCreate.
struct LockWaiterTables {
    std::string name = "EXCLUSIVE_LOCK_WAITERS";
    // Only the first entry is filled; the second stays zero as the list's end.
    std::array<RfcTableEntry, 2> entries{};

    LockWaiterTables(const LockWaiterTables&) = delete;
    LockWaiterTables& operator=(const LockWaiterTables&) = delete;

    LockWaiterTables(std::uint32_t typeHandle, void* table) {
        // The table pointer is passed through as given and is not owned here; the name length
        // comes from the member string.
        entries[0] = RfcTableEntry{
            name.data(), static_cast<std::uint32_t>(name.size()), typeHandle, 0, table, 0, 0};
    }
    RfcTableEntry* List() { return entries.data(); }
};

// An empty parameter or table list: its end entry alone.
struct EmptyLists {
    // Both stay zero-initialized, so each list consists of its end entry alone.
    RfcParameterEntry parameters{};
    RfcTableEntry tables{};
};

}  // namespace trevalunda::rfcsim::testing
