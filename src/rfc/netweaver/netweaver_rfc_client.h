#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/mutex.h"
#include "rfc/netweaver/configuration_file.h"
#include "rfc/netweaver/netweaver_functions.h"
#include "rfc/rfc_client.h"
#include "rfc/rfc_client_services.h"

namespace trevalunda {

// The sensor's RFC client over SAP's NetWeaver RFC library: logon parameters by name, the
// remote function modules through their descriptions, and the library's error info as the
// reason of every failure. The library has no error handler; nothing it does ends the run
// with its own report. The library serves one connection per thread and any number of
// threads: each thread of a run gets a client of its own over the same library.
class NetWeaverRfcClient final : public RfcClient {
  public:
    NetWeaverRfcClient(std::shared_ptr<platform::SharedLibrary> library,
                       const NwRfcFunctions& functions, const RfcClientServices& services,
                       std::string executablePath);
    ~NetWeaverRfcClient() override;

    Result<LogonOutcome> LogOn(const LogonData& system) override;
    Result<IdentityOutcome> AskIdentity() override;
    Result<LockWaitersOutcome> CountLockWaiters(LockWaiterSink* lines = nullptr) override;
    std::string_view MissingForLockWaiterLines() const override;
    void Close() override;
    std::string FailureFinding() override;
    RfcLibraryKind Kind() const override { return RfcLibraryKind::NetWeaver; }
    std::string DescribeLastFailure() override;
    std::unique_ptr<RfcClient> ClientForAnotherThread(RunLog& log) override;
    void Cancel() override EXCLUDES(connectionLock_);

  private:
    class ConnectionInUse;
    class RemoteCall;

    // SAP's own configuration file "sapnwrfc.ini" beside the executable, read at the first
    // logon (the library is pointed at its folder then); nothing when there is none.
    const std::optional<std::string>& Configuration();
    // Notes the library's reason for a failed step.
    void Failed(const NwRfcErrorInfo& info);
    // Invokes the remote function, with the call trace's lines; false when the call failed.
    bool Invoke(RemoteCall& call, NwRfcErrorInfo& info);
    // Notes the reason for a failed remote call and gives how the call ended.
    CallEnding FailedCall(const NwRfcErrorInfo& info);
    // The open connection for a library call of the client's own thread, under way on it until
    // EndCall (ConnectionInUse); null with the code kNwRfcCanceled once the client was cancelled
    // (the step then fails without calling the library).
    NwRfcConnectionHandle BeginCall(NwRfcErrorInfo& info) EXCLUDES(connectionLock_);
    void EndCall() EXCLUDES(connectionLock_);
    bool Cancelled() EXCLUDES(connectionLock_);
    // Notes that the system was given up as the reason of the step's failure.
    const std::string& GivenUp();

    std::shared_ptr<platform::SharedLibrary> library_;
    NwRfcFunctions functions_;
    RfcClientServices services_;
    std::string executablePath_;
    bool configurationRead_ = false;
    std::optional<std::string> configuration_;
    // The connection, whether a call of the client's thread is under way on it and whether the
    // client was cancelled: the client's thread and the one that cancels it both reach them,
    // under the lock.
    Mutex connectionLock_;
    NwRfcConnectionHandle connection_ GUARDED_BY(connectionLock_) = nullptr;
    bool callUnderWay_ GUARDED_BY(connectionLock_) = false;
    bool cancelled_ GUARDED_BY(connectionLock_) = false;
    std::uint32_t connectionNumber_ = 0;  // counts the connections, for the call trace
    std::string lastMessage_;             // the library's message of the last failure
    std::string lastKey_;                 // the key of the last failure's error info
};

// How a failed remote step of the NetWeaver library ended: an ABAP exception, an ABAP runtime
// failure or message, a communication failure, or another failure (also where the error info
// tells none, since the step failed).
CallEnding NetWeaverCallEnding(const NwRfcErrorInfo& info);

// The library's message as the sensor quotes it: every run of blanks and line ends one
// blank, trimmed, at most 200 characters.
std::string NetWeaverMessage(const NwRfcErrorInfo& info);

}  // namespace trevalunda
