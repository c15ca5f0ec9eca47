/*
 * Wraps an RFC client and its factory so that each remote step's name, outcome, duration and
 * failure text land in the shared run record, always changed under the output's hold. Step runs
 * the call outside the hold and then parks the outcome in the served system's finishing closure
 * instead of writing it at once; the next Begin, or a Serve that switches systems, calls
 * FinishStep before anything else moves on. Open times the library's loading and wraps the client
 * it returns, and ClientForAnotherThread wraps each extra client over the same record, sink and
 * clock.
 */
#include "tool/diagnose_watch.h"

#include <utility>

namespace trevalunda::tool {
namespace {

// duration_cast truncates toward zero, so a step of 1.9 ms is noted as 1 ms and one under a
// millisecond as 0.
Milliseconds Between(std::chrono::steady_clock::time_point from,
                     std::chrono::steady_clock::time_point to) {
    return std::chrono::duration_cast<Milliseconds>(to - from);
}

}  // namespace

WatchedRfcClient::WatchedRfcClient(std::unique_ptr<RfcClient> client, RunSeen& seen,
                                   platform::OutputSink& out, Clock clock)
    : client_(std::move(client)), seen_(seen), out_(out), clock_(std::move(clock)) {
    // The wrapper reports the wrapped client's library name as its own.
    SetLibraryName(client_->LibraryName());
}

void WatchedRfcClient::Serve(SystemSeen& system) {
    // Only a switch to another system finishes the previous system's pending step; serving the
    // same system again leaves its step pending.
    if (serving_ != nullptr && serving_ != &system) {
        serving_->FinishStep();
    }
    serving_ = &system;
}

SystemSeen& WatchedRfcClient::Serving() {
    // Before any Serve call the wrapper notes everything on system 0 of the record.
    return serving_ != nullptr ? *serving_ : seen_.System(0);
}

void WatchedRfcClient::Begin(std::string_view name) {
    // The start time is taken before the hold is awaited, so time spent waiting for the hold
    // counts toward the step's duration.
    const auto now = clock_();
    const platform::OutputHold hold = out_.Hold();
    SystemSeen& system = Serving();
    // The previous step's outcome is settled first, before the new name replaces the one under
    // way.
    system.FinishStep();
    system.stepUnderWay = name;
    system.underWaySince = now;
    system.inCall = true;
    system.callThread = std::this_thread::get_id();
}

template <typename Outcome, typename Call, typename Failed>
Result<Outcome> WatchedRfcClient::Step(std::string_view name,
                                       std::optional<StepSeen<Outcome>> SystemSeen::*slot,
                                       Call call, Failed failed) {
    // The call and the failure text are taken outside the hold, so the deadline's answer can take
    // the hold while the library is busy.
    Begin(name);
    Result<Outcome> outcome = call();
    const auto ended = clock_();
    // Only an answered outcome is judged by `failed`; a Result error is a failure inside the
    // library and gets no words from it.
    const bool stepFailed = outcome.ok() && failed(outcome.value());
    std::string words = stepFailed ? client_->DescribeLastFailure() : "";
    const platform::OutputHold hold = out_.Hold();
    SystemSeen& system = Serving();
    system.inCall = false;
    // On a library error no finishing closure is set, so the step's slot stays empty and only
    // libraryError reports the step.
    if (!outcome.ok()) {
        // Nothing follows a failure inside the library but its report.
        system.libraryError = outcome.fatal().message;
        system.stepUnderWay.clear();
        return outcome;
    }
    // The outcome is not written yet: the closure keeps a copy with the duration from
    // underWaySince to the call's end, and stepUnderWay keeps the name until FinishStep runs it. A
    // deadline answer in between therefore still names this step as unanswered. The closure holds
    // `system` by reference, so that SystemSeen must outlive it.
    system.finishing =
        [&system, slot, stepFailed, words = std::move(words),
         step = StepSeen<Outcome>{outcome.value(), Between(system.underWaySince, ended)}] {
            system.*slot = step;
            if (stepFailed) {
                system.failureDescription = words;
            }
            system.stepUnderWay.clear();
        };
    return outcome;
}

Result<LogonOutcome> WatchedRfcClient::LogOn(const LogonData& system) {
    return Step(
        kLogonStep, &SystemSeen::logon, [&] { return client_->LogOn(system); },
        [](const LogonOutcome& logon) {
            // A logon that neither opened nor carries a refusal counts as failed and gets the
            // library's words; a refused logon is an answer and gets none.
            return !logon.opened && logon.refusal == LogonRefusal::None;
        });
}

Result<IdentityOutcome> WatchedRfcClient::AskIdentity() {
    return Step(
        kSystemInfoStep, &SystemSeen::identity, [&] { return client_->AskIdentity(); },
        [](const IdentityOutcome& identity) { return identity.ending != CallEnding::Answered; });
}

// The report shows the lines that waited longest whenever the library can hand them over: a
// run that asks for them gets them as ever; for one that does not, the diagnosis asks itself
// and hands the run the count alone, so that a line the library cannot read changes nothing
// of the run's outcome.
Result<LockWaitersOutcome> WatchedRfcClient::CountLockWaiters(LockWaiterSink* lines) {
    // There are three cases. If the run passed `lines`, longest forwards each line to them. If the
    // run passed none and nothing is missing, the diagnosis asks for the lines itself. If lines
    // are missing from the library, no lines are asked for and `unread` says why.
    const std::string_view missing = client_->MissingForLockWaiterLines();
    const bool ownRequest = lines == nullptr && missing.empty();
    LongestWaiters longest(lines);
    std::string unread;
    if (lines == nullptr && !missing.empty()) {
        unread = "not read: the library lacks " + std::string(missing);
    }
    Result<LockWaitersOutcome> outcome = Step(
        kLockWaitersStep, &SystemSeen::locks,
        [&] {
            Result<LockWaitersOutcome> counted =
                client_->CountLockWaiters(lines != nullptr || ownRequest ? &longest : nullptr);
            // Only for the diagnosis's own request is a failed line read hidden: the outcome is
            // rebuilt as Answered from the count alone. When the run itself asked for the lines,
            // it sees the flag as the library set it.
            if (ownRequest && counted.ok() && counted.value().lineReadFailed) {
                unread = "the library could not hand them over: " + client_->DescribeLastFailure();
                counted = LockWaitersOutcome{CallEnding::Answered, "", counted.value().count};
            }
            return counted;
        },
        [](const LockWaitersOutcome& locks) { return locks.ending != CallEnding::Answered; });
    // The waiters are written directly, not through the finishing closure, and only when the count
    // was answered; `unread` stays empty when the lines were read.
    if (outcome.ok() && outcome.value().ending == CallEnding::Answered) {
        WaitersSeen waiters = longest.Seen();
        waiters.unread = std::move(unread);
        const platform::OutputHold hold = out_.Hold();
        Serving().waiters = std::move(waiters);
    }
    return outcome;
}

// No document names the close: it has finished once the library returns.
void WatchedRfcClient::Close() {
    // Close has no slot and no failure check, so nothing is parked; the step is cleared as soon as
    // the library returns.
    Begin(kCloseStep);
    client_->Close();
    const platform::OutputHold hold = out_.Hold();
    SystemSeen& system = Serving();
    system.inCall = false;
    system.stepUnderWay.clear();
}

std::unique_ptr<RfcClient> WatchedRfcClient::ClientForAnotherThread(RunLog& log) {
    // When the wrapped client gives no thread client, nothing is noted. Otherwise the new wrapper
    // shares this record and sink and starts on system 0 until it is served.
    std::unique_ptr<RfcClient> own = client_->ClientForAnotherThread(log);
    if (!own) {
        return nullptr;
    }
    const platform::OutputHold hold = out_.Hold();
    seen_.library.sideBySide = true;
    return std::make_unique<WatchedRfcClient>(std::move(own), seen_, out_, clock_);
}

Result<std::unique_ptr<RfcClient>> WatchedRfcClients::Open(const std::string& libraryName,
                                                           const RfcClientServices& services) {
    // The timing spans only the factory's Open, and the hold is taken only after it returns.
    const auto start = clock_();
    Result<std::unique_ptr<RfcClient>> opened = clients_->Open(libraryName, services);
    const auto ended = clock_();
    const platform::OutputHold hold = services.out.Hold();
    // The caller's pointer now leads to this run's output, whose hold guards the record.
    runOutput_ = &services.out;
    seen_.library.opening = true;
    seen_.library.took = Between(start, ended);
    if (!opened.ok()) {
        // A failed opening is noted and returned unwrapped, so no watched client exists for it.
        seen_.library.failure = opened.fatal();
        return opened;
    }
    seen_.library.name = opened.value()->LibraryName();
    seen_.library.kind = opened.value()->Kind();
    // The explicit conversion makes the watched client a base-class pointer, which is what the
    // Result holds.
    return std::unique_ptr<RfcClient>(
        std::make_unique<WatchedRfcClient>(std::move(opened.value()), seen_, services.out, clock_));
}

}  // namespace trevalunda::tool
