/*
 * Calls two remote function modules through the classic library. Each public call first installs
 * its structure description and keeps the type handle in a member, so later calls on the same
 * object reuse it. It then builds arrays of parameters and tables, each closed by an entry with a
 * null name, whose names are copies held in a NameBuffer that lives for the call. Call sends the
 * request with RfcCall, collects the answer with RfcReceive and returns the library's outcome code
 * unchanged. ClassicCallEnding and ExceptionFor turn that code into the sensor's ending.
 */
#include "rfc/classic/remote_calls.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "output/run_log.h"
#include "rfc/classic/classic_functions.h"
#include "rfc/classic/error_report.h"
#include "rfc/classic/structures.h"
#include "rfc/rfc_client.h"

namespace trevalunda {
namespace {

constexpr std::size_t kExceptionLimit = 255;  // the exception text buffer holds 256 bytes

// Names handed to the library: it takes them as modifiable texts, so each call gets copies.
class NameBuffer {
  public:
    // Each name is copied into its own vector with a zero byte at the end. Moving a std::vector
    // keeps its buffer, so pointers handed out earlier stay valid while the outer vector grows,
    // but only as long as the NameBuffer lives.
    char* Add(std::string_view name) {
        names_.emplace_back(name.begin(), name.end());
        names_.back().push_back('\0');
        return names_.back().data();
    }

  private:
    std::vector<std::vector<char>> names_;
};

RfcParameterEntry Parameter(NameBuffer& names, std::string_view name, std::uint32_t type,
                            std::uint32_t length, void* value) {
    // The length passed is that of the name itself; the terminating zero byte that Add appends is
    // not counted.
    return {names.Add(name), static_cast<std::uint32_t>(name.size()), type, length, value};
}

std::vector<RfcElementRow> ElementRows(NameBuffer& names,
                                       const std::vector<StructureField>& fields) {
    std::vector<RfcElementRow> rows;
    for (const StructureField& field : fields) {
        // Every row points at a name copy in names, so names must outlive the RfcInstallStructure
        // call; the last two values of each row are left 0.
        rows.push_back({names.Add(field.name), field.type, field.length, 0, 0});
    }
    return rows;
}

}  // namespace

CallEnding ClassicCallEnding(int code) {
    // Only codes 0 to 3 have endings of their own; any other code, negative ones included, becomes
    // OtherFailure.
    switch (code) {
        case kRfcOk:
            return CallEnding::Answered;
        case kRfcFailure:
            return CallEnding::CommunicationFailure;
        case kRfcException:
            return CallEnding::Exception;
        case kRfcSystemException:
            return CallEnding::SystemException;
        default:
            return CallEnding::OtherFailure;
    }
}

std::string ExceptionFor(CallEnding ending, const std::string& exceptionText) {
    // A system exception's text, although Call captures it, is not handed on here; only an ABAP
    // exception carries its name.
    return ending == CallEnding::Exception ? exceptionText : std::string();
}

RemoteCalls::RemoteCalls(const RfcFunctions& functions, RunLog& log)
    : functions_(functions), log_(log) {}

Status RemoteCalls::InstallStructure(std::string_view name,
                                     const std::vector<StructureField>& fields,
                                     std::uint32_t& typeHandle) {
    // A nonzero handle means an earlier call on this object already installed the structure, so
    // each structure is installed at most once per object.
    if (typeHandle != 0) {
        return std::nullopt;
    }
    NameBuffer names;
    std::vector<RfcElementRow> rows = ElementRows(names, fields);
    if (functions_.RfcInstallStructure(names.Add(name), rows.data(),
                                       static_cast<std::uint32_t>(rows.size()), &typeHandle) != 0) {
        return RfcLibraryError(functions_, "RfcInstallStructure");
    }
    return std::nullopt;
}

int RemoteCalls::Call(RfcHandle handle, std::string_view function, RfcTableEntry* tables,
                      RfcParameterEntry* importing, std::string& exception) {
    NameBuffer names;
    // No export parameters are sent, so the list holds only the end marker with its null name.
    RfcParameterEntry noExports[] = {{nullptr, 0, 0, 0, nullptr}};
    const int sent = functions_.RfcCall(handle, names.Add(function), noExports, tables);
    log_.WriteTraceLine(handle, "RfcCall called", "");
    // When sending fails, RfcReceive is not called and the exception is left as the caller passed
    // it in.
    if (sent != kRfcOk) {
        return sent;
    }
    char* exceptionText = nullptr;
    const int code = functions_.RfcReceive(handle, importing, tables, &exceptionText);
    log_.WriteTraceLine(handle, "RfcReceive called", "");
    // The text is read only for codes 2 and 3 and only when the library set the pointer. strnlen
    // stops after 255 bytes, so a text with no terminator is never read past its buffer.
    if ((code == kRfcException || code == kRfcSystemException) && exceptionText != nullptr) {
        exception.assign(exceptionText, ::strnlen(exceptionText, kExceptionLimit));
    }
    return code;
}

Result<int> RemoteCalls::CallSystemInfo(RfcHandle handle, SystemInfoFields& fields,
                                        std::string& exception) {
    // A Status holds a value only on failure; such a failure comes back as the Result's error
    // rather than as an outcome code.
    if (Status failed = InstallStructure("RFCSI", SystemInfoStructure(), systemInfoType_)) {
        return *failed;
    }
    NameBuffer names;
    // Each entry points at a field of fields, so the library writes the answer straight into the
    // caller's struct. Lengths 4 and 1 match int32 and char, and RFCSI_EXPORT uses the installed
    // type with kRfcsiLength bytes.
    RfcParameterEntry importing[] = {
        Parameter(names, "CURRENT_RESOURCES", kRfcTypeInt, 4, &fields.currentResources),
        Parameter(names, "DIALOG_USER_TYPE", kRfcTypeChar, 1, &fields.dialogUserType),
        Parameter(names, "MAXIMAL_RESOURCES", kRfcTypeInt, 4, &fields.maximalResources),
        Parameter(names, "RECOMMENDED_DELAY", kRfcTypeInt, 4, &fields.recommendedDelay),
        Parameter(names, "RFCSI_EXPORT", systemInfoType_, kRfcsiLength,
                  fields.systemInformation.data()),
        Parameter(names, "RFC_LOGIN_COMPLETE", kRfcTypeChar, 1, &fields.loginComplete),
        {nullptr, 0, 0, 0, nullptr},
    };
    RfcTableEntry noTables[] = {{nullptr, 0, 0, 0, nullptr, 0, 0}};
    return Call(handle, kSystemInfoStep, noTables, importing, exception);
}

Result<int> RemoteCalls::CallLockWaiters(RfcHandle handle, void* table, std::string& exception) {
    if (Status failed = InstallStructure("EXCLLCKWTS", LockWaiterStructure(), lockWaitersType_)) {
        return *failed;
    }
    NameBuffer names;
    constexpr std::string_view kTable = "EXCLUSIVE_LOCK_WAITERS";
    // The caller's table goes in with the installed type and a line length of 276 bytes; the
    // library fills it, and the caller reads its lines afterwards.
    RfcTableEntry tables[] = {
        {names.Add(kTable), static_cast<std::uint32_t>(kTable.size()), lockWaitersType_,
         static_cast<std::uint32_t>(kLockWaiterLineLength), table, 0, 0},
        {nullptr, 0, 0, 0, nullptr, 0, 0},
    };
    RfcParameterEntry noImports[] = {{nullptr, 0, 0, 0, nullptr}};
    return Call(handle, kLockWaitersStep, tables, noImports, exception);
}

}  // namespace trevalunda
