/*
 * Death tests that each misuse of the simulated library ends in an interface-mismatch abort with
 * the expected message. ExpectEachToCrash runs every case in a fresh session, started with the
 * case's PRD keys and logged on as connection 1, and expects its action to die with "rfcsim:
 * interface mismatch: " followed by the message. EXPECT_DEATH matches that as a regular expression
 * against the output, so parentheses are escaped and a message's start suffices. Handle numbers in
 * messages follow the order of handing out: connection 1, description 2, function 3, structure or
 * table 4.
 */
#include "rfcsim/netweaver_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "support/rfcsim/netweaver_session.h"

namespace trevalunda::rfcsim {
namespace {

using testing::HostLogon;
using testing::LogonRequest;
using testing::NetWeaverSession;

// A session logged on to PRD: connection 1.
struct Logged {
    // The session: simulator, error info and helpers for open, close, cancel and calls.
    NetWeaverSession t;
    NwRfcConnectionHandle connection = nullptr;

    // A function handle for RFC_SYSTEM_INFO on the logged connection, not yet invoked.
    NwRfcFunctionHandle SystemInfo() { return t.Function(connection, "RFC_SYSTEM_INFO"); }
    NwRfcFunctionHandle Invoked(const std::string& name) {
        NwRfcFunctionHandle function = t.Function(connection, name);
        // The return code is ignored, so a failed invoke still yields the handle, which then holds
        // no answer.
        t.sim.RfcInvoke(connection, function, &t.error);
        return function;
    }
};

// One way to break the interface, the keys PRD needs for it and the start of what the library
// then says.
struct MismatchCase {
    // Case name, printed with a failed expectation.
    const char* name;
    std::function<void(Logged&)> act;
    const char* message;
    // Keys for the PRD system, such as a hang or a failing receive; empty keeps the defaults.
    const char* prdKeys = "";
};

// Each case builds its own session so no state leaks between cases; the action runs in the
// death-test child.
void ExpectEachToCrash(const std::vector<MismatchCase>& cases) {
    for (const MismatchCase& c : cases) {
        Logged s;
        s.t.Start(c.prdKeys);
        s.connection = s.t.Open();
        // ASSERT_NE returns from the loop, so a failed logon skips the cases after it.
        ASSERT_NE(s.connection, nullptr) << c.name << ": " << s.t.Message();
        EXPECT_DEATH(c.act(s), std::string("rfcsim: interface mismatch: ") + c.message) << c.name;
    }
}

// A second logon with changed parameters, after the first connection is closed.
std::function<void(Logged&)> LogonWith(LogonRequest request) {
    return [request](Logged& s) mutable {
        s.t.Close(s.connection);
        s.t.Open(request);
    };
}

// 99 lies beyond every handle these sessions hand out, so the simulator reports it as never handed
// out.
template <typename Handle>
Handle Never() {
    return HandleOf<Handle>(99);
}

TEST(NetWeaverChecksTest, LogonParametersAsTheSensorMustPassThem) {
    // The explicit \0 and the literal's terminator make the fourth char16_t zero, so the name
    // reads as three code units that match no known name; alignas makes reading it as char16_t
    // valid.
    alignas(char16_t) static const char eightBit[] =
        "client\0";  // an 8-bit text where UTF-16 belongs
    // 4096 units put the terminator just past what CheckedText reads.
    static const std::u16string unterminated(kLongestText, u'a');
    // The parameter numbers show HostLogon passes six parameters and Set of an absent name appends
    // one: mshost becomes parameter 7, and after removing client, CLIENT becomes parameter 6.
    ExpectEachToCrash({
        {"null parameters", [](Logged& s) { s.t.sim.RfcOpenConnection(nullptr, 1, &s.t.error); },
         "RfcOpenConnection: parameters are null"},
        {"no parameters",
         [](Logged& s) {
             // Zero-initialized; only the count of 0 is wrong, so the count check is what fails.
             NwRfcConnectionParameter none{};
             s.t.sim.RfcOpenConnection(&none, 0, &s.t.error);
         },
         "RfcOpenConnection: no parameters"},
        {"null error info",
         [](Logged& s) {
             LogonRequest request = HostLogon();
             // A valid parameter list, so only the missing error info is at fault.
             s.t.sim.RfcOpenConnection(request.Parameters(), request.Count(), nullptr);
         },
         "RfcOpenConnection: error info is null"},
        {"null name",
         [](Logged& s) {
             // Only the name is null, so the message names parameter 1.
             NwRfcConnectionParameter parameter{nullptr, u"100"};
             s.t.sim.RfcOpenConnection(&parameter, 1, &s.t.error);
         },
         "RfcOpenConnection: parameter 1 name is null"},
        {"null value",
         [](Logged& s) {
             // A valid name, so the message carries it in parentheses, escaped for the regex
             // below.
             NwRfcConnectionParameter parameter{u"client", nullptr};
             s.t.sim.RfcOpenConnection(&parameter, 1, &s.t.error);
         },
         "RfcOpenConnection: parameter 1 \\(client\\) value is null"},
        {"8-bit name",
         [](Logged& s) {
             NwRfcConnectionParameter parameter{reinterpret_cast<const char16_t*>(eightBit),
                                                u"100"};
             s.t.sim.RfcOpenConnection(&parameter, 1, &s.t.error);
         },
         "RfcOpenConnection: parameter 1: unknown name"},
        {"lone surrogate",
         [](Logged& s) {
             // A high surrogate with no low surrogate after it is not valid UTF-16.
             NwRfcConnectionParameter parameter{u"client", u"1\xD800"};
             s.t.sim.RfcOpenConnection(&parameter, 1, &s.t.error);
         },
         "RfcOpenConnection: parameter 1 \\(client\\) value is not UTF-16"},
        {"unterminated",
         [](Logged& s) {
             // The text fills all 4096 units before its terminator.
             NwRfcConnectionParameter parameter{u"client", unterminated.c_str()};
             s.t.sim.RfcOpenConnection(&parameter, 1, &s.t.error);
         },
         "RfcOpenConnection: parameter 1 \\(client\\) value is not zero-terminated within 4096 "
         "code units"},
        {"unknown name", LogonWith(HostLogon().Set("mshost", "msprd")),
         "RfcOpenConnection: parameter 7: unknown name \"mshost\""},
        {"name in upper case", LogonWith(HostLogon().Remove("client").Set("CLIENT", "100")),
         "RfcOpenConnection: parameter 6: unknown name \"CLIENT\""},
        {"name twice", LogonWith(HostLogon().Append("user", "MONITOR")),
         "RfcOpenConnection: parameter 7: user given twice"},
        {"language missing", LogonWith(HostLogon().Remove("lang")),
         "RfcOpenConnection: parameter lang missing"},
        {"dest with ashost", LogonWith(HostLogon().Set("dest", "C11")),
         "RfcOpenConnection: dest together with ashost"},
        {"dest with gwhost", LogonWith(testing::DestinationLogon("C11").Set("gwhost", "gw")),
         "RfcOpenConnection: dest together with gwhost"},
        {"no sysnr", LogonWith(HostLogon().Remove("sysnr")),
         "RfcOpenConnection: parameter sysnr missing"},
        {"sysnr of one digit", LogonWith(HostLogon().Set("sysnr", "0")),
         "RfcOpenConnection: sysnr \"0\" is not two digits"},
        {"sysnr of three digits", LogonWith(HostLogon().Set("sysnr", "000")),
         "RfcOpenConnection: sysnr \"000\" is not two digits"},
        {"empty gwhost", LogonWith(HostLogon().Set("gwhost", "")),
         "RfcOpenConnection: gwhost is an empty text"},
        {"empty dest", LogonWith(testing::DestinationLogon("")),
         "RfcOpenConnection: dest is an empty text"},
        {"user in lower case", LogonWith(HostLogon().Set("user", "monitor")),
         "RfcOpenConnection: user \"monitor\" not in upper case"},
        {"user padded", LogonWith(HostLogon().Set("user", "MONITOR     ")),
         "RfcOpenConnection: user \"MONITOR     \" padded with blanks"},
        {"password padded", LogonWith(HostLogon().Set("passwd", "secret    ")),
         "RfcOpenConnection: passwd padded with blanks"},
    });
}

// CheckAllReleasedAtUnload aborts at the first leftover it finds.
TEST(NetWeaverChecksTest, EverythingIsReleasedAtUnload) {
    ExpectEachToCrash({
        {"unload with a connection open", [](Logged& s) { s.t.sim.CheckAllReleasedAtUnload(); },
         "unloading the library: connection 1 is still open"},
        {"unload with a second connection open",
         [](Logged& s) {
             // The second logon becomes connection 2; closing connection 1 leaves it open.
             s.t.Open();
             s.t.Close(s.connection);
             s.t.sim.CheckAllReleasedAtUnload();
         },
         "unloading the library: connection 2 is still open"},
        {"unload with a function left",
         [](Logged& s) {
             s.Invoked("S_DB_EXCLUSIVE_LOCK_WAITERS");
             s.t.Close(s.connection);
             s.t.sim.CheckAllReleasedAtUnload();
         },
         "unloading the library: function 3 \\(S_DB_EXCLUSIVE_LOCK_WAITERS\\) is not destroyed"},
        {"unload with the function of a cancelled invoke left",
         [](Logged& s) {
             // Cancelling the connection destroys nothing, so the function made before the cancel
             // still counts.
             s.SystemInfo();
             s.t.Cancel(s.connection);
             s.t.sim.CheckAllReleasedAtUnload();
         },
         "unloading the library: function 3 \\(RFC_SYSTEM_INFO\\) is not destroyed"},
    });
}

// After RfcCancel a connection can be neither closed nor cancelled again, and a closed one cannot
// be cancelled.
TEST(NetWeaverChecksTest, CancelledConnectionsAreNotClosedOrCancelledAgain) {
    ExpectEachToCrash({
        {"closed after the cancel",
         [](Logged& s) {
             s.t.Cancel(s.connection);
             s.t.Close(s.connection);
         },
         "RfcCloseConnection: connection 1 is cancelled"},
        {"cancelled twice",
         [](Logged& s) {
             s.t.Cancel(s.connection);
             s.t.Cancel(s.connection);
         },
         "RfcCancel: connection 1 is cancelled"},
        {"cancelled after the close",
         [](Logged& s) {
             s.t.Close(s.connection);
             s.t.Cancel(s.connection);
         },
         "RfcCancel: connection 1 is closed"},
    });
}

// Starts a call on the connection that waits at its hang in another thread, and returns once
// it waits. The thread is left waiting: the process ends at the mismatch that follows.
void CallUnderWay(Logged& s, void (*call)(testing::NetWeaverCaller&, NwRfcConnectionHandle)) {
    // s is captured by reference and the thread is detached; the death-test child ends at the
    // mismatch before s goes out of scope.
    std::thread([&s, call] {
        testing::NetWeaverCaller caller(s.t.sim);
        call(caller, s.connection);
    }).detach();
    // Returns only once the call waits at its hang, so the connection is in use when the next call
    // arrives.
    s.t.AwaitCallsWaiting(1);
}

void InvokeSystemInfo(testing::NetWeaverCaller& caller, NwRfcConnectionHandle connection) {
    caller.Call(connection, "RFC_SYSTEM_INFO");
}

void CloseConnection(testing::NetWeaverCaller& caller, NwRfcConnectionHandle connection) {
    caller.Close(connection);
}

TEST(NetWeaverChecksTest, ABusyConnectionTakesNoSecondCall) {
    // The invoke of RFC_SYSTEM_INFO waits up to 120 seconds, long enough for the second call to
    // meet it.
    constexpr const char* kHangingInvoke = "Hang=RFC_SYSTEM_INFO\nHangSeconds=120";
    ExpectEachToCrash({
        {"a description during an invoke",
         [](Logged& s) {
             CallUnderWay(s, InvokeSystemInfo);
             s.SystemInfo();
         },
         "RfcGetFunctionDesc: connection 1 is in use: RfcInvoke is under way on it in another "
         "thread",
         kHangingInvoke},
        {"a second invoke",
         [](Logged& s) {
             // The function is made before the hanging call starts; otherwise RfcGetFunctionDesc
             // would be the call refused.
             auto* function = s.t.Function(s.connection, "S_DB_EXCLUSIVE_LOCK_WAITERS");
             CallUnderWay(s, InvokeSystemInfo);
             s.t.sim.RfcInvoke(s.connection, function, &s.t.error);
         },
         "RfcInvoke: connection 1 is in use: RfcInvoke", kHangingInvoke},
        {"a close during an invoke",
         [](Logged& s) {
             CallUnderWay(s, InvokeSystemInfo);
             s.t.Close(s.connection);
         },
         "RfcCloseConnection: connection 1 is in use: RfcInvoke", kHangingInvoke},
        {"an invoke during a hanging close",
         [](Logged& s) {
             // Made before the hanging close, for the same reason.
             auto* function = s.SystemInfo();
             CallUnderWay(s, CloseConnection);
             s.t.sim.RfcInvoke(s.connection, function, &s.t.error);
         },
         "RfcInvoke: connection 1 is in use: RfcCloseConnection", "Hang=close\nHangSeconds=120"},
    });
}

// Each handle must be open, of its expected kind and handed out before; null, closed, destroyed
// and foreign handles abort.
TEST(NetWeaverChecksTest, HandlesMustBeOpenAndOfTheirKind) {
    ExpectEachToCrash({
        {"closed connection",
         [](Logged& s) {
             s.t.Close(s.connection);
             s.SystemInfo();
         },
         "RfcGetFunctionDesc: connection 1 is closed"},
        {"connection never handed out",
         [](Logged& s) { s.t.Function(Never<NwRfcConnectionHandle>(), "RFC_SYSTEM_INFO"); },
         "RfcGetFunctionDesc: connection handle 99 was never handed out"},
        {"null connection",
         [](Logged& s) { s.t.sim.RfcInvoke(nullptr, s.SystemInfo(), &s.t.error); },
         "RfcInvoke: connection handle is null"},
        {"function as connection",
         [](Logged& s) {
             auto* function = s.SystemInfo();
             // The function handle 3 passed as a connection is reported by its real kind.
             s.t.Close(reinterpret_cast<NwRfcConnectionHandle>(function));
         },
         "RfcCloseConnection: handle 3 is a function, not a connection"},
        {"connection as description",
         [](Logged& s) {
             // Connection 1 passed as a description is reported by its real kind.
             s.t.sim.RfcCreateFunction(reinterpret_cast<NwRfcFunctionDescHandle>(s.connection),
                                       &s.t.error);
         },
         "RfcCreateFunction: handle 1 is a connection, not a function description"},
        {"unknown function", [](Logged& s) { s.t.Function(s.connection, "RFC_PING"); },
         "RfcGetFunctionDesc: unknown function \"RFC_PING\""},
        {"invoke on a closed connection",
         [](Logged& s) {
             // The function exists, but the connection is closed before the invoke.
             auto* function = s.SystemInfo();
             s.t.Close(s.connection);
             s.t.sim.RfcInvoke(s.connection, function, &s.t.error);
         },
         "RfcInvoke: connection 1 is closed"},
        {"invoke of a destroyed function",
         [](Logged& s) {
             // The connection is open, but the function is destroyed before the invoke.
             auto* function = s.SystemInfo();
             s.t.Destroy(function);
             s.t.sim.RfcInvoke(s.connection, function, &s.t.error);
         },
         "RfcInvoke: function 3 is destroyed"},
        {"destroyed twice",
         [](Logged& s) {
             auto* function = s.SystemInfo();
             s.t.Destroy(function);
             s.t.Destroy(function);
         },
         "RfcDestroyFunction: function 3 is destroyed"},
        {"closed twice",
         [](Logged& s) {
             s.t.Close(s.connection);
             s.t.Close(s.connection);
         },
         "RfcCloseConnection: connection 1 is closed"},
        {"invoke without error info",
         [](Logged& s) { s.t.sim.RfcInvoke(s.connection, s.SystemInfo(), nullptr); },
         "RfcInvoke: error info is null"},
        {"null ini path", [](Logged& s) { s.t.sim.RfcSetIniPath(nullptr, &s.t.error); },
         "RfcSetIniPath: folder is null"},
    });
}

// Results are read only from a successfully invoked function, by their exact names and lengths;
// the second case fails the invoke through its key so the function holds no answer.
TEST(NetWeaverChecksTest, ResultsAreReadAsTheyAre) {
    ExpectEachToCrash({
        {"structure before the invoke", [](Logged& s) { s.t.SystemInfoExport(s.SystemInfo()); },
         "RfcGetStructure: function 3 holds no answer"},
        {"structure after a failed invoke",
         [](Logged& s) { s.t.SystemInfoExport(s.Invoked("RFC_SYSTEM_INFO")); },
         "RfcGetStructure: function 3 holds no answer", "SystemInfoReceiveCode=1"},
        {"other structure",
         [](Logged& s) {
             // RFCSI is not the exact structure name, so the name check fails after the function
             // check passes.
             NwRfcStructureHandle structure = nullptr;
             s.t.sim.RfcGetStructure(s.Invoked("RFC_SYSTEM_INFO"), u"RFCSI", &structure,
                                     &s.t.error);
         },
         "RfcGetStructure: RFC_SYSTEM_INFO has no structure \"RFCSI\""},
        {"structure of the lock waiters",
         [](Logged& s) { s.t.SystemInfoExport(s.Invoked("S_DB_EXCLUSIVE_LOCK_WAITERS")); },
         "RfcGetStructure \"RFCSI_EXPORT\": function 3 is S_DB_EXCLUSIVE_LOCK_WAITERS"},
        {"structure of a structure",
         [](Logged& s) {
             // The structure handle 4 passed as a container is reported as not a function.
             s.t.SystemInfoExport(s.t.SystemInfoExport(s.Invoked("RFC_SYSTEM_INFO")));
         },
         "RfcGetStructure: handle 4 is a structure, not a function"},
        {"no structure address",
         [](Logged& s) {
             s.t.sim.RfcGetStructure(s.Invoked("RFC_SYSTEM_INFO"), u"RFCSI_EXPORT", nullptr,
                                     &s.t.error);
         },
         "RfcGetStructure: structure address is null"},
        {"field one longer",
         [](Logged& s) {
             // RFCDBSYS has 10 characters, so 11 is refused.
             s.t.Chars(s.t.SystemInfoExport(s.Invoked("RFC_SYSTEM_INFO")), "RFCDBSYS", 11);
         },
         "RfcGetChars RFCDBSYS: length 11, the field has 10"},
        {"field one shorter",
         [](Logged& s) {
             // RFCHOST has 8 characters, so 7 is refused.
             s.t.Chars(s.t.SystemInfoExport(s.Invoked("RFC_SYSTEM_INFO")), "RFCHOST", 7);
         },
         "RfcGetChars RFCHOST: length 7, the field has 8"},
        {"unknown field",
         [](Logged& s) {
             // RFCDB matches no field, though it starts like RFCDBSYS.
             s.t.Chars(s.t.SystemInfoExport(s.Invoked("RFC_SYSTEM_INFO")), "RFCDB", 10);
         },
         "RfcGetChars: RFCSI_EXPORT has no field \"RFCDB\""},
        {"no buffer",
         [](Logged& s) {
             // The length is right, so only the null buffer is at fault.
             s.t.sim.RfcGetChars(s.t.SystemInfoExport(s.Invoked("RFC_SYSTEM_INFO")), u"RFCHOST",
                                 nullptr, 8, &s.t.error);
         },
         "RfcGetChars RFCHOST: buffer is null"},
        {"field of the function",
         [](Logged& s) { s.t.Chars(s.Invoked("RFC_SYSTEM_INFO"), "RFCHOST", 8); },
         "RfcGetChars: handle 3 is a function, not a structure"},
        {"field after the function is destroyed",
         [](Logged& s) {
             // The structure outlives its destroyed function and is refused on its next read.
             auto* function = s.Invoked("RFC_SYSTEM_INFO");
             NwRfcStructureHandle structure = s.t.SystemInfoExport(function);
             s.t.Destroy(function);
             s.t.Chars(structure, "RFCHOST", 8);
         },
         "RfcGetChars: structure 4 belongs to destroyed function 3"},
        {"other table",
         [](Logged& s) {
             NwRfcTableHandle table = nullptr;
             // LOCK_WAITERS is not the table's exact name, so it is refused.
             s.t.sim.RfcGetTable(s.Invoked("S_DB_EXCLUSIVE_LOCK_WAITERS"), u"LOCK_WAITERS", &table,
                                 &s.t.error);
         },
         "RfcGetTable: S_DB_EXCLUSIVE_LOCK_WAITERS has no table \"LOCK_WAITERS\""},
        {"row count without count address",
         [](Logged& s) {
             NwRfcTableHandle table = nullptr;
             // The exact table name yields a valid table handle, so only the null count address is
             // at fault.
             s.t.sim.RfcGetTable(s.Invoked("S_DB_EXCLUSIVE_LOCK_WAITERS"),
                                 u"EXCLUSIVE_LOCK_WAITERS", &table, &s.t.error);
             s.t.sim.RfcGetRowCount(table, nullptr, &s.t.error);
         },
         "RfcGetRowCount: count address is null"},
    });
}

}  // namespace
}  // namespace trevalunda::rfcsim
