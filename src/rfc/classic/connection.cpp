/*
 * Opens a connection to a system in one of two ways. OpenConnection copies the logon data into the
 * connector's own strings, padding user and password, and points the option records at them. If a
 * prepared configuration for the destination can be read, the logon goes through the connect
 * string and the installed library configuration with RfcOpenEx; otherwise RfcOpen gets the option
 * records. Because strings and records are members, the pointers given to the library remain valid
 * after OpenConnection returns, and fields left unset keep their contents from the logon before.
 */
#include "rfc/classic/connection.h"

#include <vector>

#include "base/text.h"
#include "output/run_log.h"
#include "platform/file_system.h"
#include "platform/output_sink.h"
#include "rfc/classic/classic_functions.h"
#include "rfc/classic/connect_string.h"
#include "rfc/classic/library_configuration.h"
#include "rfc/rfc_client.h"

namespace trevalunda {
namespace {

constexpr std::size_t kUserPadding = 12;
constexpr std::size_t kPasswordPadding = 10;
constexpr std::string_view kR2Mode = "R/2";

// Only pads: longer text stays as it is, so a 14-character user passes unchanged.
void PadWithBlanks(std::string& text, std::size_t length) {
    if (text.size() < length) {
        text.append(length - text.size(), ' ');
    }
}

// A text of the connection options: null when there is none.
char* TextOrNull(std::string& text) {
    // The pointer leads into the member string and holds only until that string changes; an empty
    // text reaches the library as null.
    return text.empty() ? nullptr : text.data();
}

}  // namespace

RfcConnector::RfcConnector(const RfcFunctions& functions, platform::FileSystem& files,
                           platform::OutputSink& out, RunLog& log)
    : functions_(functions), files_(files), out_(out), log_(log) {}

LogonOutcome RfcConnector::OpenConnection(const LogonData& system, RfcHandle& handle) {
    // The handle is set to 0 first, so a refused logon leaves 0 even when the caller passed
    // another value.
    handle = 0;
    CopyLogonData(system);
    FillOptions();
    // The prepared file is kPreparedConfiguration followed by the destination, for example
    // SapRfc.C11. The option records are still filled before this choice.
    if (files_.CanOpenForReading(std::string(kPreparedConfiguration) + destination_)) {
        return OpenWithPreparedConfiguration(system, handle);
    }
    handle = functions_.RfcOpen(&options_);
    log_.WriteTraceLine(handle, "RfcOpen called", "");
    return LogonOutcome{handle != 0, {}};
}

void RfcConnector::CopyLogonData(const LogonData& system) {
    destination_ = system.destination;
    client_ = system.client;
    user_ = system.user;
    password_ = system.password;
    language_ = system.language;
    mode_ = system.mode;
    host_ = system.host;
    systemNumber_ = system.systemNumber;
    gatewayHost_ = system.gatewayHost;
    gatewayService_ = system.gatewayService;
    PadWithBlanks(user_, kUserPadding);
    PadWithBlanks(password_, kPasswordPadding);
}

void RfcConnector::FillOptions() {
    options_.destination = destination_.data();
    options_.client = client_.data();
    options_.user = user_.data();
    options_.password = password_.data();
    options_.language = language_.data();
    options_.trace = 0;
    // Only the exact text "R/2" selects R/2; "r/2" or "R/2 " fall through to R/3.
    if (mode_ == kR2Mode) {
        options_.mode = kRfcModeR2;
        r2Options_.gatewayHost = TextOrNull(gatewayHost_);
        r2Options_.gatewayService = TextOrNull(gatewayService_);
        options_.connectionOptions = &r2Options_;
        return;
    }
    options_.mode = kRfcModeR3;
    r3Options_.host = TextOrNull(host_);
    r3Options_.gatewayHost = TextOrNull(gatewayHost_);
    r3Options_.gatewayService = TextOrNull(gatewayService_);
    // An empty system number keeps what the options held before.
    if (!systemNumber_.empty()) {
        // The leading number is read: " 12ab" gives 12, "x1" gives 0 and "-3" gives -3.
        r3Options_.systemNumber = static_cast<std::int32_t>(ParseLeadingInteger(systemNumber_));
    }
    options_.connectionOptions = &r3Options_;
}

LogonOutcome RfcConnector::OpenWithPreparedConfiguration(const LogonData& system,
                                                         RfcHandle& handle) {
    // A progress line like any other: without the switch the monitoring host reads the
    // result document alone.
    if (system.progressLines) {
        out_.Write("* SapRfc.Ini.......: " + destination_ + "<\n");
    }
    // The library takes the rest of the logon data from its configuration file; user and
    // password go without their padding, and the language is always German.
    Result<std::string> connect = ClassicConnectString(system);
    if (!connect.ok()) {
        return LogonOutcome{false, connect.fatal().message, LogonRefusal::UnsafeValue};
    }
    // The configuration is written only after every value passed, so a refused value leaves no
    // SapRfc.ini behind.
    if (Status failed = InstallLibraryConfiguration(files_)) {
        return LogonOutcome{false, failed->message, LogonRefusal::ConfigurationNotWritten};
    }
    // RfcOpenEx gets a zeroed buffer of kRfcOpenExErrorBufferSize for its error text; the buffer
    // is not read afterwards.
    std::vector<char> errorRecord(kRfcOpenExErrorBufferSize, '\0');
    handle = functions_.RfcOpenEx(connect.value().data(), errorRecord.data());
    log_.WriteTraceLine(handle, "RfcOpenEx called", "");
    return LogonOutcome{handle != 0, {}};
}

}  // namespace trevalunda
