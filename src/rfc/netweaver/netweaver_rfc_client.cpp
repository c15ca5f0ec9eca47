#include "rfc/netweaver/netweaver_rfc_client.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/text.h"
#include "output/console_lines.h"
#include "output/run_log.h"
#include "platform/file_system.h"
#include "platform/output_sink.h"
#include "platform/process.h"
#include "rfc/trace_scan.h"

namespace trevalunda {
namespace {

constexpr std::size_t kMessageLimit = 200;
constexpr std::size_t kDatabaseSystemLength = 10;
constexpr std::size_t kHostLength = 8;

// A zero-terminated text of the error info, up to its terminator or the end of its field.
template <std::size_t Size>
std::u16string_view FieldText(const char16_t (&field)[Size]) {
    const auto end = std::find(field, field + Size, u'\0');
    return {field, static_cast<std::size_t>(end - field)};
}

// The name of the ABAP exception that a failed step raised; empty for any other failure.
std::string ExceptionOf(const NwRfcErrorInfo& info) {
    return info.code == kNwRfcAbapException ? TextFromUtf16(FieldText(info.key)) : std::string();
}

// The system number as two digits at least: "0" gives "00", "7" gives "07".
std::string TwoDigitSystemNumber(std::string_view text) {
    std::string digits = std::to_string(ParseLeadingInteger(text));
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return digits;
}

// The logon parameters by their names, kept in UTF-16 while the library reads them.
class LogonParameters {
  public:
    void Add(std::u16string_view name, std::string_view value) {
        texts_.emplace_back(name);
        texts_.push_back(Utf16FromText(value));
    }
    std::vector<NwRfcConnectionParameter> Records() const {
        std::vector<NwRfcConnectionParameter> records;
        for (std::size_t i = 0; i + 1 < texts_.size(); i += 2) {
            records.push_back({texts_[i].c_str(), texts_[i + 1].c_str()});
        }
        return records;
    }

  private:
    std::vector<std::u16string> texts_;
};

LogonParameters ParametersFor(const LogonData& system, bool destinationConfigured) {
    LogonParameters parameters;
    if (destinationConfigured) {
        // Message server, logon group, SAProuter and SNC come from SAP's own file.
        parameters.Add(u"dest", system.destination);
    }
    parameters.Add(u"client", system.client);
    parameters.Add(u"user", system.user);
    parameters.Add(u"passwd", system.password);
    parameters.Add(u"lang", system.language);
    if (!destinationConfigured) {
        // A profile without a host names no server: the library refuses that logon itself.
        if (!system.host.empty()) {
            parameters.Add(u"ashost", system.host);
        }
        parameters.Add(u"sysnr", TwoDigitSystemNumber(system.systemNumber));
        if (!system.gatewayHost.empty()) {
            parameters.Add(u"gwhost", system.gatewayHost);
        }
        if (!system.gatewayService.empty()) {
            parameters.Add(u"gwserv", system.gatewayService);
        }
    }
    return parameters;
}

}  // namespace

// The open connection while one library call of the client's own thread is under way on it:
// a cancel from another thread meanwhile cancels that call. Nothing once the client was
// cancelled: the call does not start.
class NetWeaverRfcClient::ConnectionInUse {
  public:
    ConnectionInUse(NetWeaverRfcClient& client, NwRfcErrorInfo& info)
        : client_(client), connection_(client.BeginCall(info)) {}
    ~ConnectionInUse() {
        if (connection_ != nullptr) {
            client_.EndCall();
        }
    }
    ConnectionInUse(const ConnectionInUse&) = delete;
    ConnectionInUse& operator=(const ConnectionInUse&) = delete;

    NwRfcConnectionHandle Handle() const { return connection_; }

  private:
    NetWeaverRfcClient& client_;
    NwRfcConnectionHandle connection_;
};

// One remote function module, from its description to the destruction of its function
// handle, which happens on every path.
class NetWeaverRfcClient::RemoteCall {
  public:
    RemoteCall(const NwRfcFunctions& functions, NetWeaverRfcClient& client,
               std::u16string_view name)
        : functions_(functions), client_(client), name_(name) {}
    ~RemoteCall() {
        if (function_ != nullptr) {
            NwRfcErrorInfo ignored{};
            functions_.RfcDestroyFunction(function_, &ignored);
        }
    }
    RemoteCall(const RemoteCall&) = delete;
    RemoteCall& operator=(const RemoteCall&) = delete;

