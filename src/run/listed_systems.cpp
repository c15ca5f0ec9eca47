/*
 * Serves the listed systems of a multi-system run and writes their results in listing order. Each
 * ListedSystem measures one system as a pool job and records a single answer, either measured or
 * given up at its deadline. SystemPieces keeps the systems in the order they were added and an
 * index of the first one not yet written. From that index it notes the done systems, stopping at
 * the first still under way or at a failure that ends the run, and updates the counters and the
 * unmeasured list. Free functions turn an answer into the reason shown as unmeasured and fit those
 * reasons into the summary.
 */
#include "run/listed_systems.h"

#include <utility>

#include "base/text.h"
#include "config/sensor_listing.h"
#include "measure/measure_system.h"
#include "output/console_lines.h"
#include "run/lock_channels.h"
#include "run/run_observer.h"

namespace trevalunda {

// `trace` is declared before `traceLog`, so it is already constructed when traceLog is made to
// write into it; the two members must keep this order.
ListedSystem::ListedSystem(std::string listed, bool keepTrace)
    : entry(std::move(listed)), traceLog(keepTrace ? RunLog(trace) : RunLog()) {}

void ListedSystem::Work() {
    // Measured outside the lock, so Answer and Cancel work while the library is busy; the result
    // is dropped if Cancel recorded an answer first.
    Result<SystemMeasurement> measured = MeasureSystem(*client_, logon, steps, readLines);
    const MutexLock guard(lock_);
    if (!answer_) {
        answer_ = SystemAnswer{std::move(measured), false, std::nullopt};
    }
}

// After a library error the connection stays open for the library's own report.
void ListedSystem::Release() {
    // Without an answer, or with any other outcome, the connection is closed.
    const std::optional<SystemAnswer> answer = Answer();
    if (answer && !answer->measured.ok() && answer->measured.fatal().libraryError) {
        return;
    }
    const WatchedLibraryCall closing(steps.Watch(), logon.destination, kCloseStep);
    client_->Close();
}

// The given-up answer is recorded before the library's cancel, so the run treats the system as
// done at once. It names the step in progress at that moment, or nothing between steps.
void ListedSystem::Cancel() {
    {
        const MutexLock guard(lock_);
        if (!answer_) {
            answer_ = SystemAnswer{SystemMeasurement{}, true, steps.Current()};
        }
    }
    // The library's cancel closes the connection.
    const WatchedLibraryCall cancelling(steps.Watch(), logon.destination, kCloseStep);
    client_->Cancel();
}

std::optional<SystemAnswer> ListedSystem::Answer() const {
    const MutexLock guard(lock_);
    return answer_;
}

SystemPieces::SystemPieces(RunRecords& records, RunServices& services)
    : records_(records), services_(services), names_(records.settings.summaryChannels) {}

// The output's hold is taken before the mutex, the order the class keeps everywhere. The observer
// learns the index the system is about to get, and only systems with a profile are announced.
void SystemPieces::Add(std::shared_ptr<ListedSystem> system) {
    const platform::OutputHold hold = services_.out.Hold();
    const MutexLock lock(mutex_);
    if (system->profile) {
        TellObserver(services_, [&](RunObserver& observer) {
            observer.SystemStarts(systems_.size(), system->Client());
        });
    }
    systems_.push_back(std::move(system));
}

// The pieces go out under the output's hold, so that the deadline's answer never comes
// between a piece noted and the piece written.
Status SystemPieces::WriteDone() {
    // Pieces are noted under the mutex and written after it is released, but still under the hold.
    const platform::OutputHold hold = services_.out.Hold();
    std::vector<std::string> pieces;
    Status failed;
    {
        const MutexLock lock(mutex_);
        failed = NoteDone(pieces);
    }
    Write(pieces);
    return failed;
}

Status SystemPieces::NoteDone(std::vector<std::string>& pieces) {
    // A system without a profile counts as done at once. Because written_ moves past a fatal
    // system before NotePiece returns, a later call goes on after that system.
    while (written_ < systems_.size() && systems_[written_]->Done()) {
        if (Status failed = NotePiece(written_++, pieces)) {
            return failed;
        }
    }
    return std::nullopt;
}

bool SystemPieces::FatalAhead() const {
    const MutexLock lock(mutex_);
    // Only systems not yet written are looked at; written ones have already ended the run or
    // passed.
    for (std::size_t i = written_; i < systems_.size(); ++i) {
        const std::optional<SystemAnswer> answer = systems_[i]->Answer();
        if (answer && EndsTheRun(*answer)) {
            return true;
        }
    }
    return false;
}

bool SystemPieces::AllWritten() const {
    const MutexLock lock(mutex_);
    return written_ == systems_.size();
}

SystemCounters SystemPieces::Counters() const {
    const MutexLock lock(mutex_);
    return counters_;
}

std::vector<UnmeasuredSystem> SystemPieces::Unmeasured() const {
    const MutexLock lock(mutex_);
    return unmeasured_;
}

Status SystemPieces::NotePiece(std::size_t index, std::vector<std::string>& pieces) {
    ListedSystem& system = *systems_[index];
    // Every written entry counts here, including those without a profile and those that end the
    // run.
    ++counters_.NoSystems;
    // Without a profile there are no trace lines or channel; the entry is listed as "profile
    // missing".
    if (!system.profile) {
        NoteUnmeasured(system, std::nullopt);
        TellWritten(index, std::nullopt, false);
        return std::nullopt;
    }
    // The trace lines go into the run log before the system's outcome. connections_ carries the
    // log's connection numbering from one system to the next.
    system.trace.WriteInto(records_.log, connections_);
    // Done means that a system with a profile has an answer, so it can be taken unchecked.
    const SystemAnswer answer = *system.Answer();
    // A failed result ends the run here; it is returned without being counted or listed as
    // unmeasured.
    if (!answer.measured.ok()) {
        TellWritten(index, answer, false);
        return answer.measured.fatal();
    }
    // A system that is not on Oracle, with OtherDatabase=Stop, is listed as unmeasured and ends
    // the run with a database mismatch.
    if (EndsTheRun(answer)) {
        NoteUnmeasured(system, answer);
        TellWritten(index, answer, false);
        return DatabaseMismatch();
    }
    const SystemProfile& profile = *system.profile;
    const SystemMeasurement& measurement = answer.measured.value();
    // For example, a profile with Valid false whose system was measured adds one to Failed and one
    // to Measured.
    const bool measured = !answer.givenUp && measurement.ending == SystemEnding::Measured;
    const bool processed = profile.Valid && measured;
    ++(processed ? counters_.Processed : counters_.Failed);
    counters_.Measured += measured ? 1 : 0;
    TellWritten(index, answer, processed);

    // The host shown is the profile's, or else the one that the last system reported.
    if (!profile.Hostname.empty()) {
        shownHost_ = profile.Hostname;
    }
    const std::string shownHost = shownHost_;
    if (measurement.reportedHost && !answer.givenUp) {
        shownHost_ = *measurement.reportedHost;
    }
    if (measurement.ending == SystemEnding::LogonRefused && !answer.givenUp) {
        // Why the library was not asked, for whoever reads the log.
        records_.log.WriteTraceLine(0, measurement.failureText, "");
    }
    // A given-up system's log line names its destination, the time limit in seconds and, when
    // known, the step.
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
    // Only a measured system may get a channel, and the item can still yield none.
    const std::optional<ItemChannel> channel =
        measured ? ItemChannelOf(records_.context.ItemName, measurement, records_.settings)
                 : std::nullopt;
    if (channel) {
        piece += records_.document.ChannelPiece(system.SystemLabel, channel->value, channel->unit,
                                                channel->limits);
    }
    // The progress line follows the channel, on its own line, and calls anything not processed an
    // RFC failure.
    if (records_.context.VerboseConsole) {
        piece += "\n" +
                 SystemLine(system.startTime, {system.entry, shownHost, profile.Destination,
                                               profile.Sysnr, profile.Client}) +
                 " State=" + (processed ? "Processed" : "Rfc Failure") + "\n";
    }
    // With no channel and no progress lines the system writes nothing to the output.
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
    }
    return std::nullopt;
}

