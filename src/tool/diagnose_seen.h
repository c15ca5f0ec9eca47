#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "base/exit_code.h"
#include "base/result.h"
#include "config/installation_settings.h"
#include "config/profile_location.h"
#include "config/sensor_listing.h"
#include "rfc/rfc_client.h"
#include "run/command_line.h"
#include "run/listed_systems.h"
#include "run/run_observer.h"
#include "tool/diagnose_waiters.h"

namespace trevalunda::tool {

using Milliseconds = std::chrono::milliseconds;
using Clock = std::function<std::chrono::steady_clock::time_point()>;

// A remote step that the library finished, how long it took, and its outcome.
template <typename Outcome>
struct StepSeen {
    Outcome outcome;
    Milliseconds took{};
};

// What the diagnosis saw of one system: its profile as the run read it, the library's steps for
// it, and how the run wrote it. Changed only under the run's output hold.
struct SystemSeen {
    std::optional<ProfileSeen> profile;  // nothing until its turn came
    bool started = false;                // a client serves it
    std::optional<StepSeen<LogonOutcome>> logon;
    std::optional<StepSeen<IdentityOutcome>> identity;
    std::optional<StepSeen<LockWaitersOutcome>> locks;
    std::optional<WaitersSeen> waiters;       // the lines, once the lock step answered
    std::optional<std::string> libraryError;  // the operation that failed inside the library
    std::string failureDescription;           // the library's words about the failed step
    // The step that the run waits for (it counts as finished once the run has gone on), since
    // when, and whether the library is still inside it, on which thread.
    std::string stepUnderWay;
    std::chrono::steady_clock::time_point underWaySince;
    bool inCall = false;
    std::thread::id callThread;
    // The outcome of the last step, which goes into the fields above once the run has gone on.
    std::function<void()> finishing;
    // The run wrote its piece: how it was answered, and whether it counts as processed.
    bool written = false;
    std::optional<SystemAnswer> answer;
    bool processed = false;

    void FinishStep();
};

// The RFC library as the run opened it.
struct LibrarySeen {
    bool opening = false;  // the run asked for it
    std::optional<Fatal> failure;
    std::string name;
    RfcLibraryKind kind = RfcLibraryKind::Classic;
    Milliseconds took{};
    bool sideBySide = false;  // it served clients of further threads
};

// Everything the diagnosis saw of the sensor's run, from the run's observer, the watched RFC
// clients and the run's end. Changed only under the run's output hold, which the deadline's
// answer holds while it finishes the report.
struct RunSeen {
    std::string sensorPath;
    std::string toolPath;
    std::vector<std::string> arguments;  // the sensor's, after its program path
    std::optional<Result<RunContext>> commandLine;
    std::string settingsPath;
    bool settingsThere = false;
    std::optional<Result<InstallationSettings>> settings;
    LocatePolicy policy = LocatePolicy::SearchCustomSensorFolder;
    SearchTrail trail;
    std::optional<Result<ProfileLocation>> location;
    std::optional<Result<SensorListing>> listing;
    LibrarySeen library;
    std::deque<SystemSeen> systems;  // by their place; references stay valid as it grows
    bool libraryReported = false;    // the library's error handler reported a failure
    std::optional<ExitCode> ended;   // the run ended without its deadline
    Status failure;                  // the failure that ended it

    // The command line names a listing.
    bool MultiSystemRun() const;
    // The system at the place, made when it is first named.
    SystemSeen& System(std::size_t index);
    // The run has ended: every step's outcome counts.
    void FinishSteps();
};

}  // namespace trevalunda::tool
