/*
 * Checks the answers remote_functions builds by reading raw bytes at fixed offsets of the system
 * information record and of the lock-waiter line, so each expected offset pins the layout. The
 * systems come from landscape text parsed by ParseLandscape, and Text and Integer read fields
 * without any terminator or alignment.
 */
#include "rfcsim/remote_functions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/rfcsim/caller_records.h"

namespace trevalunda::rfcsim {
namespace {

// The host name is longer than RFCHOST's 8 bytes, so its cutting shows, and a destination is given
// so RFCDEST does not fall back to the section name.
SapSystem TestSystem() {
    return ParseLandscape(
               "[PRD]\nDestination=PRDDEST\nHostName=sapprd01xyz\nDatabaseSystem=ORACLE\n")
        .systems.at(0);
}

// Reads exactly length bytes, blanks and zero bytes included.
std::string Text(const char* record, std::size_t position, std::size_t length) {
    return std::string(record + position, length);
}

std::int32_t Integer(const char* record, std::size_t position) {
    std::int32_t value = 0;
    // memcpy reads an int32 at any offset, in the machine's byte order as PutInteger writes it.
    std::memcpy(&value, record + position, sizeof value);
    return value;
}

TEST(RemoteFunctionsTest, SystemInfoRecordHoldsTheSystemsIdentity) {
    const auto record = SystemInfoRecord(TestSystem());
    struct Case {
        const char* field;
        std::size_t position;
        std::size_t length;
        std::string value;
    } cases[] = {
        {"RFCDEST", 13, 32, "PRDDEST" + std::string(25, ' ')},
        {"RFCHOST", 45, 8, "sapprd01"},
        {"RFCSYSID", 53, 8, "PRD     "},
        {"RFCDBSYS", 101, 10, "ORACLE    "},
        {"RFCSI_RESV", 156, 44, std::string(44, ' ')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(record.data(), c.position, c.length), c.value) << c.field;
    }
    // A zero byte anywhere would mean some stretch of the record is covered by no field.
    EXPECT_EQ(std::memchr(record.data(), '\0', record.size()), nullptr) << "no zero bytes";
}

TEST(RemoteFunctionsTest, DestinationFallsBackToTheSectionName) {
    const auto record = SystemInfoRecord(ParseLandscape("[QAS]\n").systems.at(0));
    // With no Destination key, the first 4 bytes of the 32-wide RFCDEST at offset 13 are the
    // section name and a blank.
    EXPECT_EQ(Text(record.data(), 13, 4), "QAS ");
}

TEST(RemoteFunctionsTest, FillsEveryImportingField) {
    testing::SystemInfoReceiver receiver(101);
    FillSystemInfo(TestSystem(), receiver.entries.data());
    EXPECT_EQ(receiver.currentResources, 3);
    EXPECT_EQ(receiver.maximalResources, 10);
    EXPECT_EQ(receiver.recommendedDelay, 0);
    EXPECT_EQ(receiver.dialogUserType, ' ');
    EXPECT_EQ(receiver.loginComplete, 'X');
    // Field(101, 10) reads the RFCDBSYS slot, at the same offset and width as in the record cases
    // above.
    EXPECT_EQ(receiver.Field(101, 10), "ORACLE");
}

TEST(RemoteFunctionsTest, LockWaiterLineHasItsFieldsInPlace) {
    const auto line = LockWaiterLine(TestSystem(), 2);
    EXPECT_EQ(Text(line.data(), 0, 11), "SAPSR3.NRIV") << "OBJ_NAME";
    EXPECT_EQ(Integer(line.data(), 84), 202) << "HOLDER_SID";
    EXPECT_EQ(Text(line.data(), 88, 8), "sapprd01") << "H_HOSTNAME";
    EXPECT_EQ(Integer(line.data(), 124), 302) << "WAITER_SID";
    std::int16_t level = 0;
    std::memcpy(&level, line.data() + 172, sizeof level);
    EXPECT_EQ(level, 6) << "LOCK_LEVEL";
    EXPECT_EQ(Text(line.data(), 174, 23), "simulated lock waiter 2") << "ADD_INFO";
    // The last 2 bytes belong to no field and stay zero.
    EXPECT_EQ(Text(line.data(), 274, 2), std::string(2, '\0')) << "padding";
}

// The lines the landscape gives come first, then the generated ones, numbered from 1 after
// them; texts are blank-padded or cut to their width.
TEST(RemoteFunctionsTest, GivenWaiterLinesComeBeforeTheGeneratedOnes) {
    // The Waiter value lists the fields separated by "|"; 90 letters overflow OBJ_NAME, and the
    // negative numbers check that signs pass through unchanged.
    const SapSystem system =
        ParseLandscape("[PRD]\nHostName=sapprd01\nLockWaiters=1\nWaiter=" + std::string(90, 'O') +
                       "|-5|h|1|2|w|3|-10|-20|-3|info\n")
            .systems.at(0);
    const auto given = LockWaiterLine(system, 1);
    EXPECT_EQ(Text(given.data(), 0, 81), std::string(81, 'O')) << "cut to 81";
    // The 3 bytes between OBJ_NAME, ending at 81, and HOLDER_SID at 84 belong to no field.
    EXPECT_EQ(Text(given.data(), 81, 3), std::string(3, '\0')) << "alignment";
    EXPECT_EQ(Integer(given.data(), 84), -5) << "HOLDER_SID";
    EXPECT_EQ(Text(given.data(), 88, 32), "h" + std::string(31, ' ')) << "H_HOSTNAME";
    EXPECT_EQ(Integer(given.data(), 164), -10) << "HELD_SINCE";
    EXPECT_EQ(Integer(given.data(), 168), -20) << "WAITSSINCE";
    std::int16_t level = 0;
    std::memcpy(&level, given.data() + 172, sizeof level);
    EXPECT_EQ(level, -3) << "LOCK_LEVEL";
    const auto generated = LockWaiterLine(system, 2);
    EXPECT_EQ(Text(generated.data(), 0, 12), "SAPSR3.VBHDR") << "the first generated line";
    EXPECT_EQ(Integer(generated.data(), 84), 201);
    EXPECT_EQ(LockWaiterAt(system, 2).addInfo, "simulated lock waiter 1");
}

TEST(RemoteFunctionsTest, FaultCodesBelongToTheirFunction) {
    // Four different codes, so a swapped function or step shows as a wrong value.
    Faults faults;
    faults.systemInfoCallCode = 1;
    faults.systemInfoReceiveCode = 2;
    faults.lockWaitersCallCode = 3;
    faults.lockWaitersReceiveCode = 4;
    EXPECT_EQ(CallCode(faults, RemoteFunction::SystemInfo), 1);
    EXPECT_EQ(ReceiveCode(faults, RemoteFunction::SystemInfo), 2);
    EXPECT_EQ(CallCode(faults, RemoteFunction::LockWaiters), 3);
    EXPECT_EQ(ReceiveCode(faults, RemoteFunction::LockWaiters), 4);
    EXPECT_EQ(FindRemoteFunction("S_DB_EXCLUSIVE_LOCK_WAITERS"), RemoteFunction::LockWaiters);
    EXPECT_EQ(FindRemoteFunction("rfc_system_info"), std::nullopt);
}

}  // namespace
}  // namespace trevalunda::rfcsim
