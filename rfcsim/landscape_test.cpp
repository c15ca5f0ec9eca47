/*
 * Checks how ParseLandscape turns rfcsim.ini text into systems, and how ReadLandscape finds that
 * file in a folder. Each test parses a small in-memory text and inspects the resulting SapSystem,
 * its Faults and its WaiterLine records. The tests cover the full key set, the defaults a bare
 * section keeps, and the lenient reading rules: letter case, blanks, comments, and values that
 * cannot be read. Only the last test touches the file system, through a temporary folder.
 */
#include "rfcsim/landscape.h"

#include <gtest/gtest.h>

#include "support/temporary_folder.h"

namespace trevalunda::rfcsim {
namespace {

// The text mixes ";" and "#" comments, a blank line, and CRLF with LF endings, so this test also
// shows these are skipped or stripped. "SystemNumber=07" reads as decimal 7, and "se cret" keeps
// its inner blank.
TEST(LandscapeTest, ReadsEveryKeyOfASection) {
    const Landscape landscape = ParseLandscape(
        "; a comment\n"
        "# another comment\n"
        "\n"
        "[PRD]\r\n"
        "Destination=PRD\r\n"
        "Host=sapprd\n"
        "SystemNumber=07\n"
        "GatewayHost=gwprd\n"
        "GatewayService=sapgw07\n"
        "MessageServer=msprd\n"
        "LogonGroup=SPACE\n"
        "Client=100\n"
        "User=MONITOR\n"
        "Password=se cret\n"
        "DatabaseSystem=MSSQL\n"
        "HostName=sapprd01\n"
        "LockWaiters=3\n"
        "SystemInfoCallCode=1\n"
        "SystemInfoReceiveCode=2\n"
        "LockWaitersCallCode=3\n"
        "LockWaitersReceiveCode=7\n"
        "Exception=NOT_FOUND\n"
        "HandlerError=RfcReceive RFC_SYSTEM_INFO\n"
        "LastError=KEY|status text|message text|internal\n"
        "FailInstallStructure=EXCLLCKWTS\n"
        "FailItCreate=yes\n"
        "FailItGetLine=2\n"
        "FailItDelete=true\n"
        "TraceLine=first line\n"
        "TraceLine=T:0001 ======> second\n"
        "SystemInfoInvokeCode=4\n"
        "LockWaitersInvokeCode=13\n"
        "ErrorMessage=connection lost\n"
        "Hang=RFC_SYSTEM_INFO\n"
        "HangSeconds=5\n"
        "LogonMilliseconds=250\n"
        "CallMilliseconds=40\n"
        "CloseMilliseconds=300\n"
        "CreateFunctionMilliseconds=20\n"
        "Crash=close\n");
    // The text has exactly one section, so exactly one system is expected; ASSERT stops the test
    // before systems[0] is indexed if parsing produced none.
    ASSERT_EQ(landscape.systems.size(), 1u);
    const SapSystem& s = landscape.systems[0];
    EXPECT_EQ(s.name, "PRD");
    EXPECT_EQ(s.destination, "PRD");
    EXPECT_EQ(s.host, "sapprd");
    EXPECT_EQ(s.systemNumber, 7);
    EXPECT_EQ(s.gatewayHost, "gwprd");
    EXPECT_EQ(s.gatewayService, "sapgw07");
    EXPECT_EQ(s.messageServer, "msprd");
    EXPECT_EQ(s.logonGroup, "SPACE");
    EXPECT_EQ(s.client, "100");
    EXPECT_EQ(s.user, "MONITOR");
    EXPECT_EQ(s.password, "se cret");
    EXPECT_EQ(s.databaseSystem, "MSSQL");
    EXPECT_EQ(s.hostName, "sapprd01");
    EXPECT_EQ(s.lockWaiters, 3u);
    const Faults& f = s.faults;
    EXPECT_EQ(f.systemInfoCallCode, 1);
    EXPECT_EQ(f.systemInfoReceiveCode, 2);
    EXPECT_EQ(f.lockWaitersCallCode, 3);
    EXPECT_EQ(f.lockWaitersReceiveCode, 7);
    EXPECT_EQ(f.exception, "NOT_FOUND");
    EXPECT_EQ(f.handlerError, "RfcReceive RFC_SYSTEM_INFO");
    // LastError is split on "|" into key, status, message and internal status, in that order.
    EXPECT_EQ(f.lastError.key, "KEY");
    EXPECT_EQ(f.lastError.status, "status text");
    EXPECT_EQ(f.lastError.message, "message text");
    EXPECT_EQ(f.lastError.internalStatus, "internal");
    EXPECT_EQ(f.failInstallStructure, "EXCLLCKWTS");
    EXPECT_TRUE(f.failItCreate);
    EXPECT_EQ(f.failItGetLine, 2u);
    EXPECT_TRUE(f.failItDelete);
    // TraceLine may appear more than once, and each occurrence is appended in file order; for a
    // single-valued key such as Host, the later line replaces the earlier one instead.
    EXPECT_EQ(f.traceLines, (std::vector<std::string>{"first line", "T:0001 ======> second"}));
    EXPECT_EQ(f.systemInfoInvokeCode, 4);
    EXPECT_EQ(f.lockWaitersInvokeCode, 13);
    EXPECT_EQ(f.errorMessage, "connection lost");
    EXPECT_EQ(f.hang, "RFC_SYSTEM_INFO");
    EXPECT_EQ(f.hangSeconds, 5u);
    EXPECT_EQ(f.logonMilliseconds, 250u);
    EXPECT_EQ(f.callMilliseconds, 40u);
    EXPECT_EQ(f.closeMilliseconds, 300u);
    EXPECT_EQ(f.createFunctionMilliseconds, 20u);
    EXPECT_EQ(f.crash, "close");
}

// A section header with no keys yields a system that keeps the struct defaults. The one exception
// is hostName, which the parser fills in from the section name.
TEST(LandscapeTest, DefaultsOfASectionWithoutKeys) {
    const Landscape landscape = ParseLandscape("[QAS]\n");
    ASSERT_EQ(landscape.systems.size(), 1u);
    const SapSystem& s = landscape.systems[0];
    EXPECT_EQ(s.destination, "");
    EXPECT_EQ(s.systemNumber, 0);
    EXPECT_EQ(s.databaseSystem, "ORACLE");
    EXPECT_EQ(s.hostName, "QAS") << "host name falls back to the section name";
    EXPECT_EQ(s.lockWaiters, 0u);
    EXPECT_EQ(s.faults.systemInfoReceiveCode, 0);
    EXPECT_FALSE(s.faults.failItCreate);
    EXPECT_EQ(s.faults.failItGetLine, 0u);
    EXPECT_TRUE(s.faults.traceLines.empty());
    EXPECT_EQ(s.logonGroup, "PUBLIC");
    EXPECT_EQ(s.faults.errorMessage, std::nullopt);
    EXPECT_EQ(s.faults.hang, "");
    EXPECT_EQ(s.faults.hangSeconds, 3600u) << "far beyond any deadline";
    EXPECT_EQ(s.faults.logonMilliseconds, 0u);
    EXPECT_EQ(s.faults.callMilliseconds, 0u);
}

TEST(LandscapeTest, ErrorMessageResolvesItsEscapes) {
    struct Case {
        const char* value;
        const char* message;
    } cases[] = {
        {"", ""},
        {"plain  text", "plain  text"},
        {"a\\nb", "a\nb"},
        {"\\n  two\\r\\nlines\\t\\n", "\n  two\r\nlines\t\n"},
        {"back\\\\slash", "back\\slash"},
        {"other \\x and \\", "other \\x and \\"},
    };
    for (const Case& c : cases) {
        const Landscape landscape = ParseLandscape(std::string("[A]\nErrorMessage=") + c.value);
        EXPECT_EQ(landscape.systems[0].faults.errorMessage, c.message) << c.value;
    }
}

// Waiter lines come one per key, in their order, field by field as EXCLLCKWTS orders them; a
// missing field is empty or 0, and so is a number that cannot be read.
TEST(LandscapeTest, WaiterLinesOneByOne) {
    // The second line shows that key case and blanks around "=" do not matter. It has ten fields,
    // so addInfo is missing and stays empty. The third line gives only the object; every later
    // field stays empty or 0.
    const Landscape landscape = ParseLandscape(
        "[A]\nLockWaiters=2\n"
        "Waiter=SAPSR3.NRIV|203|sapprd01|4711|317|sapprd02|5120|180|90|6|row lock\n"
        "waiter = <&>| -1 |h\\0\\0| x |||||-7|-2\n"
        "WAITER=only the object\n");
    const SapSystem& s = landscape.systems.at(0);
    ASSERT_EQ(s.waiterLines.size(), 3u);
    const WaiterLine& first = s.waiterLines[0];
    EXPECT_EQ(first.object, "SAPSR3.NRIV");
    EXPECT_EQ(first.holderSession, 203);
    EXPECT_EQ(first.holderHost, "sapprd01");
    EXPECT_EQ(first.holderProcess, 4711);
    EXPECT_EQ(first.waiterSession, 317);
    EXPECT_EQ(first.waiterHost, "sapprd02");
    EXPECT_EQ(first.waiterProcess, 5120);
    EXPECT_EQ(first.heldSeconds, 180);
    EXPECT_EQ(first.waitedSeconds, 90);
    EXPECT_EQ(first.lockLevel, 6);
    EXPECT_EQ(first.addInfo, "row lock");
    const WaiterLine& second = s.waiterLines[1];
    EXPECT_EQ(second.object, "<&>");
    // The fields of this line also show that empty fields between bars give 0, and that the signed
    // fields accept a minus sign (-7, -2).
    EXPECT_EQ(second.holderSession, -1) << "blanks around a number do not count";
    EXPECT_EQ(second.holderHost, std::string("h\0\0", 3)) << "\\0 is a zero byte";
    EXPECT_EQ(second.holderProcess, 0) << "not a number";
    EXPECT_EQ(second.waitedSeconds, -7);
    EXPECT_EQ(second.lockLevel, -2);
    EXPECT_EQ(second.addInfo, "");
    EXPECT_EQ(s.waiterLines[2].object, "only the object");
    EXPECT_EQ(s.waiterLines[2].heldSeconds, 0);
    // The three explicit Waiter lines plus LockWaiters=2 make 5; a section with neither gives 0.
    EXPECT_EQ(LockWaiterCount(s), 5u) << "the given lines and the generated ones";
    EXPECT_EQ(LockWaiterCount(ParseLandscape("[B]\n").systems.at(0)), 0u);
}

TEST(LandscapeTest, FaultsOfReadingRows) {
    const SapSystem defaults = ParseLandscape("[A]\n").systems.at(0);
    EXPECT_EQ(defaults.faults.failRowRead, "");
    EXPECT_EQ(defaults.faults.failRowReadAt, 1u);
    EXPECT_EQ(defaults.faults.failRowReadCode, 22);
    // The failing call and the field name stay one string, blank included, exactly as given.
    const SapSystem set = ParseLandscape(
                              "[A]\nFailRowRead=RfcGetInt WAITSSINCE\nFailRowReadAt=3\n"
                              "FailRowReadCode=13\n")
                              .systems.at(0);
    EXPECT_EQ(set.faults.failRowRead, "RfcGetInt WAITSSINCE");
    EXPECT_EQ(set.faults.failRowReadAt, 3u);
    EXPECT_EQ(set.faults.failRowReadCode, 13);
}

TEST(LandscapeTest, LinesAreReadLeniently) {
    struct Case {
        const char* name;
        const char* text;
        // A pointer to one std::string member of SapSystem, read through .* below, so one loop can
        // check a different field per case.
        std::string SapSystem::*field;
        const char* value;
    } cases[] = {
        {"keys in any letter case", "[A]\nhOsT=h1\n", &SapSystem::host, "h1"},
        {"blanks around key and value", "[A]\n  Host  =  h1  \n", &SapSystem::host, "h1"},
        {"section name trimmed", "[ A ]\n", &SapSystem::name, "A"},
        {"host name from host", "[A]\nHost=sapqas\n", &SapSystem::hostName, "sapqas"},
        {"value keeps its equals signs", "[A]\nPassword=a=b\n", &SapSystem::password, "a=b"},
        {"indented comment", "[A]\n  ; Host=h1\n", &SapSystem::host, ""},
        {"hash comment", "[A]\n# Host=h1\n", &SapSystem::host, ""},
        {"line without equals", "[A]\nHost h1\n", &SapSystem::host, ""},
        {"unknown key", "[A]\nHostess=h1\n", &SapSystem::host, ""},
        {"later line wins", "[A]\nHost=h1\nHost=h2\n", &SapSystem::host, "h2"},
    };
    for (const Case& c : cases) {
        const Landscape landscape = ParseLandscape(c.text);
        // None of the ignored lines creates or drops a system, so each case still has exactly its
        // one section.
        ASSERT_EQ(landscape.systems.size(), 1u) << c.name;
        EXPECT_EQ(landscape.systems[0].*c.field, c.value) << c.name;
    }
}

// LockWaiters takes a decimal with an optional "+". A trailing non-digit ("12x"), a minus sign or
// an empty value leaves the default 0; the text is never partly read or wrapped.
TEST(LandscapeTest, NumbersThatCannotBeReadKeepTheirDefault) {
    struct Case {
        const char* text;
        std::uint32_t lockWaiters;
    } cases[] = {
        {"LockWaiters=12", 12}, {"LockWaiters=+12", 12}, {"LockWaiters=x", 0},
        {"LockWaiters=12x", 0}, {"LockWaiters=-1", 0},   {"LockWaiters=", 0},
    };
    for (const Case& c : cases) {
        const Landscape landscape = ParseLandscape(std::string("[A]\n") + c.text + "\n");
        EXPECT_EQ(landscape.systems[0].lockWaiters, c.lockWaiters) << c.text;
    }
}

// Only yes, true, on and 1 set a flag, and YES shows upper case works for yes. "no", "0", an empty
// value and "y" leave it false.
TEST(LandscapeTest, FlagsAreOnlyYesWords) {
    for (const char* yes : {"yes", "YES", "true", "on", "1"}) {
        const Landscape landscape = ParseLandscape(std::string("[A]\nFailItCreate=") + yes);
        EXPECT_TRUE(landscape.systems[0].faults.failItCreate) << yes;
    }
    for (const char* no : {"no", "0", "", "y"}) {
        const Landscape landscape = ParseLandscape(std::string("[A]\nFailItCreate=") + no);
        EXPECT_FALSE(landscape.systems[0].faults.failItCreate) << no;
    }
}

// A LastError with two fields fills key and status; message and internalStatus keep their empty
// defaults.
TEST(LandscapeTest, LastErrorWithFewerFieldsLeavesTheRestEmpty) {
    const Landscape landscape = ParseLandscape("[A]\nLastError=KEY|status\n");
    const ErrorTexts& e = landscape.systems[0].faults.lastError;
    EXPECT_EQ(e.key, "KEY");
    EXPECT_EQ(e.status, "status");
    EXPECT_EQ(e.message, "");
    EXPECT_EQ(e.internalStatus, "");
}

// "Host=h0" comes before any section and is dropped. Sections keep their file order, so B is at
// index 1 with its own host.
TEST(LandscapeTest, KeysBeforeTheFirstSectionAreIgnored) {
    const Landscape landscape = ParseLandscape("Host=h0\n[A]\nHost=h1\n[B]\nHost=h2\n");
    ASSERT_EQ(landscape.systems.size(), 2u);
    EXPECT_EQ(landscape.systems[0].host, "h1");
    EXPECT_EQ(landscape.systems[1].name, "B");
    EXPECT_EQ(landscape.systems[1].host, "h2");
}

// A folder without rfcsim.ini gives nullopt rather than an empty landscape. Once the file is
// written, the same folder yields its parsed content.
TEST(LandscapeTest, ReadsTheFileOfTheFolder) {
    trevalunda::testing::TemporaryFolder folder;
    EXPECT_FALSE(ReadLandscape(folder.Path()).has_value()) << "no rfcsim.ini";
    folder.Write("rfcsim.ini", "[PRD]\nHost=sapprd\n");
    const std::optional<Landscape> landscape = ReadLandscape(folder.Path());
    ASSERT_TRUE(landscape.has_value());
    EXPECT_EQ(landscape->systems.at(0).host, "sapprd");
}

}  // namespace
}  // namespace trevalunda::rfcsim
