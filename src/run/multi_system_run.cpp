#include "run/multi_system_run.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/sensor_listing.h"
#include "config/system_profile.h"
#include "measure/measure_system.h"
#include "output/console_lines.h"
#include "platform/file_system.h"
#include "run/channel_names.h"
#include "run/listed_system.h"
#include "run/lock_channels.h"
#include "run/parameter_keywords.h"
#include "run/rfc_access.h"
#include "run/run_observer.h"
#include "run/system_pieces.h"
#include "run/unmeasured_systems.h"
#include "run/worker_pool.h"

namespace trevalunda {
namespace {

void PrintLine(RunServices& services, const std::string& line) {
    services.out.Write(line + "\n");
}

Result<SensorListing> ReadListing(const RunRecords& records, const RunServices& services) {
    const RunContext& run = records.context;
    ListingRequest request;
    request.kind = run.itemRun ? ListingKind::Item : ListingKind::Global;
    request.ProfileName = records.location.ProfileName;
    request.itemName = run.ItemName;
    request.upperParameters = run.ParameterString.Upper();
    request.secondArgument = run.secondArgument;
    return ReadSensorListing(services.files, records.location.ProfilePath, request);
}

// Takes over the listing's item and parameter text, prints the opening lines and writes the
// document's opening.
void Prepare(RunRecords& records, RunServices& services, const SensorListing& listing) {
    RunContext& run = records.context;
    run.ItemName = listing.ItemName;
    ParameterText parameters =
        listing.ParameterString ? ParameterText(*listing.ParameterString) : run.ParameterString;
    if (run.VerboseConsole) {
        PrintLine(services, run.startLine);
    }
    parameters.BlankColons();
    SetParameterText(run, std::move(parameters));
    OpenRunLogWhenAsked(records, services);
    records.document.SelectChannel(run.Keywords.selectedChannel);
    if (run.VerboseConsole) {
        PrintLine(services, MultiExecutingLine(run.StartTime,
                                               MultiRunParameterText(run.ParameterString.Text())));
    }
    // What the document notes about its opening must agree with the output at any time.
    const platform::OutputHold hold = services.out.Hold();
    services.out.Write(records.document.OpeningPiece() + "\n");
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

// Reads the entry's profile and names the system's channel, when its turn comes. A system
// whose profile cannot be opened is named as far as its entry tells, for the summary.
std::shared_ptr<ListedSystem> PrepareSystem(const RunRecords& records, RunServices& services,
                                            SystemPieces& pieces, std::size_t index,
                                            const std::string& entry) {
    auto system = std::make_shared<ListedSystem>(entry, records.log.IsOpen());
    system->steps.WatchCallsWith(records.rfcStep.Watch());
    const std::string path = records.location.InstallationFolder + entry;
    const platform::FileContent file = services.files.Read(path);
    if (file.status != platform::ReadStatus::Ok) {
        const ChannelName channel =
            pieces.Names().Take(index, SystemLabelFor(records.listing.labelKind, entry, "", ""));
        system->SystemLabel = channel.name;
        TellProfileRead(services, index, path, file, *system, nullptr, channel);
        return system;
    }
    const ProfileReading reading =
        ReadProfileFields(file.bytes, ReadPolicy::Lenient, records.profileKey);
    const SystemProfile& profile = system->profile.emplace(reading.profile);
    const ChannelName channel = pieces.Names().Take(
        index,
        SystemLabelFor(records.listing.labelKind, entry, profile.Hostname, profile.Destination));
    system->SystemLabel = channel.name;
    if (records.context.VerboseConsole) {
        system->startTime = services.timeOfDay();
    }
    system->logon = LogonDataFor(profile, records.context.Keywords);
    // Progress lines only with a switch of the command line: one in the listing's parameter
    // text turns none on, so that PRTG reads the document alone.
    system->logon.progressLines = records.context.VerboseConsole;
    system->readLines = RunReadsLockWaiterLines(records.context);
    TellProfileRead(services, index, path, file, *system, &reading, channel);
    return system;
}

// Starts a prepared system on a thread and a client of its own; a system without a profile is
// done at once.
void StartSideBySide(SystemPieces& pieces, WorkerPool& pool, std::shared_ptr<ListedSystem> system,
                     std::unique_ptr<RfcClient> client) {
    system->ownClient = std::move(client);
    system->client = system->ownClient.get();
    pieces.Add(system);
    if (system->profile) {
        pool.Start(std::move(system));
    }
}

// Serves the systems side by side from the prepared one on, which gets the client given, and
// writes them in listing order. A system that passes its time limit is given up and counts as
// failed; a fatal failure ends the run at its place and cancels the systems under way, whose
// threads, as those of the systems still closing, the run waits for once it has answered.
Status ServeSideBySide(RunRecords& records, RunServices& services, SystemPieces& pieces,
                       const std::vector<std::string>& entries, std::size_t next,
                       std::shared_ptr<ListedSystem> first, std::unique_ptr<RfcClient> client) {
    auto shared =
        std::make_shared<WorkerPool>(static_cast<std::size_t>(records.settings.parallelSystems),
                                     std::chrono::seconds(records.settings.systemTimeoutSeconds));
    WorkerPool& pool = *shared;
    StartSideBySide(pieces, pool, std::move(first), std::move(client));
    Status failed;
    for (;;) {
        while (!pieces.FatalAhead() && next < entries.size() && pool.HasRoom()) {
            std::shared_ptr<ListedSystem> system =
                PrepareSystem(records, services, pieces, next, entries[next]);
            ++next;
            std::unique_ptr<RfcClient> own =
                system->profile ? records.rfc->ClientForAnotherThread(system->traceLog) : nullptr;
            StartSideBySide(pieces, pool, std::move(system), std::move(own));
        }
        failed = pieces.WriteDone();
        if (failed) {
            pool.CancelUnanswered();
            break;
        }
        if (next == entries.size() && pieces.AllWritten() && pool.Idle()) {
            break;
        }
        pool.WaitForNews();
    }
    records.closeAfterAnswer = [shared](std::optional<WorkerPool::TimePoint> until) {
        shared->Finish(until);
        return shared->LeavesThreadsBehind();
    };
    return failed;
}

// Serves the listed systems: one after another on the run's own thread, or side by side when
// the library serves several threads, which shows once the first system needs it.
Status ServeListedSystems(RunRecords& records, RunServices& services, SystemPieces& pieces) {
    std::vector<std::string> entries;
    for (SystemListEntry& listed : SystemListEntries(records.listing.SystemList)) {
        entries.push_back(std::move(listed.entry));
    }
    for (std::size_t next = 0; next < entries.size(); ++next) {
        std::shared_ptr<ListedSystem> system =
            PrepareSystem(records, services, pieces, next, entries[next]);
        if (system->profile) {
            if (Status failed = StartRfcClient(records, services)) {
                return failed;
            }
            if (Status refused = CheckOutsideLogonValues(records.rfc->Kind(),
                                                         records.context.Keywords, nullptr)) {
                return refused;
            }
            if (std::unique_ptr<RfcClient> own =
                    records.rfc->ClientForAnotherThread(system->traceLog)) {
                return ServeSideBySide(records, services, pieces, entries, next + 1,
                                       std::move(system), std::move(own));
            }
            system->client = records.rfc.get();
        }
        pieces.Add(system);
        if (system->profile) {
            system->Work();
        }
        // The channel goes out before the connection is closed, so that a close that does not
        // end loses no measured value; a fatal verdict goes out before it too.
        if (Status failed = pieces.WriteDone()) {
            if (system->profile) {
                records.closeAfterAnswer = [system](std::optional<WorkerPool::TimePoint>) {
                    system->Release();
                    return false;
                };
            }
            return failed;
        }
        if (system->profile) {
            system->Release();
        }
    }
    return std::nullopt;
}

// The counters as channels, so that PRTG can raise an alarm on them: the three counts of the
// summary text, and the entries that got no value this scan (a missing profile, a failed logon
// or a failed lock-waiter call), which is an error as soon as it is above 0.
void WriteSummaryChannels(RunRecords& records, RunServices& services,
                          const SystemCounters& counters) {
    const std::uint32_t unmeasured = counters.NoSystems - counters.Measured;
    const auto& [systems, processed, failed, unmeasuredName] = kSummaryChannelNames;
    const std::pair<std::string_view, std::uint32_t> channels[] = {
        {systems, counters.NoSystems},
        {processed, counters.Processed},
        {failed, counters.Failed},
    };
    std::string pieces;
    for (const auto& [name, count] : channels) {
        pieces += records.document.ChannelPiece(name, std::to_string(count), "");
    }
    pieces += records.document.ChannelPiece(unmeasuredName, std::to_string(unmeasured), "",
                                            UnmeasuredChannelLimits());
    services.out.Write(pieces);
}

// The summary text with the counters and, with SummaryNames=Yes, the systems that got no value;
// then the document's closing.
void WriteSummary(RunRecords& records, RunServices& services, const SystemPieces& pieces) {
    const SystemCounters& counters = pieces.Counters();
    std::string text = "(***) " + records.context.ItemName +
                       ": NoSystems=" + std::to_string(counters.NoSystems) +
                       ", Processed=" + std::to_string(counters.Processed) +
                       ", Failed=" + std::to_string(counters.Failed) + " ";
    if (records.settings.summaryNames) {
        text = SummaryWithUnmeasured(std::move(text), pieces.Unmeasured());
    }
    services.out.Write(records.document.TextPiece(text) + "\n");
}

}  // namespace

Result<ExitCode> MultiSystemRun(RunRecords& records, RunServices& services) {
    Result<SensorListing> listing = ReadListing(records, services);
    TellObserver(services, [&](RunObserver& observer) { observer.ListingRead(listing); });
    if (!listing.ok()) {
        return listing.fatal();
    }
    records.listing = listing.value();
    Prepare(records, services, records.listing);

    auto pieces = std::make_shared<SystemPieces>(records, services);
    {
        // The deadline's thread reads it under the output's hold.
        const platform::OutputHold hold = services.out.Hold();
        records.piecesInProgress = pieces;
    }
    if (Status failed = ServeListedSystems(records, services, *pieces)) {
        return *failed;
    }
    const SystemCounters& counters = pieces->Counters();
    const platform::OutputHold answer = services.out.BeginAnswer();
    if (records.settings.summaryChannels && ItemHasChannels(records.context.ItemName)) {
        WriteSummaryChannels(records, services, counters);
    }
    WriteSummary(records, services, *pieces);
    if (records.context.VerboseConsole) {
        PrintLine(services, EndLine(services.timeOfDay()));
    }
    return ExitCode::Success;
}

}  // namespace trevalunda