void SystemPieces::Write(const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        services_.out.Write(piece);
    }
}

void SystemPieces::TellWritten(std::size_t index, const std::optional<SystemAnswer>& answer,
                               bool processed) {
    TellObserver(services_,
                 [&](RunObserver& observer) { observer.SystemWritten(index, answer, processed); });
}

bool SystemPieces::EndsTheRun(const SystemAnswer& answer) const {
    // Any failed result ends the run, whether or not the system was given up.
    if (!answer.measured.ok()) {
        return true;
    }
    return !answer.givenUp && answer.measured.value().ending == SystemEnding::NotOracle &&
           records_.settings.otherDatabase == OtherDatabase::Stop;
}

void SystemPieces::NoteUnmeasured(const ListedSystem& system,
                                  const std::optional<SystemAnswer>& answer) {
    // A measured system has no reason and is not listed.
    const std::optional<std::string> reason = UnmeasuredReason(answer);
    if (!reason) {
        return;
    }
    unmeasured_.push_back({system.SystemLabel, *reason});
    records_.log.WriteTraceLine(0, "Unmeasured " + system.entry, "(" + *reason + ")");
}

// Unlike NoteDone, this loop does not stop at a system under way: it writes that system's trace
// lines so far and goes on. written_ moves past it, so the system is never written afterwards.
// Only the first such system's step is returned.
std::optional<RfcStep> SystemPieces::WriteDoneAtDeadline() {
    std::optional<RfcStep> waitingFor;
    std::vector<std::string> pieces;
    {
        const MutexLock lock(mutex_);
        bool waiting = false;
        for (; written_ < systems_.size(); ++written_) {
            ListedSystem& system = *systems_[written_];
            if (!system.Done()) {
                system.trace.WriteInto(records_.log, connections_);
                if (!waiting) {
                    waiting = true;
                    waitingFor = system.steps.Current();
                }
            } else if (NotePiece(written_, pieces)) {
                // break comes before the increment, so written_ stays on the failing system.
                break;  // no system after a fatal failure gets its channel
            }
        }
    }
    Write(pieces);
    return waitingFor;
}

