#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"

namespace trevalunda {

class RfcClient;
class RfcStepTracker;
struct LogonData;

// How serving a system ended, when the run goes on.
enum class SystemEnding {
    LogonFailed,        // no connection; the failure text holds the library's reason, if any
    LogonRefused,       // the library was not asked; the failure text holds the sensor's message
    LockWaitersFailed,  // the failure text holds the call's report
    Measured,
};

struct SystemMeasurement {
    SystemEnding ending = SystemEnding::LogonFailed;
    std::string failureText;
    std::uint32_t count = 0;
    // The host the system reported once it answered who it is.
    std::optional<std::string> reportedHost;
};

// Serves one system: logon, identity check, lock waiters. Both kinds of run go this way and
// differ only in what they make of the outcome. The connection stays open whatever the outcome,
// so that the caller records the system's verdict before the close, which may take long or
// never end: a measured value, a failed identity call (with what the library tells about it)
// and a system that does not run on Oracle stay what they are whatever the close does. The
// last two end the run; so does a library error, after which the connection is left open for
// the library's own report. The tracker knows the remote step under way.
Result<SystemMeasurement> MeasureSystem(RfcClient& client, const LogonData& system,
                                        RfcStepTracker& steps);

}  // namespace trevalunda
