/*
 * Collects the listed systems as their turn comes and writes each one's piece strictly in listing
 * order, however their work finishes. WriteDone moves written_ past the systems that are done and
 * stops at the first still under way or at a fatal failure. WriteDoneAtDeadline also moves past
 * unfinished systems when the run's time is up. Every public method takes the output's hold, so
 * adding and writing never interleave with other output. Counters, the unmeasured list and the
 * shown host change only as pieces are written, so the summary follows listing order.
 */
#include "run/system_pieces.h"

#include <utility>

#include "config/sensor_listing.h"
#include "measure/system_identity.h"
#include "output/console_lines.h"
#include "run/lock_channels.h"
#include "run/run_observer.h"
#include "run/sensor_run.h"

namespace trevalunda {

SystemPieces::SystemPieces(RunRecords& records, RunServices& services)
    : records_(records), services_(services), names_(records.settings.summaryChannels) {}

void SystemPieces::Add(std::shared_ptr<ListedSystem> system) {
    const platform::OutputHold hold = services_.out.Hold();
    // A system without a profile gets no start notice, but it is still written later as
    // unmeasured.
    if (system->profile) {
        TellObserver(services_, [&](RunObserver& observer) {
            // The index is the system's position in the listing, taken before the push.
            observer.SystemStarts(systems_.size(), *system->client);
        });
    }
    systems_.push_back(std::move(system));
}

Status SystemPieces::WriteDone() {
    const platform::OutputHold hold = services_.out.Hold();
    // Writing stops at the first unfinished system even when later ones are done. With system 1
    // still running, only system 0 is written.
    while (written_ < systems_.size() && systems_[written_]->Done()) {
        // written_ advances before the piece is written, so a system with a fatal failure counts
        // as written and is not tried again.
        if (Status failed = WritePiece(written_++)) {
            return failed;
        }
    }
    return std::nullopt;
}

bool SystemPieces::FatalAhead() const {
    const platform::OutputHold hold = services_.out.Hold();
    for (std::size_t i = written_; i < systems_.size(); ++i) {
        const std::optional<SystemAnswer> answer = systems_[i]->Answer();
        if (answer && EndsTheRun(*answer)) {
            return true;
        }
    }
    return false;
}

bool SystemPieces::AllWritten() const {
    const platform::OutputHold hold = services_.out.Hold();
    return written_ == systems_.size();
}

Status SystemPieces::WritePiece(std::size_t index) {
    ListedSystem& system = *systems_[index];
    // Every written system counts here, including those without a profile and those with a fatal
    // failure.
    ++counters_.NoSystems;
    // Without a profile there is no trace, no channel and no counter besides NoSystems; the reason
    // becomes "profile missing".
    if (!system.profile) {
        NoteUnmeasured(system, std::nullopt);
        TellWritten(index, std::nullopt, false);
        return std::nullopt;
    }
    system.trace.WriteInto(records_.log, connections_);
    // Callers pass only systems that are Done, which this dereference relies on.
    const SystemAnswer answer = *system.Answer();
    // A fatal failure counts neither as processed nor as failed and ends the run at this place.
    if (!answer.measured.ok()) {
        TellWritten(index, answer, false);
        return answer.measured.fatal();
    }
    if (EndsTheRun(answer)) {
        NoteUnmeasured(system, answer);
        TellWritten(index, answer, false);
        return DatabaseMismatch();
    }
    const SystemProfile& profile = *system.profile;
    const SystemMeasurement& measurement = answer.measured.value();
    // With Valid false and ending Measured, the system adds one to Failed and one to Measured.
    const bool measured = !answer.givenUp && measurement.ending == SystemEnding::Measured;
    const bool processed = profile.Valid && measured;
    ++(processed ? counters_.Processed : counters_.Failed);
    counters_.Measured += measured ? 1 : 0;
    TellWritten(index, answer, processed);

    // The host shown is the profile's, or else the one that the last system reported.
    if (!profile.Hostname.empty()) {
        records_.shownHost = profile.Hostname;
    }
    // Taken before the reported host is stored, so this line shows the profile's host or else the
    // one the previous system reported.
    const std::string shownHost = records_.shownHost;
    if (measurement.reportedHost && !answer.givenUp) {
        records_.shownHost = *measurement.reportedHost;
    }
    if (measurement.ending == SystemEnding::LogonRefused && !answer.givenUp) {
        // Why the library was not asked, for whoever reads the log.
        records_.log.WriteTraceLine(0, measurement.failureText, "");
    }
    // A given-up system gets the time-limit message, naming its step when one is known.
    if (answer.givenUp) {
        records_.log.WriteTraceLine(
            0,
            GivenUpMessage(profile.Destination, records_.settings.systemTimeoutSeconds,
                           answer.givenUpIn),
            "");
    }
    if (!measured) {
        NoteUnmeasured(system, answer);
    }
    std::string piece;
    // Only a measured system asks for a channel; ItemChannelOf may still give none.
    const std::optional<ItemChannel> channel =
        measured ? ItemChannelOf(records_.context.ItemName, measurement, records_.settings)
                 : std::nullopt;
    if (channel) {
        piece += records_.document.ChannelPiece(system.SystemLabel, channel->value, channel->unit,
                                                channel->limits);
    }
    // A measured system with an invalid profile still shows Rfc Failure.
    if (records_.context.VerboseConsole) {
        piece += "\n" +
                 SystemLine(system.startTime, {system.entry, shownHost, profile.Destination,
                                               profile.Sysnr, profile.Client}) +
                 " State=" + (processed ? "Processed" : "Rfc Failure") + "\n";
    }
    if (!piece.empty()) {
        services_.out.Write(piece);
    }
    return std::nullopt;
}

void SystemPieces::TellWritten(std::size_t index, const std::optional<SystemAnswer>& answer,
                               bool processed) {
    TellObserver(services_,
                 [&](RunObserver& observer) { observer.SystemWritten(index, answer, processed); });
}

bool SystemPieces::EndsTheRun(const SystemAnswer& answer) const {
    if (!answer.measured.ok()) {
        // A failed measurement always ends the run. A given-up system never does, even when it was
        // not on Oracle.
        return true;
    }
    return !answer.givenUp && answer.measured.value().ending == SystemEnding::NotOracle &&
           records_.settings.otherDatabase == OtherDatabase::Stop;
}

void SystemPieces::NoteUnmeasured(const ListedSystem& system,
                                  const std::optional<SystemAnswer>& answer) {
    const std::optional<std::string> reason = UnmeasuredReason(answer);
    // A measured system gives no reason and stays off the summary's list.
    if (!reason) {
        return;
    }
    unmeasured_.push_back({system.SystemLabel, *reason});
    records_.log.WriteTraceLine(0, "Unmeasured " + system.entry, "(" + *reason + ")");
}

std::optional<RfcStep> SystemPieces::WriteDoneAtDeadline() {
    std::optional<RfcStep> waitingFor;
    bool waiting = false;
    // Unlike WriteDone, this loop moves past unfinished systems. Their trace lines so far reach
    // the log, but they get no channel and no count.
    for (; written_ < systems_.size(); ++written_) {
        ListedSystem& system = *systems_[written_];
        if (!system.Done()) {
            system.trace.WriteInto(records_.log, connections_);
            // Only the first unfinished system names the step the run waited for.
            if (!waiting) {
                waiting = true;
                waitingFor = system.steps.Current();
            }
        } else if (WritePiece(written_)) {
            // The break skips the loop's increment, so written_ stays at the failed system's
            // index.
            break;  // no system after a fatal failure gets its channel
        }
    }
    return waitingFor;
}

std::string GivenUpMessage(const std::string& destination, int seconds,
                           const std::optional<RfcStep>& step) {
    // For "ABC", 30 seconds and step "Open" this gives "Error 1061: ABC did not answer within 30 s
    // (Open)...".
    std::string message =
        "Error 1061: " + destination + " did not answer within " + std::to_string(seconds) + " s";
    if (step) {
        message += " (" + step->step + ")";
    }
    return message + "...";
}

}  // namespace trevalunda
