#pragma once

#include <memory>
#include <string>

#include "platform/output_sink.h"
#include "rfc/rfc_client.h"
#include "run/sensor_run.h"
#include "tool/diagnose_seen.h"

namespace trevalunda::tool {

// An RFC client that hands every call to the sensor's client and notes, for the system that it
// serves, how each step ended and how long it took. After a failed step it asks the library for
// its words about the failure, before the run asks anything else; after a failure inside the
// library it asks nothing, so that the library's own report comes first.
//
// The run's deadline may answer, and finish the report, while a step is under way: the notes
// change only under the output's hold, which the deadline's answer holds throughout. A step's
// outcome counts as finished once the run has gone on (to the next step, the close, the
// system's piece or its end), so that the report never shows the outcome of a step that the
// deadline's answer names as unanswered.
class WatchedRfcClient final : public RfcClient {
  public:
    WatchedRfcClient(std::unique_ptr<RfcClient> client, RunSeen& seen, platform::OutputSink& out,
                     Clock clock);

    // From now on the client serves this system; the step of the one before has finished.
    // Under the output's hold.
    void Serve(SystemSeen& system);

    Result<LogonOutcome> LogOn(const LogonData& system) override;
    Result<IdentityOutcome> AskIdentity() override;
    Result<LockWaitersOutcome> CountLockWaiters(LockWaiterSink* lines = nullptr) override;
    std::string_view MissingForLockWaiterLines() const override {
        return client_->MissingForLockWaiterLines();
    }
    void Close() override;
    std::string FailureFinding() override { return client_->FailureFinding(); }
    RfcLibraryKind Kind() const override { return client_->Kind(); }
    std::string DescribeLastFailure() override { return client_->DescribeLastFailure(); }
    std::unique_ptr<RfcClient> ClientForAnotherThread(RunLog& log) override;
    void Cancel() override { client_->Cancel(); }

  private:
    // The system that the client serves: the run's one system until the run names another.
    SystemSeen& Serving();
    // The step before has finished; the next one begins.
    void Begin(std::string_view name);
    // Runs the step with its name noted, and notes its outcome with the library's words when
    // it failed.
    template <typename Outcome, typename Call, typename Failed>
    Result<Outcome> Step(std::string_view name, std::optional<StepSeen<Outcome>> SystemSeen::*slot,
                         Call call, Failed failed);

    std::unique_ptr<RfcClient> client_;
    RunSeen& seen_;
    platform::OutputSink& out_;
    Clock clock_;
    SystemSeen* serving_ = nullptr;
};

// The run's factory of RFC clients, with the library's opening and every client it hands out
// watched. `runOutput` gets the run's output, whose hold guards what is seen.
class WatchedRfcClients final : public RfcClientFactory {
  public:
    WatchedRfcClients(std::unique_ptr<RfcClientFactory> clients, RunSeen& seen, Clock clock,
                      platform::OutputSink*& runOutput)
        : clients_(std::move(clients)),
          seen_(seen),
          clock_(std::move(clock)),
          runOutput_(runOutput) {}

    Result<std::unique_ptr<RfcClient>> Open(const std::string& libraryName,
                                            const RfcClientServices& services) override;

  private:
    std::unique_ptr<RfcClientFactory> clients_;
    RunSeen& seen_;
    Clock clock_;
    platform::OutputSink*& runOutput_;
};

}  // namespace trevalunda::tool
