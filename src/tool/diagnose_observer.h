#pragma once

#include "run/run_observer.h"
#include "tool/diagnose_seen.h"

namespace trevalunda::tool {

// Notes in the diagnosis what the sensor's run tells its observer: its preparation, each
// system's profile and the client that serves it, how each system was written and how the run
// ended. The run tells it under its output's hold.
class DiagnoseObserver final : public RunObserver {
  public:
    explicit DiagnoseObserver(RunSeen& seen) : seen_(seen) {}

    void CommandLineRead(const Result<RunContext>& context) override;
    void SettingsRead(const std::string& path, bool fileThere,
                      const Result<InstallationSettings>& settings) override;
    void ProfileSearched(LocatePolicy policy, const SearchTrail& trail,
                         const Result<ProfileLocation>& location) override;
    void ListingRead(const Result<SensorListing>& listing) override;
    void ProfileRead(const ProfileSeen& seen) override;
    void SystemStarts(std::size_t index, RfcClient& client) override;
    void SystemWritten(std::size_t index, const std::optional<SystemAnswer>& answer,
                       bool processed) override;
    void RunEnded(ExitCode code, const Status& failure) override;

  private:
    RunSeen& seen_;
};

}  // namespace trevalunda::tool