    // Looks the function up, creates it and invokes it; false with the error info filled. Each
    // call on the connection takes it anew: once the client is cancelled (between two calls too)
    // nothing more is asked of the library on it.
    bool Invoke(NwRfcErrorInfo& info) {
        NwRfcFunctionDescHandle description = nullptr;
        {
            const ConnectionInUse connection(client_, info);
            if (connection.Handle() == nullptr) {
                return false;
            }
            description = functions_.RfcGetFunctionDesc(connection.Handle(), name_.c_str(), &info);
        }
        if (description == nullptr) {
            return false;
        }
        function_ = functions_.RfcCreateFunction(description, &info);
        if (function_ == nullptr) {
            return false;
        }
        const ConnectionInUse connection(client_, info);
        return connection.Handle() != nullptr &&
               functions_.RfcInvoke(connection.Handle(), function_, &info) == kNwRfcOk;
    }

    // A text field of an export structure, blank-padded to its length as the system has it.
    bool ReadChars(std::u16string_view structure, std::u16string_view field, std::size_t length,
                   std::string& text, NwRfcErrorInfo& info) {
        NwRfcStructureHandle record = nullptr;
        const std::u16string structureName(structure);
        if (functions_.RfcGetStructure(function_, structureName.c_str(), &record, &info) !=
            kNwRfcOk) {
            return false;
        }
        std::u16string buffer(length, u' ');
        const std::u16string fieldName(field);
        if (functions_.RfcGetChars(record, fieldName.c_str(), buffer.data(),
                                   static_cast<unsigned>(length), &info) != kNwRfcOk) {
            return false;
        }
        text = TextFromUtf16(buffer);
        return true;
    }

    // The number of rows of a table parameter.
    bool CountRows(std::u16string_view table, std::uint32_t& rows, NwRfcErrorInfo& info) {
        NwRfcTableHandle handle = nullptr;
        const std::u16string tableName(table);
        if (functions_.RfcGetTable(function_, tableName.c_str(), &handle, &info) != kNwRfcOk) {
            return false;
        }
        unsigned count = 0;
        if (functions_.RfcGetRowCount(handle, &count, &info) != kNwRfcOk) {
            return false;
        }
        rows = count;
        table_ = handle;
        return true;
    }

    // Reads each row of the table that CountRows counted once, field by field, as a line of
    // the lock waiters (EXCLLCKWTS), and hands it on; false with the error info filled when a
    // read fails.
    bool ReadLockWaiterRows(std::uint32_t rows, LockWaiterSink& lines, NwRfcErrorInfo& info) {
        for (std::uint32_t index = 0; index < rows; ++index) {
            if (functions_.RfcMoveTo(table_, index, &info) != kNwRfcOk) {
                return false;
            }
            NwRfcStructureHandle row = functions_.RfcGetCurrentRow(table_, &info);
            if (row == nullptr) {
                return false;
            }
            LockWaiter line;
            if (!ReadLockWaiter(row, line, info)) {
                return false;
            }
            lines.Take(line);
        }
        return true;
    }

  private:
    bool ReadLockWaiter(NwRfcStructureHandle row, LockWaiter& line, NwRfcErrorInfo& info) {
        std::int32_t held = 0;
        std::int32_t waited = 0;
        const bool read =
            Chars(row, u"OBJ_NAME", 81, line.object, info) &&
            Int(row, u"HOLDER_SID", line.holder.session, info) &&
            Chars(row, u"H_HOSTNAME", 32, line.holder.host, info) &&
            Int(row, u"HOLDER_PID", line.holder.process, info) &&
            Int(row, u"WAITER_SID", line.waiter.session, info) &&
            Chars(row, u"W_HOSTNAME", 32, line.waiter.host, info) &&
            Int(row, u"WAITER_PID", line.waiter.process, info) &&
            Int(row, u"HELD_SINCE", held, info) && Int(row, u"WAITSSINCE", waited, info) &&
            functions_.RfcGetInt2(row, u"LOCK_LEVEL", &line.lockLevel, &info) == kNwRfcOk &&
            Chars(row, u"ADD_INFO", 100, line.addInfo, info);
        line.heldSeconds = LockWaiterSeconds(held);
        line.waitedSeconds = LockWaiterSeconds(waited);
        return read;
    }

