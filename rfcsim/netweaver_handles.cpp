/*
 * Keeps one record for each handle that rfcsimnw hands out, and checks every handle a caller
 * passes back. A handle's value is its number, so a lookup is an index into entries_. Add appends
 * an entry and counts open connections and live functions; Release marks an entry and lowers those
 * counts. AllReleased and FirstUnreleased report what the caller left open. Checked and
 * CheckedWhileBusy name the operation in any interface mismatch they report.
 */
#include "rfcsim/netweaver_handles.h"

#include "rfcsim/interface_checks.h"

namespace trevalunda::rfcsim {
namespace {

std::string_view NameOf(HandleKind kind) {
    switch (kind) {
        case HandleKind::Connection:
            return "connection";
        case HandleKind::Description:
            return "function description";
        case HandleKind::Function:
            return "function";
        case HandleKind::Structure:
            return "structure";
        case HandleKind::Table:
            return "table";
        case HandleKind::Row:
            return "row";
    }
    return "handle";
}

std::string Named(HandleKind kind, std::uintptr_t number) {
    return std::string(NameOf(kind)) + " " + std::to_string(number);
}

// How a released handle was released.
std::string_view ReleasedAs(const HandleEntry& entry) {
    // Only connections are closed or cancelled; every other kind is reported as destroyed.
    if (entry.kind != HandleKind::Connection) {
        return "destroyed";
    }
    return entry.cancelled ? "cancelled" : "closed";
}

}  // namespace

std::uintptr_t NumberOf(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

std::uintptr_t HandleRegistry::Add(HandleEntry entry) {
    // Only connections and functions are counted, as these are the kinds AllReleased and
    // FirstUnreleased look at.
    if (entry.kind == HandleKind::Connection) {
        ++openConnections_;
    } else if (entry.kind == HandleKind::Function) {
        ++liveFunctions_;
    }
    entries_.push_back(entry);
    // The size after the push is the new number, so the first handle is 1 and 0 is never handed
    // out. A deque's push_back keeps references to earlier entries valid, which the references
    // returned by Checked rely on.
    return entries_.size();
}

HandleEntry& HandleRegistry::Checked(const void* handle, HandleKind kind,
                                     std::string_view operation) {
    HandleEntry& entry = CheckedWhileBusy(handle, kind, operation);
    // A nonempty callUnderWay names the call that another thread has under way on this handle.
    if (!entry.callUnderWay.empty()) {
        InterfaceMismatch(std::string(operation) + ": " + Named(kind, NumberOf(handle)) +
                          " is in use: " + std::string(entry.callUnderWay) +
                          " is under way on it in another thread");
    }
    return entry;
}

HandleEntry& HandleRegistry::CheckedWhileBusy(const void* handle, HandleKind kind,
                                              std::string_view operation) {
    // The message is composed only when a check fails: the row functions check a handle a
    // million times for a large table.
    const auto what = [operation] { return std::string(operation) + ": "; };
    if (handle == nullptr) {
        InterfaceMismatch(what() + std::string(NameOf(kind)) + " handle is null");
    }
    const std::uintptr_t number = NumberOf(handle);
    // Number n lives at index n - 1, so a number above the size was never returned by Add.
    if (number > entries_.size()) {
        InterfaceMismatch(what() + std::string(NameOf(kind)) + " handle " + std::to_string(number) +
                          " was never handed out");
    }
    HandleEntry& entry = entries_[number - 1];
    if (entry.kind != kind) {
        InterfaceMismatch(what() + "handle " + std::to_string(number) + " is a " +
                          std::string(NameOf(entry.kind)) + ", not a " + std::string(NameOf(kind)));
    }
    if (entry.released) {
        InterfaceMismatch(what() + Named(kind, number) + " is " + std::string(ReleasedAs(entry)));
    }
    // A nonzero owner is the number of the function the handle belongs to; once that function is
    // destroyed, its structure, table and row handles are refused too.
    if (entry.owner != 0 && entries_[entry.owner - 1].released) {
        InterfaceMismatch(what() + Named(kind, number) + " belongs to destroyed " +
                          Named(HandleKind::Function, entry.owner));
    }
    return entry;
}

bool HandleRegistry::IsCancelledConnection(const void* handle) const {
    const std::uintptr_t number = NumberOf(handle);
    // Unlike the checks, this accepts any value: 0 or an unknown number just gives false.
    if (number == 0 || number > entries_.size()) {
        return false;
    }
    const HandleEntry& entry = entries_[number - 1];
    return entry.kind == HandleKind::Connection && entry.cancelled;
}

std::optional<HandleKind> HandleRegistry::KindOf(const void* handle) const {
    const std::uintptr_t number = NumberOf(handle);
    if (number == 0 || number > entries_.size()) {
        return std::nullopt;
    }
    return entries_[number - 1].kind;
}

void HandleRegistry::Release(HandleEntry& entry) {
    // Releasing twice leaves the counts alone, so each count matches the entries actually
    // released.
    if (entry.released) {
        return;
    }
    entry.released = true;
    if (entry.kind == HandleKind::Connection) {
        --openConnections_;
    } else if (entry.kind == HandleKind::Function) {
        --liveFunctions_;
    }
}

std::optional<std::string> HandleRegistry::FirstUnreleased() const {
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const HandleEntry& entry = entries_[index];
        // Walks in number order, so the lowest-numbered unreleased connection or function is the
        // one named; entries of other kinds are passed over.
        if (entry.released) {
            continue;
        }
        if (entry.kind == HandleKind::Connection) {
            return Named(entry.kind, index + 1) + " is still open";
        }
        if (entry.kind == HandleKind::Function) {
            return Named(entry.kind, index + 1) + " (" + std::string(FunctionName(entry.function)) +
                   ") is not destroyed";
        }
    }
    return std::nullopt;
}

}  // namespace trevalunda::rfcsim
