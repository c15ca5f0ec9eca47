#include "run/native_services.h"

#include "platform/crash_guard.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "rfc/rfc_client_factory.h"

namespace trevalunda {

RunServices NativeRunServices(platform::FileSystem& files, platform::OutputSink& out) {
    // The process's one guard, installed with the first services and kept until its end.
    static const std::unique_ptr<platform::CrashGuard> crashGuard = platform::CrashGuard::Install();
    const std::string executablePath = platform::ExecutablePath();
    return {files,
            out,
            platform::LocalTimeOfDay,
            executablePath,
            std::make_unique<LibraryRfcClients>(executablePath),
            platform::EndProcess,
            platform::EnvironmentVariable,
            nullptr,
            true,
            crashGuard.get()};
}

}  // namespace trevalunda