    // A text field of a row, without the blanks that pad it to its length.
    bool Chars(NwRfcStructureHandle row, const char16_t* field, std::size_t length,
               std::string& text, NwRfcErrorInfo& info) {
        buffer_.assign(length, u' ');
        if (functions_.RfcGetChars(row, field, buffer_.data(), static_cast<unsigned>(length),
                                   &info) != kNwRfcOk) {
            return false;
        }
        // The padding goes before the conversion, which then has the text alone to convert.
        const std::size_t end = buffer_.find_last_not_of(std::u16string_view(u" \0", 2));
        text = LockWaiterText(TextFromUtf16(
            std::u16string_view(buffer_).substr(0, end == std::u16string::npos ? 0 : end + 1)));
        return true;
    }

    bool Int(NwRfcStructureHandle row, const char16_t* field, std::int32_t& value,
             NwRfcErrorInfo& info) {
        return functions_.RfcGetInt(row, field, &value, &info) == kNwRfcOk;
    }

    const NwRfcFunctions& functions_;
    NetWeaverRfcClient& client_;
    std::u16string name_;
    NwRfcFunctionHandle function_ = nullptr;
    NwRfcTableHandle table_ = nullptr;  // the table that CountRows counted
    std::u16string buffer_;             // a text field as the library fills it
};

NetWeaverRfcClient::NetWeaverRfcClient(std::shared_ptr<platform::SharedLibrary> library,
                                       const NwRfcFunctions& functions,
                                       const RfcClientServices& services,
                                       std::string executablePath)
    : library_(std::move(library)),
      functions_(functions),
      services_(services),
      executablePath_(std::move(executablePath)) {}

NetWeaverRfcClient::~NetWeaverRfcClient() {
    Close();
}

const std::optional<std::string>& NetWeaverRfcClient::Configuration() {
    if (!configurationRead_) {
        configurationRead_ = true;
        const std::string folder(platform::FolderOf(executablePath_));
        const platform::FileContent file =
            services_.files.Read(folder + std::string(kNetWeaverConfigurationFile));
        if (file.status == platform::ReadStatus::Ok) {
            configuration_ = file.bytes;
            std::string native = platform::NativePathOf(folder);
            if (native.size() > 1 && platform::IsPathSeparator(native.back())) {
                native.pop_back();
            }
            NwRfcErrorInfo ignored{};
            functions_.RfcSetIniPath(Utf16FromText(native).c_str(), &ignored);
        }
    }
    return configuration_;
}

void NetWeaverRfcClient::Failed(const NwRfcErrorInfo& info) {
    lastMessage_ = NetWeaverMessage(info);
    lastKey_ = TextFromUtf16(FieldText(info.key));
}

Result<LogonOutcome> NetWeaverRfcClient::LogOn(const LogonData& system) {
    Close();
    if (system.mode == "R/2") {
        lastMessage_ = "R/2 systems need the classic RFC library";
        lastKey_.clear();
        services_.log.WriteTraceLine(0, "RfcOpen called", "");
        LogonOutcome refused{false, lastMessage_};
        refused.modeUnserved = true;
        return refused;
    }
    if (Cancelled()) {
        return LogonOutcome{false, GivenUp()};
    }
    LogonOutcome outcome;
    const std::optional<std::string>& configuration = Configuration();
    if (configuration) {
        if (auto entry = ShownConfigurationEntry(*configuration, system.destination)) {
            outcome.configuration =
                ConfigurationEntry{std::string(platform::FolderOf(executablePath_)) +
                                       std::string(kNetWeaverConfigurationFile),
                                   std::move(*entry)};
        }
    }
    const bool destinationConfigured = outcome.configuration.has_value();
    // The texts must live until the library has read them.
    const LogonParameters texts = ParametersFor(system, destinationConfigured);
    const std::vector<NwRfcConnectionParameter> parameters = texts.Records();
    NwRfcErrorInfo info{};
    const NwRfcConnectionHandle opened = functions_.RfcOpenConnection(
        parameters.data(), static_cast<unsigned>(parameters.size()), &info);
    bool kept = false;
    {
        const MutexLock lock(connectionLock_);
        kept = !cancelled_;
        if (kept) {
            connection_ = opened;
        }
    }
    if (!kept) {
        // Cancelled while the logon was under way: a connection it still got is closed at once.
        if (opened != nullptr) {
            NwRfcErrorInfo ignored{};
            functions_.RfcCloseConnection(opened, &ignored);
        }
        outcome.reason = GivenUp();
        return outcome;
    }
    services_.log.WriteTraceLine(opened != nullptr ? ++connectionNumber_ : 0, "RfcOpen called", "");
    if (opened == nullptr) {
        Failed(info);
        outcome.reason = lastMessage_;
        return outcome;
    }
    outcome.opened = true;
    return outcome;
}

bool NetWeaverRfcClient::Invoke(RemoteCall& call, NwRfcErrorInfo& info) {
    const bool answered = call.Invoke(info);
    services_.log.WriteTraceLine(connectionNumber_, "RfcCall called", "");
    services_.log.WriteTraceLine(connectionNumber_, "RfcReceive called", "");
    return answered;
}

CallEnding NetWeaverRfcClient::FailedCall(const NwRfcErrorInfo& info) {
    Failed(info);
    return NetWeaverCallEnding(info);
}

Result<IdentityOutcome> NetWeaverRfcClient::AskIdentity() {
    IdentityOutcome outcome;
    NwRfcErrorInfo info{};
    RemoteCall call(functions_, *this, Utf16FromText(kSystemInfoStep));
    if (!Invoke(call, info) ||
        !call.ReadChars(u"RFCSI_EXPORT", u"RFCDBSYS", kDatabaseSystemLength, outcome.databaseSystem,
                        info) ||
        !call.ReadChars(u"RFCSI_EXPORT", u"RFCHOST", kHostLength, outcome.hostName, info)) {
        return IdentityOutcome{FailedCall(info), ExceptionOf(info), "", ""};
    }
    return outcome;
}

Result<LockWaitersOutcome> NetWeaverRfcClient::CountLockWaiters(LockWaiterSink* lines) {
    const std::string_view missing = MissingRowFunction(functions_);
    if (lines != nullptr && !missing.empty()) {
        return MissingLockWaiterFunction(missing, LibraryName());
    }
    LockWaitersOutcome outcome;
    NwRfcErrorInfo info{};
    RemoteCall call(functions_, *this, Utf16FromText(kLockWaitersStep));
    if (!Invoke(call, info) || !call.CountRows(u"EXCLUSIVE_LOCK_WAITERS", outcome.count, info)) {
        return LockWaitersOutcome{FailedCall(info), ExceptionOf(info), 0};
    }
    if (lines != nullptr && !call.ReadLockWaiterRows(outcome.count, *lines, info)) {
        // The rows are read like the answer of a remote call: a failed read fails the step.
        LockWaitersOutcome failed{FailedCall(info), ExceptionOf(info), outcome.count};
        failed.lineReadFailed = true;
        return failed;
    }
    return outcome;
}

std::string_view NetWeaverRfcClient::MissingForLockWaiterLines() const {
    return MissingRowFunction(functions_);
}

void NetWeaverRfcClient::Close() {
    NwRfcConnectionHandle connection = nullptr;
    {
        const MutexLock lock(connectionLock_);
        connection = std::exchange(connection_, nullptr);
    }
    if (connection != nullptr) {
        NwRfcErrorInfo ignored{};
        functions_.RfcCloseConnection(connection, &ignored);
    }
}

bool NetWeaverRfcClient::Cancelled() {
    const MutexLock lock(connectionLock_);
    return cancelled_;
}

const std::string& NetWeaverRfcClient::GivenUp() {
    lastMessage_ = "the system was given up";
    lastKey_.clear();
    return lastMessage_;
}

NwRfcConnectionHandle NetWeaverRfcClient::BeginCall(NwRfcErrorInfo& info) {
    {
        const MutexLock lock(connectionLock_);
        if (!cancelled_) {
            callUnderWay_ = connection_ != nullptr;
            return connection_;
        }
    }
    // The step fails as the library's cancel would make it fail, with the reason in its error
    // info.
    info = NwRfcErrorInfo{};
    info.code = kNwRfcCanceled;
    const std::u16string reason = Utf16FromText(GivenUp());
    reason.copy(info.message, std::size(info.message) - 1);
    return nullptr;
}

void NetWeaverRfcClient::EndCall() {
    const MutexLock lock(connectionLock_);
    callUnderWay_ = false;
}

std::unique_ptr<RfcClient> NetWeaverRfcClient::ClientForAnotherThread(RunLog& log) {
    // SAP's configuration file is read here, once, for every thread.
    const std::optional<std::string>& configuration = Configuration();
    auto client = std::make_unique<NetWeaverRfcClient>(
        library_, functions_, RfcClientServices{services_.files, services_.out, log},
        executablePath_);
    client->configurationRead_ = true;
    client->configuration_ = configuration;
    client->SetLibraryName(LibraryName());
    return client;
}

// The library's RfcCancel ends a call under way on the connection and closes it; the
// connection is then not touched again. It is called only while a call is under way: between
// two calls, or without RfcCancel, the connection stays with the client's thread, which starts
// no further call on it and closes it; every step from now on fails without calling the
// library. RfcCancel itself is called outside the lock, which the client's thread takes as
// soon as its call returns: a library whose cancel waits for that return must not wait for it.
void NetWeaverRfcClient::Cancel() {
    NwRfcConnectionHandle underWay = nullptr;
    {
        const MutexLock lock(connectionLock_);
        cancelled_ = true;
        if (callUnderWay_ && functions_.RfcCancel != nullptr) {
            underWay = std::exchange(connection_, nullptr);
        }
    }
    if (underWay != nullptr) {
        NwRfcErrorInfo ignored{};
        functions_.RfcCancel(underWay, &ignored);
    }
}

std::string NetWeaverRfcClient::FailureFinding() {
    return lastMessage_.empty() ? ScanRfcTrace(services_.files) : " - " + lastMessage_;
}

std::string NetWeaverRfcClient::DescribeLastFailure() {
    if (lastMessage_.empty() && lastKey_.empty()) {
        return "the error info gives no message; " + DescribeRfcTrace(services_.files);
    }
    std::string text = "error info: " + (lastMessage_.empty() ? "no message" : lastMessage_);
    if (!lastKey_.empty()) {
        text += " (key " + lastKey_ + ")";
    }
    return text;
}

CallEnding NetWeaverCallEnding(const NwRfcErrorInfo& info) {
    switch (info.code) {
        case kNwRfcAbapException:
            return CallEnding::Exception;
        case kNwRfcAbapRuntimeFailure:
        case kNwRfcAbapMessage:
            return CallEnding::SystemException;
        case kNwRfcCommunicationFailure:
            return CallEnding::CommunicationFailure;
        default:
            return CallEnding::OtherFailure;
    }
}

std::string NetWeaverMessage(const NwRfcErrorInfo& info) {
    std::u16string cleaned;
    std::size_t characters = 0;
    bool blank = false;
    for (const char16_t unit : FieldText(info.message)) {
        const bool space = unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
        if (space) {
            blank = !cleaned.empty();
            continue;
        }
        const bool trailingSurrogate = unit >= 0xDC00 && unit <= 0xDFFF;
        if (!trailingSurrogate && characters + (blank ? 1 : 0) >= kMessageLimit) {
            break;
        }
        if (blank) {
            cleaned += u' ';
            ++characters;
            blank = false;
        }
        cleaned += unit;
        characters += trailingSurrogate ? 0 : 1;
    }
    return TextFromUtf16(cleaned);
}

}  // namespace trevalunda
