#pragma once

#include <string_view>

#include "netweaver_rfc_api.h"

namespace trevalunda {

namespace platform {
class SharedLibrary;
}

// The functions of SAP's NetWeaver RFC library that the sensor calls. RfcCancel may be
// missing in old releases: it stays null then, and a system given up keeps its call to its
// thread. The functions that read a table's rows are needed only for the lines of the lock
// waiters: each stays null when the library lacks it, and only reading the lines is refused.
struct NwRfcFunctions {
    NwRfcOpenConnectionFunction RfcOpenConnection = nullptr;
    NwRfcCloseConnectionFunction RfcCloseConnection = nullptr;
    NwRfcGetFunctionDescFunction RfcGetFunctionDesc = nullptr;
    NwRfcCreateFunctionFunction RfcCreateFunction = nullptr;
    NwRfcDestroyFunctionFunction RfcDestroyFunction = nullptr;
    NwRfcInvokeFunction RfcInvoke = nullptr;
    NwRfcGetStructureFunction RfcGetStructure = nullptr;
    NwRfcGetCharsFunction RfcGetChars = nullptr;
    NwRfcGetTableFunction RfcGetTable = nullptr;
    NwRfcGetRowCountFunction RfcGetRowCount = nullptr;
    NwRfcSetIniPathFunction RfcSetIniPath = nullptr;
    NwRfcCancelFunction RfcCancel = nullptr;
    NwRfcMoveToFunction RfcMoveTo = nullptr;
    NwRfcGetCurrentRowFunction RfcGetCurrentRow = nullptr;
    NwRfcGetIntFunction RfcGetInt = nullptr;
    NwRfcGetInt2Function RfcGetInt2 = nullptr;
};

// True for a library that exports the NetWeaver interface: the function that opens its
// connections, which the classic library does not have.
bool IsNetWeaverLibrary(const platform::SharedLibrary& library);

// The function by whose export a NetWeaver RFC library is told from a classic one.
inline constexpr std::string_view kNetWeaverMark = "RfcOpenConnection";

// Resolves the functions by name into the table; the name of the first required one the
// library lacks, or null when all were found. RfcCancel and the functions that read rows are
// not required.
const char* ResolveNetWeaverFunctions(const platform::SharedLibrary& library,
                                      NwRfcFunctions& functions);

// The first function that reading a table's rows needs and the library lacks; empty when none.
std::string_view MissingRowFunction(const NwRfcFunctions& functions);

}  // namespace trevalunda
