#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "netweaver_rfc_api.h"
#include "rfcsim/netweaver_checks.h"

namespace trevalunda::rfcsim {

// The journal lines of rfcsimnw, one for each call. Handles show as their numbers, texts in
// double quotes as passed (in UTF-8), the password masked. A call that hands out a handle
// shows "-> <handle>", or "-> 0 code=<n>" when it fails; any other call shows "-> <code>".
// The lines of the calls that open or close a connection end with " open=<n>": how many
// connections are open right after the call.
std::string SetIniPathLine(std::string_view folder);
std::string OpenConnectionLine(const LogonParameters& logon, std::uintptr_t connection,
                               NwRfcReturnCode code, std::size_t openConnections);
std::string CloseConnectionLine(std::uintptr_t connection, NwRfcReturnCode code,
                                std::size_t openConnections);
std::string GetFunctionDescLine(std::uintptr_t connection, std::string_view function,
                                std::uintptr_t description, NwRfcReturnCode code);
std::string CreateFunctionLine(std::uintptr_t description, std::uintptr_t function);
std::string DestroyFunctionLine(std::uintptr_t function);
std::string InvokeLine(std::uintptr_t connection, std::uintptr_t function, NwRfcReturnCode code);
// RfcGetStructure and RfcGetTable: "... -> 0 structure=<n>", "... -> 0 table=<n>".
std::string GetPartLine(std::string_view operation, std::uintptr_t container, std::string_view name,
                        std::string_view noun, std::uintptr_t part);
std::string GetCharsLine(std::uintptr_t structure, std::string_view field, unsigned length);
std::string GetRowCountLine(std::uintptr_t table, unsigned count);
// A cancel of a connection with no call under way on it ends with " idle".
std::string CancelLine(std::uintptr_t connection, std::size_t openConnections, bool idle);
// The row functions write a line only when they fail ("RfcMoveTo <table> <index> -> <code>",
// "RfcGetCurrentRow <table> -> 0 code=<code>", "RfcGetInt <row> "<field>" -> <code>"); the
// calls on a function's table are summed up in one line when the function is destroyed:
// "Rows <function> read: RfcMoveTo=<n> RfcGetCurrentRow=<n> RfcGetChars=<n> RfcGetInt=<n>
// RfcGetInt2=<n>".
std::string MoveToLine(std::uintptr_t table, unsigned index, NwRfcReturnCode code);
std::string GetCurrentRowLine(std::uintptr_t table, NwRfcReturnCode code);
std::string GetRowFieldLine(std::string_view operation, std::uintptr_t row, std::string_view field,
                            NwRfcReturnCode code);
std::string RowReadsLine(std::uintptr_t function, std::uint64_t moveTo, std::uint64_t currentRow,
                         std::uint64_t chars, std::uint64_t ints, std::uint64_t int2s);

}  // namespace trevalunda::rfcsim
