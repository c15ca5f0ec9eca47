#include "rfc/classic/lock_waiter_line.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "classic_rfc_api.h"
#include "rfc/classic/structures.h"

namespace trevalunda {
namespace {

// Where the fields of EXCLLCKWTS lie in a line: in the order of the structure's rows, each
// integer aligned to its own size, the texts fixed-width without a terminator.
constexpr RecordField kObjectName{0, 81};
constexpr std::size_t kHolderSession = 84;
constexpr RecordField kHolderHost{88, 32};
constexpr std::size_t kHolderProcess = 120;
constexpr std::size_t kWaiterSession = 124;
constexpr RecordField kWaiterHost{128, 32};
constexpr std::size_t kWaiterProcess = 160;
constexpr std::size_t kHeldSince = 164;
constexpr std::size_t kWaitsSince = 168;
constexpr std::size_t kLockLevel = 172;
constexpr RecordField kAdditionalInfo{174, 100};
// The line is brought up to a multiple of four after its last field.
static_assert(kAdditionalInfo.offset + kAdditionalInfo.width + 2 == kLockWaiterLineLength);

std::string Text(const char* line, RecordField field) {
    return LockWaiterText(std::string_view(line + field.offset, field.width));
}

// An integer of the line in the machine's byte order, as the library stores it.
template <typename Integer>
Integer IntegerAt(const char* line, std::size_t offset) {
    Integer value = 0;
    std::memcpy(&value, line + offset, sizeof value);
    return value;
}

LockSession Session(const char* line, std::size_t session, RecordField host, std::size_t process) {
    return {IntegerAt<std::int32_t>(line, session), Text(line, host),
            IntegerAt<std::int32_t>(line, process)};
}

}  // namespace

LockWaiter ReadLockWaiterLine(const char* line) {
    LockWaiter waiter;
    waiter.object = Text(line, kObjectName);
    waiter.holder = Session(line, kHolderSession, kHolderHost, kHolderProcess);
    waiter.waiter = Session(line, kWaiterSession, kWaiterHost, kWaiterProcess);
    waiter.heldSeconds = LockWaiterSeconds(IntegerAt<std::int32_t>(line, kHeldSince));
    waiter.waitedSeconds = LockWaiterSeconds(IntegerAt<std::int32_t>(line, kWaitsSince));
    waiter.lockLevel = IntegerAt<std::int16_t>(line, kLockLevel);
    waiter.addInfo = Text(line, kAdditionalInfo);
    return waiter;
}

}  // namespace trevalunda
