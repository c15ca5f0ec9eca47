#include "run/native_services.h"

#include "platform/environment.h"
#include "platform/process.h"
#include "rfc/rfc_client_factory.h"

namespace trevalunda {

RunServices NativeRunServices(platform::FileSystem& files, platform::OutputSink& out) {
    const std::string executablePath = platform::ExecutablePath();
    return {files,
            out,
            platform::LocalTimeOfDay,
            executablePath,
            std::make_unique<LibraryRfcClients>(executablePath),
            platform::EndProcess,
            platform::EnvironmentVariable,
            nullptr,
            true};
}

}  // namespace trevalunda
