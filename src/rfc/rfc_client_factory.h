#pragma once

#include <memory>
#include <string>
#include <utility>

#include "base/result.h"
#include "rfc/rfc_client.h"
#include "rfc/rfc_client_services.h"

namespace trevalunda {

// Where a run gets its RFC client: it opens the RFC library that the installation names
// (empty: the default library) and gives the sensor's client for it; the client writes its
// call trace to the run log and the lines a library prints to the run's output.
class RfcClientFactory {
  public:
    virtual ~RfcClientFactory() = default;
    virtual Result<std::unique_ptr<RfcClient>> Open(const std::string& libraryName,
                                                    const RfcClientServices& services) = 0;
};

// The factory of the sensor itself: the RFC libraries of the system, looked for beside the
// executable first.
class LibraryRfcClients final : public RfcClientFactory {
  public:
    explicit LibraryRfcClients(std::string executablePath)
        : executablePath_(std::move(executablePath)) {}
    Result<std::unique_ptr<RfcClient>> Open(const std::string& libraryName,
                                            const RfcClientServices& services) override;

  private:
    std::string executablePath_;
};

// Loads the RFC library the installation names (the default library when the name is empty)
// and gives the sensor's client for it. A library that cannot be loaded, or that lacks a
// function the sensor needs, is a failure that names it.
Result<std::unique_ptr<RfcClient>> OpenRfcClient(const std::string& libraryName,
                                                 const std::string& executablePath,
                                                 const RfcClientServices& services);

}  // namespace trevalunda
