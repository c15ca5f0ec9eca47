/*
 * Simulates the classic RFC calls: environment, open by options or by connect string, close and
 * last error, each writing a line to the journal. Both opens go through Logon with a resolver
 * lambda that picks a system index from the landscape; Logon applies that system's wait faults,
 * its handler-error fault and the credential check, then hands out the next handle and maps it to
 * the index in connections_. currentSystem_ remembers the system of the last logon that got past
 * resolution and the handler check, and RfcLastError reports that system's configured error texts.
 * Bad arguments and unknown handles go to InterfaceMismatch.
 */
#include "rfcsim/simulator.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "rfcsim/connect_string.h"
#include "rfcsim/interface_checks.h"
#include "rfcsim/text.h"
#include "rfcsim/trace_file.h"

namespace trevalunda::rfcsim {
namespace {

// Copies the text into a zero-terminated field, cut to fit.
template <std::size_t Size>
void PutField(char (&field)[Size], std::string_view text) {
    // Size - 1 keeps room for the terminator: a 10-character text into char[8] keeps 7 characters.
    const std::size_t length = std::min(text.size(), Size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

}  // namespace

std::string HandlerFailureReason(const SapSystem& system, std::string_view fallback) {
    const std::string& message = system.faults.lastError.message;
    // The configured last-error message, when there is one, becomes the trace reason; otherwise
    // the fallback.
    return message.empty() ? std::string(fallback) : message;
}

Simulator::Simulator(std::filesystem::path folder)
    : folder_(std::move(folder)), journal_(folder_), landscape_(folder_) {}

void Simulator::RfcEnvironment(RfcEnvironmentRecord* record) {
    CheckEnvironment(record);
    // Kept for ReportToHandler; a later RfcEnvironment replaces it.
    errorHandler_ = record->errorHandler;
    journal_.Write(EnvironmentLine(*record));
}

RfcHandle Simulator::RfcOpen(RfcOpenOptions* options) {
    CheckOpenOptions(options);
    const LogonOutcome outcome = Logon(
        [options](const Landscape& landscape) { return ResolveOpenOptions(landscape, *options); },
        options->client, options->user, options->password);
    // The count in the journal line is the number of connections open after this logon.
    journal_.Write(OpenLine(*options, outcome.handle, connections_.size()));
    // Only a due handler-error fault sets this, and the handle is then 0. Both opens report as
    // "RfcOpen", so a handlerError of "RfcOpen" matches either.
    if (outcome.reportToHandler) {
        ReportToHandler("RfcOpen");
    }
    return outcome.handle;
}

RfcHandle Simulator::RfcOpenEx(char* connectString, void* errorRecord) {
    CheckConnectArguments(connectString, errorRecord);
    const std::optional<ConnectString> parts = ParseConnectString(connectString);
    if (!parts) {
        InterfaceMismatch(
            "RfcOpenEx: connect string not of the form "
            "\"CLIENT=<c> USER=<u> PASSWD=<p> LANG=<l> DEST=<d>\"");
    }
    const LogonOutcome outcome = Logon(
        [&](const Landscape& landscape) {
            return ResolveSapRfcDestination(landscape, folder_, parts->destination);
        },
        parts->client, parts->user, parts->password);
    // The journal gets the masked form of the connect string.
    journal_.Write(OpenExLine(MaskedConnectString(*parts), outcome.handle, connections_.size()));
    if (outcome.reportToHandler) {
        ReportToHandler("RfcOpen");
    }
    return outcome.handle;
}

void Simulator::RfcClose(RfcHandle handle) {
    // Handle 0, which a failed open returns, is only journalled; any other handle must be open.
    // The close faults run before the erase, so a crash at close leaves the connection in
    // connections_.
    if (handle != 0) {
        WaitAtStep(CloseWait(System(CheckedConnection(handle, "RfcClose")).faults));
        connections_.erase(handle);
        pendingCalls_.erase(handle);
    }
    journal_.Write(CloseLine(handle, connections_.size()));
}

int Simulator::RfcLastError(RfcErrorRecord* record) {
    if (record == nullptr) {
        InterfaceMismatch("RfcLastError: record is null");
    }
    const SapSystem* system = CurrentSystem();
    // Before any logon there is no current system and the texts are empty. The texts are the
    // system's configured ones, not a record of the last failure, and the call always returns 0.
    const ErrorTexts texts = system == nullptr ? ErrorTexts{} : system->faults.lastError;
    std::memset(record, 0, sizeof *record);
    PutField(record->key, texts.key);
    PutField(record->status, texts.status);
    PutField(record->message, texts.message);
    PutField(record->internalStatus, texts.internalStatus);
    journal_.Write(LastErrorLine());
    return 0;
}

const SapSystem& Simulator::System(std::size_t index) const {
    return landscape_.System(index);
}

const SapSystem* Simulator::CurrentSystem() const {
    return currentSystem_ ? &System(*currentSystem_) : nullptr;
}

// Returns the index of the connection's system in the landscape.
std::size_t Simulator::CheckedConnection(RfcHandle handle, const char* operation) const {
    const auto found = connections_.find(handle);
    if (found == connections_.end()) {
        InterfaceMismatch(std::string(operation) + ": handle " + std::to_string(handle) +
                          " is not open");
    }
    return found->second;
}

Simulator::LogonOutcome Simulator::Logon(const Resolver& resolve, std::string_view client,
                                         std::string_view user, std::string_view password) {
    const Landscape* landscape = landscape_.Get();
    // Without a landscape no system is chosen, and the empty outcome means handle 0 with no report
    // to the handler.
    if (landscape == nullptr) {
        TraceFailure(nullptr, "no landscape");
        return {};
    }
    const Resolution resolution = resolve(*landscape);
    if (!resolution.system) {
        TraceFailure(nullptr, resolution.failure);
        return {};
    }
    const SapSystem& system = System(*resolution.system);
    // The wait runs before the handler and credential checks, so hang and crash faults strike even
    // on a logon that would be refused.
    WaitAtStep(LogonWait(system.faults));
    if (HandlerErrorDue(system, "RfcOpen")) {
        // Set here so RfcLastError reports this system; a credential refusal leaves currentSystem_
        // as it was.
        currentSystem_ = resolution.system;
        TraceFailure(&system, HandlerFailureReason(system, "RfcOpen failed"));
        return LogonOutcome{0, true};
    }
    const std::string refusal = CredentialFailure(system, client, user, password);
    if (!refusal.empty()) {
        TraceFailure(&system, refusal);
        return {};
    }
    currentSystem_ = resolution.system;
    // Handles only grow, so one is never handed out twice by the same simulator.
    const RfcHandle handle = nextHandle_++;
    connections_[handle] = *resolution.system;
    return LogonOutcome{handle, false};
}

bool Simulator::HandlerErrorDue(const SapSystem& system, std::string_view call) const {
    // Case-insensitive; an empty handlerError means the fault is off.
    return !system.faults.handlerError.empty() &&
           EqualsIgnoringCase(system.faults.handlerError, call);
}

void Simulator::ReportToHandler(std::string_view operation) {
    journal_.Write(ErrorHandlerLine(operation));
    if (errorHandler_ != nullptr) {
        // The handler takes a mutable char*, hence the copy into a std::string of its own.
        std::string text(operation);
        errorHandler_(text.data());
    }
}

void Simulator::WaitAtStep(const StepWait& wait) const {
    // The hang is journalled before the sleep, and a crash comes only after the full wait.
    if (wait.hang) {
        journal_.Write(HangLine(wait.step, wait.hang->count()));
    }
    if (wait.Due()) {
        std::this_thread::sleep_for(wait.Total());
    }
    if (wait.crash) {
        CrashAtStep(journal_, wait.step);
    }
}

void Simulator::TraceFailure(const SapSystem* system, std::string_view reason) const {
    // A null system marks a failure before any system was found.
    rfcsim::TraceFailure(folder_, system, reason);
}

}  // namespace trevalunda::rfcsim
