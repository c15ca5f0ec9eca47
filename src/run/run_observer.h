#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/exit_code.h"
#include "base/result.h"
#include "config/installation_settings.h"
#include "config/profile_location.h"
#include "config/sensor_listing.h"
#include "config/system_profile.h"
#include "platform/file_system.h"
#include "platform/output_sink.h"
#include "rfc/rfc_client.h"
#include "run/channel_names.h"
#include "run/command_line.h"
#include "run/run_steps.h"

namespace trevalunda {

struct SystemAnswer;

// A system's profile as the run read it.
struct ProfileSeen {
    std::size_t index = 0;  // the system's place: 0 for a single system, else in the listing
    std::string entry;      // the profile name, or the system's entry in the listing
    std::string path;       // where the run opened it
    platform::ReadStatus file = platform::ReadStatus::Ok;  // why a listed one cannot be opened
    // As the run takes it: with PRTG's user and password where the settings say so.
    SystemProfile profile;
    // The first fault: it ends a single-system run; a listed system is served all the same and
    // counts as failed.
    Status fault;
    LogonData logon;  // what the run hands to the library
    // A listed system's channel name, and why it is not the system's label.
    ChannelName channel;
};

// Whoever wants to know what a run does, step by step: the profile tool's diagnosis. The run
// tells it what it found at each step and how each system ended, always under the output's
// hold (TellObserver), so that what it notes agrees with what the run and its deadline write.
class RunObserver {
  public:
    virtual ~RunObserver() = default;

    virtual void CommandLineRead(const Result<RunContext>& context) = 0;
    // The settings file at the path, whether it was there, and what the run took from it.
    virtual void SettingsRead(const std::string& path, bool fileThere,
                              const Result<InstallationSettings>& settings) = 0;
    // Every place the profile search looked, and what it found.
    virtual void ProfileSearched(LocatePolicy policy, const SearchTrail& trail,
                                 const Result<ProfileLocation>& location) = 0;
    // The listing of a multi-system run, as the run read it.
    virtual void ListingRead(const Result<SensorListing>& listing) = 0;
    // A system's profile, when its turn has come.
    virtual void ProfileRead(const ProfileSeen& seen) = 0;
    // The system's turn has come, and the client serves it from now on, on its own thread or
    // one after another on the run's.
    virtual void SystemStarts(std::size_t index, RfcClient& client) = 0;
    // A listed system's piece is written: nothing for one whose profile cannot be opened; how
    // it was answered and whether it counts as processed.
    virtual void SystemWritten(std::size_t index, const std::optional<SystemAnswer>& answer,
                               bool processed) = 0;
    // The run ends, without its deadline: its exit code, and the failure that ended it.
    virtual void RunEnded(ExitCode code, const Status& failure) = 0;
};

// Tells the run's observer, if it has one, under the output's hold.
template <typename Telling>
void TellObserver(RunServices& services, Telling tell) {
    if (services.observer != nullptr) {
        const platform::OutputHold hold = services.out.Hold();
        tell(*services.observer);
    }
}

}  // namespace trevalunda
