/*
 * Checks RfcErrorReport against a fake last-error record: the labels padded to 15 columns, a
 * message field filled to its end read in full, an unset field printed empty, and the two library
 * calls the report makes, in order.
 */
#include "rfc/classic/error_report.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/fake_rfc.h"

namespace trevalunda {
namespace {

TEST(ErrorReportTest, GivesTheLibrarysLastError) {
    const RfcFunctions functions = testing::FakeRfcFunctions();
    std::strcpy(testing::fakeRfc.lastError.key, "RFC_ERROR_LOGON_FAILURE");
    std::strcpy(testing::fakeRfc.lastError.status, "st");
    // The message is filled without a terminator, so the report carries the whole field, 256
    // characters.
    std::memset(testing::fakeRfc.lastError.message, 'm', sizeof testing::fakeRfc.lastError.message);
    EXPECT_EQ(RfcErrorReport(functions, "ItCreate EXCLUSIVE_LOCK_WAITERS"),
              "RFC error\n"
              "operation/code  : ItCreate EXCLUSIVE_LOCK_WAITERS\n"
              "key             : RFC_ERROR_LOGON_FAILURE\n"
              "status          : st\n"
              "message         : " +
                  std::string(256, 'm') +
                  "\n"
                  "internal status : \n"
                  "\n"
                  "* Programm aborted...\n"
                  "* Error at EoXput-File...\n");
    EXPECT_EQ(testing::fakeRfc.calls, (std::vector<std::string>{"RfcLastError", "RfcClose 0"}));
}

}  // namespace
}  // namespace trevalunda
