#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "rfcsim/remote_functions.h"

namespace trevalunda::rfcsim {

class CancellableWait;

enum class HandleKind { Connection, Description, Function, Structure, Table, Row };

// What rfcsimnw handed out behind one handle.
struct HandleEntry {
    HandleKind kind;
    std::size_t system = 0;  // connection: the system reached; description: the system asked
    RemoteFunction function = RemoteFunction::SystemInfo;  // all but a connection
    std::uintptr_t owner = 0;  // structure, table, row: the function it belongs to
    bool released = false;     // a connection closed or cancelled, a function destroyed
    // Function: the system whose answer it holds after a successful RfcInvoke.
    std::optional<std::size_t> answeredBy = std::nullopt;
    // Function: its structure or table, once handed out; table: its row, once handed out.
    std::uintptr_t part = 0;
    std::uint32_t row = 0;  // row: the index of the table's row it stands for
    // Connection: closed by RfcCancel rather than RfcCloseConnection.
    bool cancelled = false;
    // Connection: the call that waits on it right now (empty when none), and the wait that
    // RfcCancel ends (null when nothing ends that call's wait early).
    std::string_view callUnderWay = {};
    CancellableWait* cancellableWait = nullptr;
};

// The handles rfcsimnw hands out: numbers 1, 2, 3 and so on for the life of the process, one
// count for all kinds, so that no two handles are ever equal and the journal shows them
// plainly. Released handles stay known, so that their use is named as such. Each call takes
// the same time however many handles came before; only FirstUnreleased walks them all.
class HandleRegistry {
  public:
    // The new handle's number.
    std::uintptr_t Add(HandleEntry entry);

    // The entry behind a handle of that kind, which must have been handed out and not be
    // released (a structure or table: nor its function), and a connection must have no call
    // under way; an interface mismatch that names the operation otherwise. The entry stays
    // where it is for the life of the registry.
    HandleEntry& Checked(const void* handle, HandleKind kind, std::string_view operation);
    // The same, but the connection may have a call under way: RfcCancel comes from another
    // thread exactly then.
    HandleEntry& CheckedWhileBusy(const void* handle, HandleKind kind, std::string_view operation);

    // True for a connection that RfcCancel closed.
    bool IsCancelledConnection(const void* handle) const;
    // The kind of a handle that was handed out; nothing for any other value.
    std::optional<HandleKind> KindOf(const void* handle) const;

    // Closes a connection or destroys a function; a released one stays released.
    void Release(HandleEntry& entry);

    std::size_t OpenConnections() const { return openConnections_; }
    // Every connection released and every function destroyed.
    bool AllReleased() const { return openConnections_ == 0 && liveFunctions_ == 0; }
    // The first handle the caller has not released ("connection 1 is still open",
    // "function 3 (RFC_SYSTEM_INFO) is not destroyed"), if any.
    std::optional<std::string> FirstUnreleased() const;

  private:
    std::deque<HandleEntry> entries_;  // handle n at index n - 1
    std::size_t openConnections_ = 0;
    std::size_t liveFunctions_ = 0;
};

std::uintptr_t NumberOf(const void* handle);

template <typename Handle>
Handle HandleOf(std::uintptr_t number) {
    return reinterpret_cast<Handle>(number);
}

}  // namespace trevalunda::rfcsim
