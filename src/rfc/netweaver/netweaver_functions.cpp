/*
 * Tells the NetWeaver library apart by whether it resolves kNetWeaverMark, then resolves its
 * functions through two FunctionResolver chains. The first chain holds the required functions, and
 * the name Missing reports for it is returned. The second chain's result is not checked, so its
 * functions may stay absent; MissingRowFunction later names the first of the four row functions
 * that is null.
 */
#include "rfc/netweaver/netweaver_functions.h"

#include "rfc/library_functions.h"

namespace trevalunda {

bool IsNetWeaverLibrary(const platform::SharedLibrary& library) {
    return library.Resolve(std::string(kNetWeaverMark)) != nullptr;
}

const char* ResolveNetWeaverFunctions(const platform::SharedLibrary& library, NwRfcFunctions& f) {
    FunctionResolver resolve(library);
    resolve("RfcOpenConnection", f.RfcOpenConnection)("RfcCloseConnection", f.RfcCloseConnection)(
        "RfcGetFunctionDesc", f.RfcGetFunctionDesc)("RfcCreateFunction", f.RfcCreateFunction)(
        "RfcDestroyFunction", f.RfcDestroyFunction)("RfcInvoke", f.RfcInvoke)(
        "RfcGetStructure", f.RfcGetStructure)("RfcGetChars", f.RfcGetChars)(
        "RfcGetTable", f.RfcGetTable)("RfcGetRowCount", f.RfcGetRowCount)("RfcSetIniPath",
                                                                          f.RfcSetIniPath);
    const char* missing = resolve.Missing();
    // The optional chain's own Missing result is ignored, so these functions never make resolving
    // fail.
    FunctionResolver optional(library);
    optional("RfcCancel", f.RfcCancel)("RfcMoveTo", f.RfcMoveTo)(
        "RfcGetCurrentRow", f.RfcGetCurrentRow)("RfcGetInt", f.RfcGetInt)("RfcGetInt2",
                                                                          f.RfcGetInt2);
    return missing;
}

std::string_view MissingRowFunction(const NwRfcFunctions& functions) {
    // The checks run in a fixed order and name only the first absent function; an empty view means
    // all four are present.
    if (functions.RfcMoveTo == nullptr) {
        return "RfcMoveTo";
    }
    if (functions.RfcGetCurrentRow == nullptr) {
        return "RfcGetCurrentRow";
    }
    if (functions.RfcGetInt == nullptr) {
        return "RfcGetInt";
    }
    if (functions.RfcGetInt2 == nullptr) {
        return "RfcGetInt2";
    }
    return {};
}

}  // namespace trevalunda