// For example, destination PRD, 30 seconds and a step named S give "Error 1061: PRD did not answer
// within 30 s (S)...".
std::string GivenUpMessage(const std::string& destination, int seconds,
                           const std::optional<RfcStep>& step) {
    std::string message =
        "Error 1061: " + destination + " did not answer within " + std::to_string(seconds) + " s";
    if (step) {
        message += " (" + step->step + ")";
    }
    return message + "...";
}

namespace {

// LockWaitersFailed and Measured both fall through to the failure's message number; the database
// name is trimmed of blanks.
std::string ReasonOf(const SystemMeasurement& measurement) {
    switch (measurement.ending) {
        case SystemEnding::LogonFailed:
            return "logon failed";
        case SystemEnding::LogonRefused:
            return "logon data refused";
        case SystemEnding::NotOracle:
            return "not Oracle: " + std::string(Trim(measurement.databaseSystem, " "));
        case SystemEnding::LockWaitersFailed:
        case SystemEnding::Measured:
            break;
    }
    return "Error " + std::to_string(measurement.failureNumber);
}

std::string EntryOf(const UnmeasuredSystem& system) {
    // An empty label shows as two quote marks, so the entry stays visible.
    return (system.label.empty() ? "\"\"" : system.label) + " (" + system.reason + ")";
}

}  // namespace

std::optional<std::string> UnmeasuredReason(const std::optional<SystemAnswer>& answer) {
    // The order matters: no answer means no profile, and givenUp is checked before the result,
    // which says nothing then.
    if (!answer) {
        return "profile missing";
    }
    if (answer->givenUp) {
        return answer->givenUpIn ? "no answer in " + answer->givenUpIn->step : "no answer";
    }
    if (!answer->measured.ok()) {
        return "Error " + std::to_string(answer->measured.fatal().number);
    }
    if (answer->measured.value().ending == SystemEnding::Measured) {
        return std::nullopt;
    }
    return ReasonOf(answer->measured.value());
}

// text starts as the fallback that shows no entry at all. Each round tries the entries so far,
// plus ", and k more" while k are left, plus a blank, and keeps the attempt while it fits. For
// example, with three systems of which only the first fits, the result is "...Unmeasured: A (logon
// failed), and 2 more ". If even the first does not fit, it is "...Unmeasured: and 3 more ".
std::string SummaryWithUnmeasured(std::string summary,
                                  const std::vector<UnmeasuredSystem>& systems) {
    if (systems.empty()) {
        return summary;
    }
    summary += "Unmeasured: ";
    std::string kept;  // the entries that fit so far, joined
    std::string text = summary + "and " + std::to_string(systems.size()) + " more ";
    for (std::size_t i = 0; i < systems.size(); ++i) {
        kept += (i == 0 ? "" : ", ") + EntryOf(systems[i]);
        const std::size_t left = systems.size() - i - 1;
        std::string candidate = summary + kept;
        if (left > 0) {
            candidate += ", and " + std::to_string(left) + " more";
        }
        candidate += " ";
        // Each entry adds more than "and N more" can lose: once one does not fit, none does.
        if (candidate.size() > kSummaryTextLimit) {
            break;
        }
        text = std::move(candidate);
    }
    return text;
}

}  // namespace trevalunda
