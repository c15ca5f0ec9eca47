/*
 * Loads the RFC library named for the installation, tells its kind from what it exports, resolves
 * that kind's function table and wraps the library in the matching client. It also builds the
 * failures for missing functions (1051, 1057) and the words that name each library kind.
 */
#include "rfc/rfc_client_factory.h"

#include <utility>

#include "rfc/classic/classic_rfc_client.h"
#include "rfc/netweaver/netweaver_rfc_client.h"
#include "rfc/rfc_library.h"

namespace trevalunda {
namespace {

// Error 1051: a function in the chosen kind's table could not be resolved, so no client is made.
Fatal MissingFunction(std::string_view function, std::string_view library) {
    return Fatal::Numbered(1051, "Function " + std::string(function) + " missing in RFC library " +
                                     std::string(library) + "...");
}

}  // namespace

Fatal MissingLockWaiterFunction(std::string_view function, std::string_view library) {
    return Fatal::Numbered(1057, "Function " + std::string(function) + " missing in RFC library " +
                                     std::string(library) +
                                     ", needed for ,DETAIL and the items Longest_Wait, "
                                     "Oldest_Lock and Blockers...");
}

// Any kind other than Classic gets the NetWeaver words.
std::string_view RfcLibraryKindWords(RfcLibraryKind kind) {
    return kind == RfcLibraryKind::Classic ? "the classic RFC library"
                                           : "SAP's NetWeaver RFC library";
}

Result<std::unique_ptr<RfcClient>> OpenRfcClient(const std::string& libraryName,
                                                 const std::string& executablePath,
                                                 const RfcClientServices& services) {
    Result<LoadedRfcLibrary> loaded = LoadRfcLibrary(libraryName, executablePath, services.files);
    // A load failure is passed on unchanged.
    if (!loaded.ok()) {
        return loaded.fatal();
    }
    LoadedRfcLibrary& library = loaded.value();
    // The kind of library shows in what it exports.
    if (IsNetWeaverLibrary(*library.library)) {
        NwRfcFunctions functions;
        // The resolver gives the name of a function it could not find, or null when the table is
        // complete.
        if (const char* missing = ResolveNetWeaverFunctions(*library.library, functions)) {
            return MissingFunction(missing, library.name);
        }
        // The client takes ownership of the loaded library; only the NetWeaver client also gets
        // the executable path.
        std::unique_ptr<RfcClient> client = std::make_unique<NetWeaverRfcClient>(
            std::move(library.library), functions, services, executablePath);
        // Messages quote this name, so it is set before the client is handed out.
        client->SetLibraryName(library.name);
        return client;
    }
    // A library that is not recognized as NetWeaver is treated as the classic library.
    RfcFunctions functions;
    if (const char* missing = ResolveClassicFunctions(*library.library, functions)) {
        return MissingFunction(missing, library.name);
    }
    std::unique_ptr<RfcClient> client =
        std::make_unique<ClassicRfcClient>(std::move(library.library), functions, services);
    client->SetLibraryName(library.name);
    return client;
}

Result<std::unique_ptr<RfcClient>> LibraryRfcClients::Open(const std::string& libraryName,
                                                           const RfcClientServices& services) {
    return OpenRfcClient(libraryName, executablePath_, services);
}

}  // namespace trevalunda
