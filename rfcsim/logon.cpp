/*
 * Decides which system of a parsed Landscape a logon reaches, and checks its client, user and
 * password. Lookups by destination, gateway or message server scan the systems in order and take
 * the first match; lookup by host and system number goes through the byApplicationServer index
 * instead. ResolveOpenOptions picks one of these lookups from RfcOpenOptions. The destination-file
 * paths first parse a folder's INI text into DestinationEntry records with ParseDestinationFile
 * and FindDestination, then resolve the chosen entry the same way. Every lookup returns a
 * Resolution holding either a system index or a failure text.
 */
#include "rfcsim/logon.h"

#include <functional>

#include "rfcsim/text.h"

namespace trevalunda::rfcsim {
namespace {

// Returns the index of the first system the predicate accepts, so when sections match twice the
// earlier one wins. When nothing matches, including when the landscape is empty, it returns no
// index and the given failure text.
Resolution FindSystem(const Landscape& landscape,
                      const std::function<bool(const SapSystem&)>& matches, std::string failure) {
    for (std::size_t i = 0; i < landscape.systems.size(); ++i) {
        if (matches(landscape.systems[i])) {
            return Resolution{i, ""};
        }
    }
    return Resolution{std::nullopt, std::move(failure)};
}

// Null C strings from the caller become empty views, so a missing destination or service compares
// as "" instead of being dereferenced.
std::string_view TextOrEmpty(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// A SapRfc.ini number as the library reads it: digits only, anything else counts as none.
std::int64_t SystemNumberOf(std::string_view text) {
    // Anything unreadable becomes -1, which then appears in the failure text: SYSNR=x1 gives
    // "system number -1".
    return ParseNumber(Trim(text)).value_or(-1);
}

// Missing keys come back as empty strings through DestinationEntry::Value, so every field of the
// result is set.
SapRfcEntry SapRfcEntryOf(const DestinationEntry& entry) {
    return SapRfcEntry{entry.destination,    entry.Value("TYPE"),   entry.Value("ASHOST"),
                       entry.Value("SYSNR"), entry.Value("GWHOST"), entry.Value("GWSERV")};
}

// TYPE=R/2, in any case, goes by gateway host and service. Every other type, an empty one
// included, goes by application host and system number.
Resolution ResolveEntry(const Landscape& landscape, const SapRfcEntry& entry) {
    if (EqualsIgnoringCase(entry.type, "R/2")) {
        return ResolveByGateway(landscape, entry.gatewayHost, entry.gatewayService);
    }
    return ResolveByHost(landscape, entry.applicationHost, SystemNumberOf(entry.systemNumber));
}

}  // namespace

// A system without a Destination key never matches, so an empty destination fails instead of
// reaching the first such system.
Resolution ResolveByDestination(const Landscape& landscape, std::string_view destination) {
    return FindSystem(
        landscape,
        [&](const SapSystem& s) {
            return !s.destination.empty() && EqualsIgnoringCase(s.destination, destination);
        },
        "partner not reached (destination " + std::string(destination) + ")");
}

// The key is built the same way as the index key, so host letter case does not matter: "SAPPRD"
// with 1 finds the system filed under sapprd and 1.
Resolution ResolveByHost(const Landscape& landscape, std::string_view host,
                         std::int64_t systemNumber) {
    const auto found = landscape.byApplicationServer.find(ApplicationServerKey(host, systemNumber));
    if (found != landscape.byApplicationServer.end()) {
        return Resolution{found->second, ""};
    }
    return Resolution{std::nullopt, "partner not reached (host " + std::string(host) +
                                        ", system number " + std::to_string(systemNumber) + ")"};
}

// Gateway host and service must both match, ignoring case. Systems without a gateway host are
// skipped, so an empty host never matches one of them.
Resolution ResolveByGateway(const Landscape& landscape, std::string_view host,
                            std::string_view service) {
    return FindSystem(
        landscape,
        [&](const SapSystem& s) {
            return !s.gatewayHost.empty() && EqualsIgnoringCase(s.gatewayHost, host) &&
                   EqualsIgnoringCase(s.gatewayService, service);
        },
        "partner not reached (gateway " + std::string(host) + ", service " + std::string(service) +
            ")");
}

// Message server and logon group must both match, ignoring case. Since logonGroup defaults to
// PUBLIC, a caller asking for PUBLIC reaches systems that never set LogonGroup.
Resolution ResolveByMessageServer(const Landscape& landscape, std::string_view host,
                                  std::string_view group) {
    return FindSystem(
        landscape,
        [&](const SapSystem& s) {
            return !s.messageServer.empty() && EqualsIgnoringCase(s.messageServer, host) &&
                   EqualsIgnoringCase(s.logonGroup, group);
        },
        "partner not reached (message server " + std::string(host) + ", logon group " +
            std::string(group) + ")");
}

// Precondition: connectionOptions points at an RfcR2Options when mode is kRfcModeR2, and at an
// RfcR3Options otherwise. In both modes, a null host falls back to the destination name.
Resolution ResolveOpenOptions(const Landscape& landscape, const RfcOpenOptions& options) {
    const std::string_view destination = TextOrEmpty(options.destination);
    if (options.mode == kRfcModeR2) {
        const auto& r2 = *static_cast<const RfcR2Options*>(options.connectionOptions);
        if (r2.gatewayHost == nullptr) {
            return ResolveByDestination(landscape, destination);
        }
        // A null service becomes "", so with a host given only a system with an empty
        // GatewayService can match.
        return ResolveByGateway(landscape, r2.gatewayHost, TextOrEmpty(r2.gatewayService));
    }
    const auto& r3 = *static_cast<const RfcR3Options*>(options.connectionOptions);
    if (r3.host == nullptr) {
        return ResolveByDestination(landscape, destination);
    }
    // R/3 looks only at host and system number here; any gateway fields of the request are never
    // read.
    return ResolveByHost(landscape, r3.host, r3.systemNumber);
}

// The parser stores keys in upper case, so callers must pass upper-case keys; an absent key gives
// "".
std::string DestinationEntry::Value(const std::string& key) const {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

// Each line splits at its first "=", so a value keeps any later "=". The key is trimmed and
// upper-cased, the value only trimmed, and lines without "=" are skipped. DEST opens a new entry
// and other keys attach to the latest one, a repeated key overwriting the earlier value. Keys
// before the first DEST are dropped.
std::vector<DestinationEntry> ParseDestinationFile(std::string_view text) {
    std::vector<DestinationEntry> entries;
    for (const std::string& rawLine : SplitLines(text)) {
        const std::string_view line = Trim(rawLine);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string key = UpperAscii(Trim(line.substr(0, equals)));
        std::string value(Trim(line.substr(equals + 1)));
        // For example, "dest = R2" becomes key DEST and opens an entry whose destination is "R2".
        if (key == "DEST") {
            entries.emplace_back();
            entries.back().destination = std::move(value);
        } else if (!entries.empty()) {
            entries.back().values[key] = std::move(value);
        }
    }
    return entries;
}

// Returns the matching entry, or a Resolution whose failure names the file. Both failures here set
// Resolution's third member to true, which the landscape lookups leave at its default.
std::variant<DestinationEntry, Resolution> FindDestination(const std::filesystem::path& folder,
                                                           std::string_view fileName,
                                                           std::string_view destination) {
    const std::string file(fileName);
    const std::string name(destination);
    const std::optional<std::string> text = ReadWholeFile(folder / file);
    if (!text) {
        return Resolution{std::nullopt, file + " not found (destination " + name + ")", true};
    }
    // The first entry whose DEST equals the name, ignoring case, wins, so a later duplicate is
    // never reached.
    for (DestinationEntry& entry : ParseDestinationFile(*text)) {
        if (EqualsIgnoringCase(entry.destination, destination)) {
            return std::move(entry);
        }
    }
    return Resolution{std::nullopt, "destination " + name + " not in " + file, true};
}

std::vector<SapRfcEntry> ParseSapRfcIni(std::string_view text) {
    std::vector<SapRfcEntry> entries;
    for (const DestinationEntry& entry : ParseDestinationFile(text)) {
        entries.push_back(SapRfcEntryOf(entry));
    }
    return entries;
}

// A failure from the file lookup is passed on unchanged. A found entry goes through ResolveEntry
// and may still fail with a "partner not reached" text.
Resolution ResolveSapRfcDestination(const Landscape& landscape, const std::filesystem::path& folder,
                                    std::string_view destination) {
    std::variant<DestinationEntry, Resolution> found =
        FindDestination(folder, kSapRfcFileName, destination);
    if (const auto* failure = std::get_if<Resolution>(&found)) {
        return *failure;
    }
    return ResolveEntry(landscape, SapRfcEntryOf(std::get<DestinationEntry>(found)));
}

Resolution ResolveNetWeaverDestination(const Landscape& landscape,
                                       const std::filesystem::path& folder,
                                       std::string_view destination) {
    std::variant<DestinationEntry, Resolution> found =
        FindDestination(folder, kNetWeaverIniFileName, destination);
    if (const auto* failure = std::get_if<Resolution>(&found)) {
        return *failure;
    }
    const DestinationEntry& entry = std::get<DestinationEntry>(found);
    // ASHOST is tried before MSHOST, so an entry with both goes by host. An empty GROUP falls back
    // to kDefaultLogonGroup.
    if (const std::string host = entry.Value("ASHOST"); !host.empty()) {
        return ResolveByHost(landscape, host, SystemNumberOf(entry.Value("SYSNR")));
    }
    if (const std::string server = entry.Value("MSHOST"); !server.empty()) {
        const std::string group = entry.Value("GROUP");
        return ResolveByMessageServer(landscape, server,
                                      group.empty() ? kDefaultLogonGroup : group);
    }
    return Resolution{std::nullopt,
                      "destination " + entry.destination + " in " +
                          std::string(kNetWeaverIniFileName) + " has neither ASHOST nor MSHOST",
                      true};
}

// Returns "" on success, otherwise the text of the first failed check: client first, then user and
// password under one shared text. TrimPadding is applied to the inputs only, never to the stored
// values. The user is compared ignoring case, while client and password must match exactly. The
// tests show trailing blanks are dropped, but a leading blank in " secret" fails.
std::string CredentialFailure(const SapSystem& system, std::string_view client,
                              std::string_view user, std::string_view password) {
    if (TrimPadding(client) != system.client) {
        return "Client " + std::string(TrimPadding(client)) + " is not available in this system";
    }
    if (!EqualsIgnoringCase(TrimPadding(user), system.user) ||
        TrimPadding(password) != system.password) {
        return "Name or password is incorrect";
    }
    return "";
}

}  // namespace trevalunda::rfcsim
