#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "measure/lock_summary.h"
#include "rfc/rfc_client.h"

namespace trevalunda {

class RfcStepTracker;

// How serving a system ended, when the run goes on.
enum class SystemEnding {
    LogonFailed,        // no connection; the failure text holds the library's reason, if any
    LogonRefused,       // the library was not asked; the failure text holds the sensor's message
    NotOracle,          // the system runs on another database, which `databaseSystem` names
    LockWaitersFailed,  // the failure text holds the call's report
    Measured,
};

struct SystemMeasurement {
    SystemEnding ending = SystemEnding::LogonFailed;
    std::string failureText;
    // The number of the sensor's message in the failure text of a failed lock-waiter call.
    int failureNumber = 0;
    std::uint32_t count = 0;
    // The host the system reported once it answered who it is.
    std::optional<std::string> reportedHost;
    // The database system that the system reported, as it answered.
    std::string databaseSystem;
    // What the lock waiters' lines tell, when they were asked for and read.
    std::optional<LockFigures> figures;
};

// Serves one system: logon, identity check, lock waiters. Both kinds of run go this way and
// differ only in what they make of the outcome. The connection stays open whatever the outcome,
// so that the caller records the system's verdict before the close, which may take long or
// never end: a measured value, a failed identity call (with what the library tells about it)
// and a system that does not run on Oracle stay what they are whatever the close does. A
// system that does not run on Oracle ends as NotOracle: the caller decides whether that ends
// the run (DatabaseMismatch). A failed identity call ends the run; so does a library error,
// after which the connection is left open for the library's own report. The tracker knows the
// remote step under way. With `readLines` the lock step reads the lock waiters' lines too, for
// their figures.
Result<SystemMeasurement> MeasureSystem(RfcClient& client, const LogonData& system,
                                        RfcStepTracker& steps, bool readLines = false);

// The lock waiters the sensor counts exist only on Oracle: the database system name must
// begin with "ORA", in this case.
bool RunsOnOracle(std::string_view databaseSystem);

// The failure of a system that does not run on Oracle, where it ends the run:
// "Error 1018: DataBase mismatch !".
Fatal DatabaseMismatch();

// The sensor's message for a remote call that did not end answered, the same for both kinds
// of library: "Error 1012: Exception.: <exception>", "Error 1013: Sys-Exception raised !",
// "Error 1014: RFC-Failure raised !" or "Error 1015: Other Failure raised !".
std::string CallFailureText(CallEnding ending, std::string_view exception);

// The number of that message: 1012 to 1015.
int CallFailureNumber(CallEnding ending);

}  // namespace trevalunda
