/*
 * Copies each report the run gives its observer into the shared RunSeen, overwriting any earlier
 * value of the same field. Per-system reports go to the entry that RunSeen::System gives for the
 * index. SystemStarts also hands that entry to a watched client. The written and end reports
 * finish the open steps before storing their outcome.
 */
#include "tool/diagnose_observer.h"

#include "tool/diagnose_watch.h"

namespace trevalunda::tool {

void DiagnoseObserver::CommandLineRead(const Result<RunContext>& context) {
    seen_.commandLine = context;
}

void DiagnoseObserver::SettingsRead(const std::string& path, bool fileThere,
                                    const Result<InstallationSettings>& settings) {
    seen_.settingsPath = path;
    seen_.settingsThere = fileThere;
    seen_.settings = settings;
}

void DiagnoseObserver::ProfileSearched(LocatePolicy policy, const SearchTrail& trail,
                                       const Result<ProfileLocation>& location) {
    seen_.policy = policy;
    seen_.trail = trail;
    seen_.location = location;
}

void DiagnoseObserver::ListingRead(const Result<SensorListing>& listing) {
    seen_.listing = listing;
}

void DiagnoseObserver::ProfileRead(const ProfileSeen& seen) {
    seen_.System(seen.index).profile = seen;
}

void DiagnoseObserver::SystemStarts(std::size_t index, RfcClient& client) {
    SystemSeen& system = seen_.System(index);
    system.started = true;
    // Every client of the diagnosed run is a watched one.
    if (auto* watched = dynamic_cast<WatchedRfcClient*>(&client)) {
        watched->Serve(system);
    }
}

void DiagnoseObserver::SystemWritten(std::size_t index, const std::optional<SystemAnswer>& answer,
                                     bool processed) {
    SystemSeen& system = seen_.System(index);
    // The system's open step is finished before its answer and processed flag are stored.
    system.FinishStep();
    system.written = true;
    system.answer = answer;
    system.processed = processed;
}

void DiagnoseObserver::RunEnded(ExitCode code, const Status& failure) {
    seen_.ended = code;
    seen_.failure = failure;
    seen_.FinishSteps();
}

}  // namespace trevalunda::tool
