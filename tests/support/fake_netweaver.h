#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "netweaver_rfc_api.h"
#include "rfc/netweaver/netweaver_functions.h"

namespace trevalunda::testing {

// A scripted NetWeaver RFC library for unit tests: plain C functions over one shared state,
// which each test resets. It records the calls and answers as the test says.
struct FakeNetWeaverState {
    std::vector<std::string> calls;
    std::map<std::string, std::string> logonParameters;
    std::string iniPath;
    // How the library answers: the step named here fails with this error info.
    std::string failingStep;  // "open", "desc", "create", "invoke", "structure", "chars", ...
    int failureCode = 0;
    std::u16string failureKey;
    std::u16string failureMessage;
    std::map<std::string, std::u16string> chars{{"RFCDBSYS", u"ORACLE    "},
                                                {"RFCHOST", u"hprd    "}};
    unsigned rows = 4;
    int liveFunctions = 0;
    // The rows of the lock waiters' table, for a library with the row functions: text fields
    // blank-padded as the library hands them out, integer fields by name.
    struct Row {
        std::map<std::string, std::u16string> chars;
        std::map<std::string, std::int32_t> ints;
        std::int16_t level = 0;
    };
    std::vector<Row> tableRows;
    unsigned currentRow = 0;
    // The row at which the failing row step ("moveto", "currentrow", "rowchars", "int",
    // "int2") fails; any row when negative.
    int failingRow = -1;
};

inline FakeNetWeaverState fakeNetWeaver;

inline std::string Narrow(const char16_t* text) {
    return text != nullptr ? TextFromUtf16(text) : "(null)";
}

// Fills the error info when the step is the one that fails; true then.
inline bool FailsAt(const char* step, NwRfcErrorInfo* info) {
    *info = NwRfcErrorInfo{};
    if (fakeNetWeaver.failingStep != step) {
        return false;
    }
    info->code = fakeNetWeaver.failureCode;
    fakeNetWeaver.failureKey.copy(info->key, 127);
    fakeNetWeaver.failureMessage.copy(info->message, 511);
    return true;
}

inline int kFakeConnection = 0;
inline int kFakeDescription = 0;
inline int kFakeFunction = 0;
inline int kFakeContainer = 0;
inline int kFakeRow = 0;

// FailsAt for a step of reading the rows, at the row that the test names.
inline bool FailsAtRow(const char* step, NwRfcErrorInfo* info) {
    const bool thisRow =
        fakeNetWeaver.failingRow < 0 ||
        static_cast<unsigned>(fakeNetWeaver.failingRow) == fakeNetWeaver.currentRow;
    if (!thisRow) {
        *info = NwRfcErrorInfo{};
        return false;
    }
    return FailsAt(step, info);
}

extern "C" {
inline NwRfcConnectionHandle FakeOpenConnection(const NwRfcConnectionParameter* parameters,
                                                unsigned count, NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcOpenConnection");
    for (unsigned i = 0; i < count; ++i) {
        fakeNetWeaver.logonParameters[Narrow(parameters[i].name)] = Narrow(parameters[i].value);
    }
    return FailsAt("open", info) ? nullptr
                                 : reinterpret_cast<NwRfcConnectionHandle>(&kFakeConnection);
}
inline NwRfcReturnCode FakeCloseConnection(NwRfcConnectionHandle, NwRfcErrorInfo*) {
    fakeNetWeaver.calls.push_back("RfcCloseConnection");
    return 0;
}
inline NwRfcFunctionDescHandle FakeGetFunctionDesc(NwRfcConnectionHandle, const char16_t* name,
                                                   NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcGetFunctionDesc " + Narrow(name));
    return FailsAt("desc", info) ? nullptr
                                 : reinterpret_cast<NwRfcFunctionDescHandle>(&kFakeDescription);
}
inline NwRfcFunctionHandle FakeCreateFunction(NwRfcFunctionDescHandle, NwRfcErrorInfo* info) {
    if (FailsAt("create", info)) {
        return nullptr;
    }
    ++fakeNetWeaver.liveFunctions;
    return reinterpret_cast<NwRfcFunctionHandle>(&kFakeFunction);
}
inline NwRfcReturnCode FakeDestroyFunction(NwRfcFunctionHandle, NwRfcErrorInfo*) {
    --fakeNetWeaver.liveFunctions;
    return 0;
}
inline NwRfcReturnCode FakeInvoke(NwRfcConnectionHandle, NwRfcFunctionHandle,
                                  NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcInvoke");
    return FailsAt("invoke", info) ? info->code : 0;
}
inline NwRfcReturnCode FakeGetStructure(NwRfcDataContainer, const char16_t* name,
                                        NwRfcStructureHandle* structure, NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcGetStructure " + Narrow(name));
    *structure = &kFakeContainer;
    return FailsAt("structure", info) ? info->code : 0;
}
inline NwRfcReturnCode FakeGetChars(NwRfcDataContainer container, const char16_t* field,
                                    char16_t* buffer, unsigned length, NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcGetChars " + Narrow(field) + " " + std::to_string(length));
    if (container == &kFakeRow) {
        if (FailsAtRow("rowchars", info)) {
            return info->code;
        }
        std::u16string value =
            fakeNetWeaver.tableRows.at(fakeNetWeaver.currentRow).chars[Narrow(field)];
        value.resize(length, u' ');
        value.copy(buffer, length);
        return 0;
    }
    if (FailsAt("chars", info)) {
        return info->code;
    }
    fakeNetWeaver.chars[Narrow(field)].copy(buffer, length);
    return 0;
}
inline NwRfcReturnCode FakeGetTable(NwRfcDataContainer, const char16_t* name,
                                    NwRfcTableHandle* table, NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcGetTable " + Narrow(name));
    *table = &kFakeContainer;
    return FailsAt("table", info) ? info->code : 0;
}
inline NwRfcReturnCode FakeGetRowCount(NwRfcTableHandle, unsigned* count, NwRfcErrorInfo* info) {
    if (FailsAt("rows", info)) {
        return info->code;
    }
    *count = fakeNetWeaver.rows;
    return 0;
}
inline NwRfcReturnCode FakeSetIniPath(const char16_t* folder, NwRfcErrorInfo*) {
    fakeNetWeaver.calls.push_back("RfcSetIniPath");
    fakeNetWeaver.iniPath = Narrow(folder);
    return 0;
}
inline NwRfcReturnCode FakeMoveTo(NwRfcTableHandle, unsigned index, NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcMoveTo " + std::to_string(index));
    fakeNetWeaver.currentRow = index;
    return FailsAtRow("moveto", info) ? info->code : 0;
}
inline NwRfcStructureHandle FakeGetCurrentRow(NwRfcTableHandle, NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcGetCurrentRow");
    return FailsAtRow("currentrow", info) ? nullptr : &kFakeRow;
}
inline NwRfcReturnCode FakeGetInt(NwRfcDataContainer, const char16_t* field, std::int32_t* value,
                                  NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcGetInt " + Narrow(field));
    if (FailsAtRow("int", info)) {
        return info->code;
    }
    *value = fakeNetWeaver.tableRows.at(fakeNetWeaver.currentRow).ints[Narrow(field)];
    return 0;
}
inline NwRfcReturnCode FakeGetInt2(NwRfcDataContainer, const char16_t* field, std::int16_t* value,
                                   NwRfcErrorInfo* info) {
    fakeNetWeaver.calls.push_back("RfcGetInt2 " + Narrow(field));
    if (FailsAtRow("int2", info)) {
        return info->code;
    }
    *value = fakeNetWeaver.tableRows.at(fakeNetWeaver.currentRow).level;
    return 0;
}
}

// A library without RfcCancel and without the functions that read rows.
inline NwRfcFunctions FakeNetWeaverFunctions() {
    fakeNetWeaver = FakeNetWeaverState{};
    return {FakeOpenConnection,  FakeCloseConnection, FakeGetFunctionDesc, FakeCreateFunction,
            FakeDestroyFunction, FakeInvoke,          FakeGetStructure,    FakeGetChars,
            FakeGetTable,        FakeGetRowCount,     FakeSetIniPath};
}

// The same library with the functions that read a table's rows.
inline NwRfcFunctions FakeNetWeaverFunctionsWithRows() {
    NwRfcFunctions functions = FakeNetWeaverFunctions();
    functions.RfcMoveTo = FakeMoveTo;
    functions.RfcGetCurrentRow = FakeGetCurrentRow;
    functions.RfcGetInt = FakeGetInt;
    functions.RfcGetInt2 = FakeGetInt2;
    return functions;
}

}  // namespace trevalunda::testing
