#include "run/multi_system_run.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/system_profile.h"
#include "measure/measure_system.h"
#include "output/console_lines.h"
#include "platform/file_system.h"
#include "run/channel_names.h"
#include "run/command_line.h"
#include "run/lock_channels.h"
#include "run/run_observer.h"

namespace trevalunda {
namespace {

void PrintLine(RunServices& services, const std::string& line) {
    services.out.Write(line + "\n");
}

// The listed system's profile as the run read it, for its observer.
void TellProfileRead(RunServices& services, std::size_t index, const std::string& path,
                     const platform::FileContent& file, const ListedSystem& system,
                     const ProfileReading* reading, const ChannelName& channel) {
    TellObserver(services, [&](RunObserver& observer) {
        ProfileSeen seen;
        seen.index = index;
        seen.entry = system.entry;
        seen.path = path;
        seen.file = file.status;
        seen.channel = channel;
        if (reading != nullptr) {
            seen.profile = reading->profile;
            if (!reading->faults.empty()) {
                seen.fault = ProfileFaultFailure(reading->faults.front(), system.entry);
            }
            seen.logon = system.logon;
        }
        observer.ProfileRead(seen);
    });
}

}  // namespace

MultiSystemRun::MultiSystemRun(RunRecords& records, RunServices& services)
    : records_(records), services_(services), pieces_(records, services) {}

Result<ExitCode> MultiSystemRun::Execute() {
    Result<SensorListing> listing = ReadListing();
    TellObserver(services_, [&](RunObserver& observer) { observer.ListingRead(listing); });
    if (!listing.ok()) {
        return listing.fatal();
    }
    listing_ = std::move(listing.value());
    TakeOverListing();
    if (Status failed = ServeListedSystems()) {
        return *failed;
    }
    const SystemCounters counters = pieces_.Counters();
    const platform::OutputHold answer = services_.out.BeginAnswer();
    if (records_.settings.summaryChannels && ItemHasChannels(records_.context.ItemName)) {
        WriteSummaryChannels(counters);
    }
    WriteSummary(counters);
    if (records_.context.VerboseConsole) {
        PrintLine(services_, EndLine(services_.timeOfDay()));
    }
    return ExitCode::Success;
}

Result<SensorListing> MultiSystemRun::ReadListing() const {
    const RunContext& run = records_.context;
    ListingRequest request;
    request.kind = run.itemRun ? ListingKind::Item : ListingKind::Global;
    request.ProfileName = records_.location.ProfileName;
    request.itemName = run.ItemName;
    request.upperParameters = run.ParameterString.Upper();
    request.secondArgument = run.secondArgument;
    return ReadSensorListing(services_.files, records_.location.ProfilePath, request);
}

// Takes over the listing's item and parameter text, prints the opening lines and writes the
// document's opening.
void MultiSystemRun::TakeOverListing() {
    RunContext& run = records_.context;
    run.ItemName = listing_.ItemName;
    ParameterText parameters =
        listing_.ParameterString ? ParameterText(*listing_.ParameterString) : run.ParameterString;
    if (run.VerboseConsole) {
        PrintLine(services_, run.startLine);
    }
    parameters.BlankColons();
    SetParameterText(run, std::move(parameters));
    OpenRunLogWhenAsked(records_, services_);
    records_.document.SelectChannel(run.Keywords.selectedChannel);
    if (run.VerboseConsole) {
        PrintLine(services_, MultiExecutingLine(run.StartTime,
                                                MultiRunParameterText(run.ParameterString.Text())));
    }
    // What the document notes about its opening must agree with the output at any time.
    const platform::OutputHold hold = services_.out.Hold();
    services_.out.Write(records_.document.OpeningPiece() + "\n");
}

// Reads the entry's profile and names the system's channel, when its turn comes. A system
// whose profile cannot be opened is named as far as its entry tells, for the summary.
std::shared_ptr<ListedSystem> MultiSystemRun::PrepareSystem(std::size_t index) {
    const std::string& entry = listing_.systems[index].entry;
    auto system = std::make_shared<ListedSystem>(entry, records_.log.IsOpen());
    system->steps.WatchCallsWith(records_.rfcStep.Watch());
    const std::string path = records_.location.InstallationFolder + entry;
    const platform::FileContent file = services_.files.Read(path);
    if (file.status != platform::ReadStatus::Ok) {
        const ChannelName channel =
            pieces_.Names().Take(index, SystemLabelFor(listing_.labelKind, entry, "", ""));
        system->SystemLabel = channel.name;
        TellProfileRead(services_, index, path, file, *system, nullptr, channel);
        return system;
    }
    const ProfileReading reading =
        ReadProfileFields(file.bytes, ReadPolicy::Lenient, records_.profileKey);
    const SystemProfile& profile = system->profile.emplace(reading.profile);
    const ChannelName channel = pieces_.Names().Take(
        index, SystemLabelFor(listing_.labelKind, entry, profile.Hostname, profile.Destination));
    system->SystemLabel = channel.name;
    if (records_.context.VerboseConsole) {
        system->startTime = services_.timeOfDay();
    }
    system->logon = LogonDataFor(profile, records_.context.Keywords);
    // Progress lines only with a switch of the command line: one in the listing's parameter
    // text turns none on, so that PRTG reads the document alone.
    system->logon.progressLines = records_.context.VerboseConsole;
    system->readLines = RunReadsLockWaiterLines(records_.context);
    TellProfileRead(services_, index, path, file, *system, &reading, channel);
    return system;
}

// The listed systems, one after another on the run's thread until the library shows that it
// serves threads (it gives the first system that needs it a client of its own), then side by
// side.
Status MultiSystemRun::ServeListedSystems() {
    std::size_t next = 0;
    std::optional<FirstOnItsOwn> first;
    if (Status failed = ServeOneAfterAnother(next, first)) {
        return failed;
    }
    if (!first) {
        return std::nullopt;
    }
    return ServeSideBySide(next, std::move(*first));
}

// Serves the systems from `next` on, one after another, with the run's client; stops at the
// first system to which the library gives a client of its own, which is served side by side
// with the ones after it. The channel of each goes out before its connection is closed, so that
// a close that does not end loses no measured value; a fatal verdict goes out before it too.
Status MultiSystemRun::ServeOneAfterAnother(std::size_t& next,
                                            std::optional<FirstOnItsOwn>& first) {
    for (; next < listing_.systems.size(); ++next) {
        std::shared_ptr<ListedSystem> system = PrepareSystem(next);
        if (system->profile) {
            if (Status failed = StartRfcClient(records_, services_)) {
                return failed;
            }
            if (Status refused = CheckOutsideLogonValues(records_.rfc->Kind(),
                                                         records_.context.Keywords, nullptr)) {
                return refused;
            }
            if (std::unique_ptr<RfcClient> own =
                    records_.rfc->ClientForAnotherThread(system->traceLog)) {
                first = FirstOnItsOwn{std::move(system), std::move(own)};
                ++next;
                return std::nullopt;
            }
            system->ServeWithRunClient(*records_.rfc);
        }
        pieces_.Add(system);
        if (system->profile) {
            system->Work();
        }
        if (Status failed = pieces_.WriteDone()) {
            if (system->profile) {
                closeLater_ = std::move(system);
            }
            return failed;
        }
        if (system->profile) {
            system->Release();
        }
    }
    return std::nullopt;
}

// Starts a prepared system on a thread and a client of its own; a system without a profile is
// done at once.
void MultiSystemRun::StartSideBySide(std::shared_ptr<ListedSystem> system,
                                     std::unique_ptr<RfcClient> client) {
    if (client) {
        system->ServeWithOwnClient(std::move(client));
    }
    pieces_.Add(system);
    if (system->profile) {
        pool_->Start(std::move(system));
    }
}

// Serves the systems side by side from the first one on, which has its client, and writes them
// in listing order. A system that passes its time limit is given up and counts as failed; a
// fatal failure ends the run at its place and cancels the systems under way, whose threads, as
// those of the systems still closing, the run waits for once it has answered.
Status MultiSystemRun::ServeSideBySide(std::size_t next, FirstOnItsOwn first) {
    pool_ =
        std::make_unique<WorkerPool>(static_cast<std::size_t>(records_.settings.parallelSystems),
                                     std::chrono::seconds(records_.settings.systemTimeoutSeconds));
    StartSideBySide(std::move(first.system), std::move(first.client));
    for (;;) {
        while (!pieces_.FatalAhead() && next < listing_.systems.size() && pool_->HasRoom()) {
            std::shared_ptr<ListedSystem> system = PrepareSystem(next);
            ++next;
            std::unique_ptr<RfcClient> own =
                system->profile ? records_.rfc->ClientForAnotherThread(system->traceLog) : nullptr;
            StartSideBySide(std::move(system), std::move(own));
        }
        if (Status failed = pieces_.WriteDone()) {
            pool_->CancelUnanswered();
            return failed;
        }
        if (next == listing_.systems.size() && pieces_.AllWritten() && pool_->Idle()) {
            return std::nullopt;
        }
        pool_->WaitForNews();
    }
}

bool MultiSystemRun::CloseAfterAnswer(std::optional<WorkerPool::TimePoint> until) {
    if (pool_) {
        pool_->Finish(until);
        return pool_->LeavesThreadsBehind();
    }
    if (closeLater_) {
        std::exchange(closeLater_, nullptr)->Release();
    }
    return false;
}

// The counters as channels, so that PRTG can raise an alarm on them: the three counts of the
// summary text, and the entries that got no value this scan (a missing profile, a failed logon
// or a failed lock-waiter call), which is an error as soon as it is above 0.
void MultiSystemRun::WriteSummaryChannels(const SystemCounters& counters) {
    const std::uint32_t unmeasured = counters.NoSystems - counters.Measured;
    const auto& [systems, processed, failed, unmeasuredName] = kSummaryChannelNames;
    const std::pair<std::string_view, std::uint32_t> channels[] = {
        {systems, counters.NoSystems},
        {processed, counters.Processed},
        {failed, counters.Failed},
    };
    std::string pieces;
    for (const auto& [name, count] : channels) {
        pieces += records_.document.ChannelPiece(name, std::to_string(count), "");
    }
    pieces += records_.document.ChannelPiece(unmeasuredName, std::to_string(unmeasured), "",
                                             UnmeasuredChannelLimits());
    services_.out.Write(pieces);
}

// The summary text with the counters and, with SummaryNames=Yes, the systems that got no value;
// then the document's closing.
void MultiSystemRun::WriteSummary(const SystemCounters& counters) {
    std::string text = "(***) " + records_.context.ItemName +
                       ": NoSystems=" + std::to_string(counters.NoSystems) +
                       ", Processed=" + std::to_string(counters.Processed) +
                       ", Failed=" + std::to_string(counters.Failed) + " ";
    if (records_.settings.summaryNames) {
        text = SummaryWithUnmeasured(std::move(text), pieces_.Unmeasured());
    }
    services_.out.Write(records_.document.TextPiece(text) + "\n");
}

}  // namespace trevalunda
