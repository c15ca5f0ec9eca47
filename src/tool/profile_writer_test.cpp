/*
 * Tests that ProfileText writes a SystemProfile as label lines with CRLF ends, and that
 * ReadSystemProfile in strict mode, with the same key, reads every field back.
 */
#include "tool/profile_writer.h"

#include <gtest/gtest.h>

namespace trevalunda::tool {
namespace {

SystemProfile Values() {
    return {.Extcompany = "ACME Corp",
            .Destination = "PRD",
            .Client = "100",
            .User = "monitor",
            .Language = "E",
            .Mode = "R/3",
            .Hostname = "sapprd",
            .Sysnr = "00",
            .Gwhost = "gwprd",
            .Gwservice = "sapgw00"};
}

TEST(ProfileWriterTest, WritesEveryFieldInLabelFormatWithCrLf) {
    // Each label is padded with dots to eleven characters before ": ". The password argument is
    // written as given, between User and Language.
    EXPECT_EQ(ProfileText(Values(), "<24 stored characters..>"),
              "Extcompany.: ACME Corp\r\n"
              "Destination: PRD\r\n"
              "Client.....: 100\r\n"
              "User.......: monitor\r\n"
              "Password...: <24 stored characters..>\r\n"
              "Language...: E\r\n"
              "Mode.......: R/3\r\n"
              "Hostname...: sapprd\r\n"
              "Sysnr......: 00\r\n"
              "Gwhost.....: gwprd\r\n"
              "Gwservice..: sapgw00\r\n");
}

TEST(ProfileWriterTest, TheSensorReadsBackWhatWasWritten) {
    const ProfileKey key = MakeProfileKey();
    // The plain password is encoded with the test key before it is written, so the reader must
    // decode it back to the plain text.
    const std::string stored = EncodeProfilePassword("secret", "0123456789abcd", 4, key);
    SystemProfile values = Values();
    // Blanks inside and around a value check that the reader keeps them as written.
    values.Extcompany = " blanks  inside and around ";
    const Result<SystemProfile> read =
        ReadSystemProfile(ProfileText(values, stored), "PRD.P00", ReadPolicy::Strict, key);
    ASSERT_TRUE(read.ok()) << read.fatal().message;
    for (const ProfileField& field : ProfileFields()) {
        // Only two fields come back changed: the password decoded and the user in upper case.
        const std::string expected = field.member == &SystemProfile::Password ? "secret"
                                     : field.member == &SystemProfile::User   ? "MONITOR"
                                                                            : values.*field.member;
        EXPECT_EQ(read.value().*field.member, expected) << field.label;
    }
}

}  // namespace
}  // namespace trevalunda::tool
