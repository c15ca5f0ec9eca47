#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "rfc/lock_waiter.h"

namespace trevalunda {

namespace platform {
class OutputSink;
}
class RunLog;

// The logon data of one SAP system as the sensor hands it to an RFC library: the profile's
// values with the host and system number that the parameter text may override. User and
// password come without padding; each library kind prepares them as it needs.
// Every member has an initializer, so that a record may name only the fields it sets.
struct LogonData {
    std::string destination{};
    std::string client{};
    std::string user{};  // upper-cased
    std::string password{};
    std::string language{};
    std::string mode{};  // "R/2" selects a logon through the gateway alone
    std::string host{};
    std::string systemNumber{};  // a decimal text
    std::string gatewayHost{};
    std::string gatewayService{};
    // The run prints its progress lines: a library may then say how it logs on (the classic
    // library's prepared configuration), as the progress lines of the run do.
    bool progressLines = false;
};

// The remote steps of serving a system, by the names that the library knows the two remote
// functions by and that the sensor's messages give every step ("did not answer within 50 s
// (logon)..."): the one place of these names.
inline constexpr std::string_view kLogonStep = "logon";
inline constexpr std::string_view kSystemInfoStep = "RFC_SYSTEM_INFO";
inline constexpr std::string_view kLockWaitersStep = "S_DB_EXCLUSIVE_LOCK_WAITERS";
// The step before them: the RFC library is loaded ("The RFC library did not load within 50 s").
inline constexpr std::string_view kLoadingStep = "loading the RFC library";
// The close of the connection, which the deadline does not name ("The run did not end"), but a
// crash does ("crashed in close").
inline constexpr std::string_view kCloseStep = "close";

// How a remote call ended, in the sensor's terms: each library's adapter sorts its own codes
// into these, and the sensor's message for a failure is composed from them in one place
// (measure/call_failure.h).
enum class CallEnding {
    Answered,
    Exception,             // the function raised an ABAP exception, whose name comes along
    SystemException,       // an ABAP runtime failure or message
    CommunicationFailure,  // the connection failed
    OtherFailure,
};

// Why the sensor did not hand a logon to the library at all.
enum class LogonRefusal {
    None,
    UnsafeValue,              // a value that the library would read as more than one (1054)
    ConfigurationNotWritten,  // the library's configuration file cannot be written (1053)
};

// The entry of a configuration file that a logon took the system's address from, as a person
// may read it: the file's path and the entry's "KEY=value" lines, a password's value shown as
// "set".
struct ConfigurationEntry {
    std::string file;
    std::vector<std::string> lines;
};

struct LogonOutcome {
    bool opened = false;
    // Why the logon failed, in the library's words; empty when the library gives no reason.
    // With a refusal, the sensor's message instead.
    std::string reason;
    LogonRefusal refusal = LogonRefusal::None;
    // The library cannot log on in the profile's mode (R/2 with the NetWeaver library); the
    // reason says so.
    bool modeUnserved = false;
    // The library took the system's address (message server, SAProuter, SNC, ...) from this
    // entry of its configuration file instead of the host and system number; nothing when it
    // took them from the logon data.
    std::optional<ConfigurationEntry> configuration = std::nullopt;
};

struct IdentityOutcome {
    CallEnding ending = CallEnding::Answered;
    std::string exception;       // the exception's name, with CallEnding::Exception
    std::string databaseSystem;  // at most 10 characters
    std::string hostName;        // at most 8 characters
};

struct LockWaitersOutcome {
    CallEnding ending = CallEnding::Answered;
    std::string exception;    // the exception's name, with CallEnding::Exception
    std::uint32_t count = 0;  // one per exclusive lock waiter
    // The function answered, but reading its lines failed; the ending tells how, as for a
    // failed call, and the count is the table's.
    bool lineReadFailed = false;
};

// The two kinds of RFC library the sensor serves.
enum class RfcLibraryKind { Classic, NetWeaver };

// "the classic RFC library", "SAP's NetWeaver RFC library".
std::string_view RfcLibraryKindWords(RfcLibraryKind kind);

// Error 1057: the library lacks the function that reading the lock waiters' lines needs.
Fatal MissingLockWaiterFunction(std::string_view function, std::string_view library);

// The sensor's one door to an RFC library, in the sensor's own terms. Each kind of library
// is one implementation. A client has at most one connection open at a time and is used by one
// thread; where the library allows it, further clients serve further threads.
//
// A failure of the library itself (a structure or table operation the sensor relies on) is
// a Fatal with libraryError set, which carries the library's own error report: the run then
// ends with that report and exit code 1.
class RfcClient {
  public:
    virtual ~RfcClient() = default;

    // Logs on to the system; the connection stays open until Close.
    virtual Result<LogonOutcome> LogOn(const LogonData& system) = 0;

    // Asks the system of the open connection who it is (RFC_SYSTEM_INFO).
    virtual Result<IdentityOutcome> AskIdentity() = 0;

    // Counts the exclusive database lock waiters of the system (S_DB_EXCLUSIVE_LOCK_WAITERS).
    // With `lines`, each line of the answer is read once and handed to it, in the table's order;
    // without, the library is asked nothing beyond the count. A library that lacks a function
    // for reading the lines refuses them with Error 1057 (MissingForLockWaiterLines).
    virtual Result<LockWaitersOutcome> CountLockWaiters(LockWaiterSink* lines = nullptr) = 0;

    // The function of the library that reading the lock waiters' lines needs and that it lacks;
    // empty when it has them all.
    virtual std::string_view MissingForLockWaiterLines() const { return {}; }

    // Closes the open connection, if there is one.
    virtual void Close() = 0;

    // What the library tells about the last failed remote step, as the text that follows
    // the step's failure text (" - " and a message).
    virtual std::string FailureFinding() = 0;

    // The kind of library behind the client.
    virtual RfcLibraryKind Kind() const = 0;

    // What the library tells about the last failed logon or remote step, in its own words, for
    // a person who looks into the failure: its error record or error info and what its trace
    // file says. Asking changes nothing that the run's outputs show.
    virtual std::string DescribeLastFailure() = 0;

    // A client of its own over the same library for another thread, which serves another system
    // meanwhile; its call trace goes to `log`. Nothing when the library serves one connection at
    // a time (the classic library, whose thread safety is unknown).
    virtual std::unique_ptr<RfcClient> ClientForAnotherThread(RunLog& /*log*/) { return nullptr; }

    // Gives the client up, from another thread than the one that uses it: its connection is
    // ended with the library's cancel (a remote call under way then returns at once), or, where
    // the library cannot cancel, closed by the client's own thread before it would call the
    // library again. Every later step fails without a remote call; a logon under way is left to
    // its thread, which closes a connection that it still gets.
    virtual void Cancel() {}

    // The library's name as the messages quote it ("librfc32.dll"); set by whoever opened it.
    const std::string& LibraryName() const { return libraryName_; }
    void SetLibraryName(std::string name) { libraryName_ = std::move(name); }

  private:
    std::string libraryName_;
};

}  // namespace trevalunda
