#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "netweaver_rfc_api.h"
#include "rfcsim/hang.h"
#include "rfcsim/journal.h"
#include "rfcsim/landscape.h"
#include "rfcsim/netweaver_checks.h"
#include "rfcsim/netweaver_errors.h"
#include "rfcsim/netweaver_handles.h"
#include "rfcsim/remote_functions.h"

namespace trevalunda::rfcsim {

// rfcsimnw, the simulated NetWeaver RFC library: the state behind its twelve exported
// functions, over the same landscape, journal and trace file as rfcsim, in the folder given
// (the working folder for the exported functions, a temporary folder in tests). Each member
// function does what the exported function of the same name does. Calls come from any number
// of threads, each thread with a connection of its own: each call holds the library's lock,
// except while it waits at a hang or delay, so that other threads' calls go on meanwhile and
// RfcCancel can end the wait of an RfcInvoke.
class NetWeaverSimulator {
  public:
    explicit NetWeaverSimulator(std::filesystem::path folder);

    NwRfcReturnCode RfcSetIniPath(const char16_t* folder, NwRfcErrorInfo* errorInfo);
    NwRfcConnectionHandle RfcOpenConnection(const NwRfcConnectionParameter* parameters,
                                            unsigned count, NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcCloseConnection(NwRfcConnectionHandle connection, NwRfcErrorInfo* errorInfo);
    NwRfcFunctionDescHandle RfcGetFunctionDesc(NwRfcConnectionHandle connection,
                                               const char16_t* functionName,
                                               NwRfcErrorInfo* errorInfo);
    NwRfcFunctionHandle RfcCreateFunction(NwRfcFunctionDescHandle description,
                                          NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcDestroyFunction(NwRfcFunctionHandle function, NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcInvoke(NwRfcConnectionHandle connection, NwRfcFunctionHandle function,
                              NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcGetStructure(NwRfcDataContainer container, const char16_t* name,
                                    NwRfcStructureHandle* structure, NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcGetChars(NwRfcDataContainer container, const char16_t* fieldName,
                                char16_t* buffer, unsigned length, NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcGetTable(NwRfcDataContainer container, const char16_t* name,
                                NwRfcTableHandle* table, NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcGetRowCount(NwRfcTableHandle table, unsigned* count,
                                   NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcCancel(NwRfcConnectionHandle connection, NwRfcErrorInfo* errorInfo);
    // Reading the rows of the lock waiters' table (netweaver_rows.cpp); RfcGetChars reads a
    // row's text fields too.
    NwRfcReturnCode RfcMoveTo(NwRfcTableHandle table, unsigned index, NwRfcErrorInfo* errorInfo);
    NwRfcStructureHandle RfcGetCurrentRow(NwRfcTableHandle table, NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcGetInt(NwRfcDataContainer container, const char16_t* fieldName,
                              std::int32_t* value, NwRfcErrorInfo* errorInfo);
    NwRfcReturnCode RfcGetInt2(NwRfcDataContainer container, const char16_t* fieldName,
                               std::int16_t* value, NwRfcErrorInfo* errorInfo);

    // When the library is unloaded: every connection closed or cancelled and every function
    // destroyed, an interface mismatch otherwise; unless a call is still under way (waiting at
    // a hang or delay, or running in another thread): the process then ends without the check.
    // True when no call was under way.
    bool CheckAllReleasedAtUnload();

    // How many calls wait at a hang or delay right now.
    std::size_t CallsWaiting();

    // What RfcGetStructure or RfcGetTable hands out (defined beside them).
    struct FunctionPart;

  private:
    using Lock = std::unique_lock<std::mutex>;

    // The connection a waiting call runs on, which counts as busy with the operation
    // meanwhile, and whether RfcCancel ends the wait.
    struct CallOnConnection {
        HandleEntry* connection = nullptr;  // none for a logon
        std::string_view operation;
        bool cancellable = false;
    };

    // Where a logon got to: the connection, or why there is none.
    struct LogonOutcome {
        std::uintptr_t connection = 0;
        std::optional<NetWeaverFailure> failure;
    };

    const SapSystem& System(std::size_t index) const;
    LogonOutcome Logon(Lock& lock, const LogonParameters& logon);
    // Waits as long as the step takes, a hang's journal line first. The library's lock is let
    // go meanwhile; the call's connection is busy until the wait ends.
    void WaitAtStep(Lock& lock, const StepWait& wait, CallOnConnection call);
    // Every connection closed or cancelled and every function destroyed; an interface
    // mismatch that names the occasion otherwise.
    void CheckAllReleased(std::string_view occasion);
    // A remote call may start just after another thread cancelled its connection: SAP's
    // library refuses it then as an invalid handle, and so does rfcsimnw. Closing or cancelling
    // a cancelled connection stays a mismatch, as the caller decides those itself.
    bool RefusedAsCancelled(const void* connection, NwRfcErrorInfo& info);
    // Traces the failure and fills the error info with it.
    void Fail(const SapSystem* system, const NetWeaverFailure& failure, NwRfcErrorInfo& info);
    // The container must be a function of the one expected that holds an answer.
    void CheckFunction(NwRfcDataContainer container, RemoteFunction expected, std::string_view part,
                       const std::string& operation);
    // The system whose answer the function holds; an interface mismatch when it holds none.
    const SapSystem& AnsweringSystem(std::uintptr_t function, std::string_view operation);
    // RfcGetStructure and RfcGetTable: the part of a function that holds an answer.
    NwRfcReturnCode HandOutPart(const FunctionPart& part, NwRfcDataContainer container,
                                const char16_t* name, void** handed, NwRfcErrorInfo* errorInfo);
    // The structure or table of a function, handed out once and then again.
    std::uintptr_t PartOf(std::uintptr_t function, HandleKind kind);

    // The lock waiters' table that a function holds after a successful RfcInvoke, as the
    // library holds the rows it received: the rows, the one moved to, and how often each row
    // function was called, which the journal sums up when the function is destroyed.
    struct RowReads {
        std::uint64_t moveTo = 0;
        std::uint64_t currentRow = 0;
        std::uint64_t chars = 0;
        std::uint64_t ints = 0;
        std::uint64_t int2s = 0;
    };
    // A row as the library holds it: the texts in UTF-16 and the integers, each at the place
    // that its field has among the fields of its kind in EXCLLCKWTS.
    struct ReceivedRow {
        std::array<std::u16string, 4> texts;
        std::array<std::int32_t, 7> numbers;
    };
    struct ReceivedTable {
        std::vector<ReceivedRow> rows;
        std::optional<std::uint32_t> current;
        RowReads reads;
    };
    // Takes the system's lock waiters into the table of the function, as RfcInvoke receives them.
    void ReceiveRows(std::uintptr_t function, const SapSystem& system);
    // The table of the function that the table or row handle belongs to; an interface mismatch
    // when the function holds none.
    ReceivedTable& TableOf(std::uintptr_t function, std::string_view operation);
    // RfcGetChars on a row: a text field of the lock waiters' line. The caller holds the lock.
    NwRfcReturnCode RowChars(NwRfcDataContainer row, const char16_t* fieldName, char16_t* buffer,
                             unsigned length, NwRfcErrorInfo* errorInfo);
    // The row that a row handle stands for, with its field checked to be of the type given;
    // counts the read.
    struct RowField {
        const SapSystem* system;
        const ReceivedRow* line;
        std::uint32_t row;       // counted from 1
        std::string_view field;  // its name
        std::uint32_t length;    // its length
        std::size_t slot;        // its place in the row's texts or numbers
    };
    RowField CheckedRowField(NwRfcDataContainer row, const char16_t* fieldName, std::uint32_t type,
                             std::uint64_t RowReads::*count, std::string_view operation,
                             std::string_view fieldWhat);
    // Fails the call when the system's faults say so; true then, with the journal's line for
    // the code it returns.
    using JournalLineFor = std::function<std::string(NwRfcReturnCode)>;
    bool RowReadFails(const RowField& read, std::string_view operation, NwRfcErrorInfo& info,
                      const JournalLineFor& journalLine);
    // Writes the sum of the row functions' calls on the function's table and forgets the table.
    void ForgetTable(std::uintptr_t function);

    std::filesystem::path folder_;
    std::filesystem::path iniFolder_;  // where sapnwrfc.ini is looked for
    Journal journal_;
    LandscapeFile landscape_;
    HandleRegistry handles_;
    // The descriptions handed out for a system's functions, by system and function.
    std::unordered_map<std::size_t, std::map<RemoteFunction, std::uintptr_t>> descriptions_;
    // The lock waiters' tables received, by function.
    std::unordered_map<std::uintptr_t, ReceivedTable> tables_;

    std::mutex lock_;
    std::size_t callsWaiting_ = 0;
};

}  // namespace trevalunda::rfcsim
