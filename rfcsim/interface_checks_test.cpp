/*
 * These are death tests for the simulator's interface checks. Each case opens a fresh Session on
 * PRD and breaks one rule of how the sensor must call the classic library. It then expects the
 * process to die with "rfcsim: interface mismatch: " followed by the case's text. The helpers
 * build a well-formed request, structure description or list and apply one change to it, so each
 * case differs from a valid call by that change alone. The cases cover the environment, logon
 * options, connect strings, structure descriptions, call and receive lists, internal tables and
 * closing.
 */
#include "rfcsim/interface_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/rfcsim/session.h"

namespace trevalunda::rfcsim {
namespace {

using testing::OpenRequest;
using testing::Session;
using testing::StructureDescription;

// These bodies do nothing; the environment cases test only whether each pointer is null.
void Handler(char*) {}
void* Allocator(void*, std::size_t) {
    return nullptr;
}

// One way to break the interface and the start of what the library then says.
struct MismatchCase {
    // Names the case in the failure output of both the logon assertion and the death test.
    const char* name;
    // Makes the one breaking call, on a session whose logon has already returned handle 1.
    std::function<void(Session&)> act;
    // Appended to the common prefix and matched as a regular expression that need only be found in
    // the death message. A text holding regex characters such as "." or "(" would match
    // differently.
    const char* message;
};

// Runs each case in a session that has logged on to PRD and expects it to crash with its
// message.
void ExpectEachToCrash(const std::vector<MismatchCase>& cases) {
    for (const MismatchCase& c : cases) {
        // A fresh session for each case, so one case's open handles or installed structures never
        // carry into the next.
        Session t;
        t.Start();
        // The cases pass handle 1 as a literal; if the logon gives another, ASSERT returns from
        // this helper and skips the remaining cases.
        ASSERT_EQ(t.Open(), 1u) << c.name;
        // Only the action runs inside the death test, so everything before it must succeed without
        // dying.
        EXPECT_DEATH(c.act(t), std::string("rfcsim: interface mismatch: ") + c.message) << c.name;
    }
}

std::function<void(Session&)> OpenWith(const std::function<void(OpenRequest&)>& change) {
    // The change is captured by value, because the returned function runs after the temporary
    // passed in has gone.
    return [change](Session& t) {
        // Starts from the default request, which the other cases take as passing, and breaks one
        // field of it.
        OpenRequest request;
        change(request);
        t.Open(request);
    };
}

std::function<void(Session&)> InstallWith(
    StructureDescription (*description)(),
    const std::function<void(StructureDescription&)>& change) {
    return [description, change](Session& t) {
        // The description is built anew on each run, so a change never alters one shared between
        // cases.
        StructureDescription changed = description();
        change(changed);
        t.Install(changed);
    };
}

TEST(InterfaceChecksTest, EnvironmentNeedsAHandlerAndNoAllocator) {
    ExpectEachToCrash({
        {"null record", [](Session& t) { t.sim.RfcEnvironment(nullptr); },
         "RfcEnvironment: record is null"},
        {"null handler",
         [](Session& t) {
             // Only the handler is wrong here: a null allocator is what the next case shows the
             // library wants.
             RfcEnvironmentRecord record{nullptr, nullptr};
             t.sim.RfcEnvironment(&record);
         },
         "RfcEnvironment: error handler is null"},
        {"allocator",
         [](Session& t) {
             // A valid handler, but an allocator is given, which the library refuses.
             RfcEnvironmentRecord record{&Handler, &Allocator};
             t.sim.RfcEnvironment(&record);
         },
         "RfcEnvironment: allocator is not null"},
    });
}

TEST(InterfaceChecksTest, OpenOptionsAsTheSensorMustPassThem) {
    // The padding cases name the widths: the user must fill 12 characters and the password 10, so
    // a shorter text dies.
    ExpectEachToCrash({
        {"null options", [](Session& t) { t.sim.RfcOpen(nullptr); }, "RfcOpen: options are null"},
        {"null destination", OpenWith([](auto& r) { r.destination = nullptr; }),
         "RfcOpen: destination is null"},
        {"null client", OpenWith([](auto& r) { r.client = nullptr; }), "RfcOpen: client is null"},
        {"null user", OpenWith([](auto& r) { r.user = nullptr; }), "RfcOpen: user is null"},
        {"null password", OpenWith([](auto& r) { r.password = nullptr; }),
         "RfcOpen: password is null"},
        {"null language", OpenWith([](auto& r) { r.language = nullptr; }),
         "RfcOpen: language is null"},
        {"trace on", OpenWith([](auto& r) { r.trace = 1; }), "RfcOpen: trace 1"},
        {"mode 2", OpenWith([](auto& r) { r.mode = 2; }), "RfcOpen: mode 2"},
        {"user not padded", OpenWith([](auto& r) { r.user = "MONITOR"; }),
         "RfcOpen: user \"MONITOR\" not padded to 12 characters"},
        {"password not padded", OpenWith([](auto& r) { r.password = "secret"; }),
         "RfcOpen: password not padded to 10 characters"},
        {"no connection options", OpenWith([](auto& r) { r.withoutConnectionOptions = true; }),
         "RfcOpen: connection options are null"},
        {"empty host", OpenWith([](auto& r) { r.host = ""; }),
         "RfcOpen: R/3 host is an empty text instead of null"},
        {"empty R/3 gateway service", OpenWith([](auto& r) { r.gatewayService = ""; }),
         "RfcOpen: R/3 gateway service is an empty text"},
        {"empty R/2 gateway host", OpenWith([](auto& r) {
             // In R/2 mode the gateway fields are checked under R/2's names, as the message shows.
             r.mode = kRfcModeR2;
             r.gatewayHost = "";
         }),
         "RfcOpen: R/2 gateway host is an empty text"},
        {"empty R/2 gateway service", OpenWith([](auto& r) {
             r.mode = kRfcModeR2;
             r.gatewayService = "";
         }),
         "RfcOpen: R/2 gateway service is an empty text"},
        {"null connect string", [](Session& t) { t.sim.RfcOpenEx(nullptr, &t); },
         "RfcOpenEx: connect string is null"},
        {"null error record",
         [](Session& t) {
             // A connect string of the accepted form, so only the null error record can cause the
             // death.
             std::string text = "CLIENT=100 USER=MONITOR PASSWD=secret LANG=D DEST=C11";
             t.sim.RfcOpenEx(text.data(), nullptr);
         },
         "RfcOpenEx: error record is null"},
        {"connect string of another form",
         [](Session& t) { t.OpenEx("CLIENT=100 USER=MONITOR DEST=C11"); },
         "RfcOpenEx: connect string not of the form"},
    });
}

TEST(InterfaceChecksTest, StructureDescriptionsMustMatch) {
    // Function pointers, so InstallWith builds each description freshly for its case.
    const auto rfcsi = &testing::SystemInfoDescription;
    const auto lockWaiters = &testing::LockWaiterDescription;
    // Rows count from 1 in messages, so rows[4] is reported as row 5. RFCSI's description has 18
    // rows, as the renamed case shows, and dropping one reports 17.
    ExpectEachToCrash({
        {"unknown structure", InstallWith(rfcsi, [](auto& d) { d.name = "RFCSI2"; }),
         "RfcInstallStructure: unknown structure \"RFCSI2\""},
        {"row missing", InstallWith(rfcsi, [](auto& d) { d.rows.pop_back(); }),
         "RfcInstallStructure RFCSI: 17 rows"},
        {"other name",
         InstallWith(rfcsi,
                     [](auto& d) {
                         // Static, so the text the row points to stays alive after the lambda
                         // returns.
                         static std::string other = "RFCDESTX";
                         d.rows[4].name = other.data();
                     }),
         "RfcInstallStructure RFCSI row 5 \"RFCDESTX\": expected RFCDEST"},
        {"other type", InstallWith(lockWaiters, [](auto& d) { d.rows[9].type = 8; }),
         "RfcInstallStructure EXCLLCKWTS row 10 type 8"},
        {"other length", InstallWith(lockWaiters, [](auto& d) { d.rows[10].length = 99; }),
         "RfcInstallStructure EXCLLCKWTS row 11 length 99"},
        {"decimals", InstallWith(rfcsi, [](auto& d) { d.rows[0].decimals = 1; }),
         "RfcInstallStructure RFCSI row 1 decimals 1"},
        {"offset", InstallWith(rfcsi, [](auto& d) { d.rows[1].offset = 3; }),
         "RfcInstallStructure RFCSI row 2 offset 3"},
        {"rows of the other structure", InstallWith(rfcsi, [](auto& d) { d.name = "EXCLLCKWTS"; }),
         "RfcInstallStructure EXCLLCKWTS: 18 rows"},
        {"no type handle address",
         [](Session& t) {
             StructureDescription d = testing::SystemInfoDescription();
             // The description is otherwise valid; only the type handle address is null.
             t.sim.RfcInstallStructure(d.name.data(), d.rows.data(), d.Count(), nullptr);
         },
         "RfcInstallStructure RFCSI: type handle address is null"},
    });
}

// Sends a call of the function with the lists made by the caller.
void Call(Session& t, const char* function, RfcParameterEntry* exporting, RfcTableEntry* tables,
          RfcHandle handle = 1) {
    // Copied into a writable buffer, since RfcCall takes a non-const char pointer.
    std::string name = function;
    t.sim.RfcCall(handle, name.data(), exporting, tables);
}

// The lock-waiter table list with one entry changed.
std::function<void(Session&)> CallLockWaitersWith(
    const std::function<void(Session&, testing::LockWaiterTables&)>& change) {
    return [change](Session& t) {
        // The structure is installed first, so each case's change stays the only fault.
        t.lockWaiterType = t.Install(testing::LockWaiterDescription());
        // A table from ItCreate with the installed type; the case then changes the list.
        testing::LockWaiterTables tables(t.lockWaiterType, t.CreateTable());
        change(t, tables);
        // This function gets no exporting parameters, so the empty list is passed.
        Call(t, "S_DB_EXCLUSIVE_LOCK_WAITERS", &t.empty.parameters, tables.List());
    };
}

TEST(InterfaceChecksTest, CallsMustNameAnOpenConnectionAndTheRightLists) {
    ExpectEachToCrash({
        {"handle not open",
         [](Session& t) { Call(t, "RFC_SYSTEM_INFO", &t.empty.parameters, &t.empty.tables, 2); },
         "RfcCall: handle 2 is not open"},
        {"closed handle",
         [](Session& t) {
             // After the close, handle 1 gets the same message as a handle never opened.
             t.sim.RfcClose(1);
             Call(t, "RFC_SYSTEM_INFO", &t.empty.parameters, &t.empty.tables);
         },
         "RfcCall: handle 1 is not open"},
        {"unknown function",
         [](Session& t) { Call(t, "RFC_PING", &t.empty.parameters, &t.empty.tables); },
         "RfcCall: unknown function \"RFC_PING\""},
        {"exporting parameter",
         [](Session& t) {
             std::string name = "X";
             // A list of one named entry ended by a zeroed one; the name alone appears in the
             // message.
             RfcParameterEntry exporting[2] = {{name.data(), 1, 0, 1, name.data()}, {}};
             Call(t, "RFC_SYSTEM_INFO", exporting, &t.empty.tables);
         },
         "RfcCall: exporting list holds \"X\""},
        {"table for the system information",
         [](Session& t) {
             // No type or table is given; only the table name in the list is needed to break the
             // call.
             testing::LockWaiterTables tables(0, nullptr);
             Call(t, "RFC_SYSTEM_INFO", &t.empty.parameters, tables.List());
         },
         "RfcCall: table list holds \"EXCLUSIVE_LOCK_WAITERS\" for RFC_SYSTEM_INFO"},
        {"no lock-waiter table",
         [](Session& t) {
             Call(t, "S_DB_EXCLUSIVE_LOCK_WAITERS", &t.empty.parameters, &t.empty.tables);
         },
         "RfcCall: table list is empty for S_DB_EXCLUSIVE_LOCK_WAITERS"},
        {"other table name", CallLockWaitersWith([](Session&, auto& tables) {
             // Static, so the renamed entry still points at live text when RfcCall reads it.
             static std::string other = "LOCK_WAITERS";
             tables.entries[0].name = other.data();
             // Set to the 12 characters of "LOCK_WAITERS", so only the name is wrong.
             tables.entries[0].nameLength = 12;
         }),
         "RfcCall: table \"LOCK_WAITERS\": unexpected table"},
        {"table name length",
         CallLockWaitersWith([](Session&, auto& tables) { tables.entries[0].nameLength = 21; }),
         "RfcCall: table \"EXCLUSIVE_LOCK_WAITERS\": name length 21"},
        {"table type",
         CallLockWaitersWith([](Session&, auto& tables) { tables.entries[0].type = 101; }),
         "RfcCall: table \"EXCLUSIVE_LOCK_WAITERS\": type 101"},
        {"structure not installed",
         [](Session& t) {
             // No structure is installed in this session, so the type given names none.
             testing::LockWaiterTables tables(102, t.CreateTable());
             Call(t, "S_DB_EXCLUSIVE_LOCK_WAITERS", &t.empty.parameters, tables.List());
         },
         "structure EXCLLCKWTS not installed"},
        {"table not made by ItCreate",
         CallLockWaitersWith([](Session& t, auto& tables) { tables.entries[0].table = &t; }),
         "RfcCall: table \"EXCLUSIVE_LOCK_WAITERS\": not a table made by ItCreate"},
        {"second table",
         CallLockWaitersWith([](Session&, auto& tables) { tables.entries[1] = tables.entries[0]; }),
         "RfcCall: table list holds \"EXCLUSIVE_LOCK_WAITERS\" for S_DB"},
        {"call while another awaits its receive",
         [](Session& t) {
             // The install lets the first call pass, so that only the second call is refused.
             t.Install(testing::SystemInfoDescription());
             Call(t, "RFC_SYSTEM_INFO", &t.empty.parameters, &t.empty.tables);
             // The first call is left without its RfcReceive, so the second one on handle 1 is
             // refused.
             Call(t, "RFC_SYSTEM_INFO", &t.empty.parameters, &t.empty.tables);
         },
         "RfcCall: handle 1 still awaits RfcReceive"},
    });
}

// Receives the system information with the importing list changed.
std::function<void(Session&)> ReceiveSystemInfoWith(
    const std::function<void(testing::SystemInfoReceiver&)>& change) {
    return [change](Session& t) {
        testing::SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
        // The change is made before the call, so the call is valid and only the receive carries
        // the fault.
        change(receiver);
        Call(t, "RFC_SYSTEM_INFO", &t.empty.parameters, &t.empty.tables);
        t.sim.RfcReceive(1, receiver.entries.data(), &t.empty.tables, &t.exception);
    };
}

TEST(InterfaceChecksTest, ReceiveMustFollowItsCallWithTheRightLists) {
    // As the messages show, receiver entry 0 is CURRENT_RESOURCES, 1 is DIALOG_USER_TYPE, 4 is
    // RFCSI_EXPORT and 5 is RFC_LOGIN_COMPLETE. A name length of 17 is one short of
    // RFC_LOGIN_COMPLETE's 18.
    ExpectEachToCrash({
        {"without call",
         [](Session& t) {
             // Nothing was called on handle 1, so the receive has no call to answer.
             t.sim.RfcReceive(1, &t.empty.parameters, &t.empty.tables, &t.exception);
         },
         "RfcReceive: no RfcCall on handle 1"},
        {"importing missing",
         ReceiveSystemInfoWith([](auto& r) { r.entries.erase(r.entries.begin()); }),
         "RfcReceive: importing CURRENT_RESOURCES missing"},
        {"importing twice", ReceiveSystemInfoWith([](auto& r) { r.entries[1] = r.entries[0]; }),
         "RfcReceive: importing \"CURRENT_RESOURCES\" twice"},
        {"unexpected importing", ReceiveSystemInfoWith([](auto& r) {
             // Static, so the renamed entry points at live text while RfcReceive reads it.
             static std::string extra = "EXTRA";
             r.entries[5].name = extra.data();
             // Set to the 5 characters of "EXTRA", so only the name is unexpected.
             r.entries[5].nameLength = 5;
         }),
         "RfcReceive: unexpected importing \"EXTRA\" for RFC_SYSTEM_INFO"},
        {"record type", ReceiveSystemInfoWith([](auto& r) { r.entries[4].type = 0; }),
         "RfcReceive: importing RFCSI_EXPORT: type 0"},
        {"integer length", ReceiveSystemInfoWith([](auto& r) { r.entries[0].length = 2; }),
         "RfcReceive: importing CURRENT_RESOURCES: length 2"},
        {"name length", ReceiveSystemInfoWith([](auto& r) { r.entries[5].nameLength = 17; }),
         "RfcReceive: importing \"RFC_LOGIN_COMPLETE\": name length 17"},
        {"null value", ReceiveSystemInfoWith([](auto& r) { r.entries[1].value = nullptr; }),
         "RfcReceive: importing DIALOG_USER_TYPE: value is null"},
        {"null exception address",
         [](Session& t) {
             testing::SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
             Call(t, "RFC_SYSTEM_INFO", &t.empty.parameters, &t.empty.tables);
             // Everything else is valid; only the exception text address is null.
             t.sim.RfcReceive(1, receiver.entries.data(), &t.empty.tables, nullptr);
         },
         "RfcReceive: exception text address is null"},
        {"importing for the lock waiters",
         [](Session& t) {
             testing::SystemInfoReceiver receiver(t.Install(testing::SystemInfoDescription()));
             t.lockWaiterType = t.Install(testing::LockWaiterDescription());
             testing::LockWaiterTables tables(t.lockWaiterType, t.CreateTable());
             Call(t, "S_DB_EXCLUSIVE_LOCK_WAITERS", &t.empty.parameters, tables.List());
             // The system-information importing list comes with the lock-waiter receive, whose
             // call needs no importing entries.
             t.sim.RfcReceive(1, receiver.entries.data(), tables.List(), &t.exception);
         },
         "RfcReceive: unexpected importing \"CURRENT_RESOURCES\" for S_DB"},
        {"another table than the call's",
         [](Session& t) {
             t.lockWaiterType = t.Install(testing::LockWaiterDescription());
             testing::LockWaiterTables called(t.lockWaiterType, t.CreateTable());
             // Two tables of one type and shape, so only which table it is differs between call
             // and receive.
             testing::LockWaiterTables received(t.lockWaiterType, t.CreateTable());
             Call(t, "S_DB_EXCLUSIVE_LOCK_WAITERS", &t.empty.parameters, called.List());
             t.sim.RfcReceive(1, &t.empty.parameters, received.List(), &t.exception);
         },
         "RfcReceive: another table than the one passed to RfcCall"},
    });
}

TEST(InterfaceChecksTest, TablesMustBeMadeByItCreate) {
    ExpectEachToCrash({
        {"other table name",
         [](Session& t) {
             std::string name = "LOCK_WAITERS";
             // Kept at 276, the length the next case shows is wanted, so only the name is wrong.
             t.sim.ItCreate(name.data(), 276, 0, 0);
         },
         "ItCreate: table name \"LOCK_WAITERS\""},
        {"other line length",
         [](Session& t) {
             std::string name = "EXCLUSIVE_LOCK_WAITERS";
             // One short of 276, with the right name, so only the length is wrong.
             t.sim.ItCreate(name.data(), 275, 0, 0);
         },
         "ItCreate: line length 275"},
        {"extra arguments",
         [](Session& t) {
             std::string name = "EXCLUSIVE_LOCK_WAITERS";
             // The two last arguments must both be 0; here the last is 1.
             t.sim.ItCreate(name.data(), 276, 0, 1);
         },
         "ItCreate: extra arguments 0 1"},
        {"ItFill of no table", [](Session& t) { t.sim.ItFill(&t); }, "ItFill: unknown table"},
        {"ItGetLine of null", [](Session& t) { t.sim.ItGetLine(nullptr, 1); },
         "ItGetLine: unknown table"},
        {"ItDelete twice",
         [](Session& t) {
             void* table = t.CreateTable();
             t.sim.ItDelete(table);
             // The first delete leaves the table unknown, so the second one is refused.
             t.sim.ItDelete(table);
         },
         "ItDelete: unknown table"},
    });
}

TEST(InterfaceChecksTest, CloseOnlyOpenHandles) {
    ExpectEachToCrash({
        {"never opened", [](Session& t) { t.sim.RfcClose(5); }, "RfcClose: handle 5 is not open"},
        {"closed twice",
         [](Session& t) {
             t.sim.RfcClose(1);
             // The first close ends the handle, so the second finds it not open.
             t.sim.RfcClose(1);
         },
         "RfcClose: handle 1 is not open"},
        {"last error without record", [](Session& t) { t.sim.RfcLastError(nullptr); },
         "RfcLastError: record is null"},
    });
}

}  // namespace
}  // namespace trevalunda::rfcsim
