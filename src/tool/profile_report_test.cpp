#include "tool/profile_report.h"

#include <gtest/gtest.h>

#include "config/system_profile.h"
#include "support/profiles.h"
#include "support/windows_text.h"
#include "tool/wording.h"

namespace trevalunda::tool {
namespace {

using testing::ProfileText;
using testing::ProfileValues;
using testing::StoredPassword;

const ProfileKey& Key() {
    // Built on first use and reused by every test, so the reports and the encoding in the "1007
    // length 0" case use the same key.
    static const ProfileKey key = MakeProfileKey();
    return key;
}

ProfileReport Report(const std::string& content, bool readableByOthers = false) {
    // Every report reads as ok and uses the default settings, so credentials come from the profile
    // unless a test says otherwise.
    return ReportProfile("in/PRD.P00", {platform::ReadStatus::Ok, content}, readableByOthers,
                         Key());
}

// ProfileText writes a comment line and then the fields in table order: Extcompany is on
// line 2, Destination on 3, Client on 4, User on 5, Password on 6 and so on.
std::string WithPasswordLine(const std::string& line) {
    std::string text = ProfileText();
    // Only the text up to the line's '\r' is replaced, so the line end stays. The new text may be
    // anything, even a comment line that leaves no password at all.
    const std::size_t at = text.find("Password...:");
    return text.replace(at, text.find('\r', at) - at, line);
}

TEST(ProfileReportTest, AcceptedProfile) {
    // An unchanged ProfileText is the baseline: accepted, with only the verdict and the password
    // line.
    const ProfileReport report = Report(ProfileText());
    EXPECT_TRUE(report.accepted);
    EXPECT_EQ(report.text,
              "in/PRD.P00: the sensor accepts this profile\n"
              "in/PRD.P00: password: well formed, check digit right, length right\n");
}

// A password stored with the blank that cmd.exe's "echo secret | ..." hands on: the sensor
// takes it, and the logon sends the blank.
TEST(ProfileReportTest, WarnsAboutAStoredPasswordThatEndsInBlanks) {
    struct Case {
        std::string password;
        std::string blanks;
    } cases[] = {{"secret ", "a blank"}, {"pass   ", "3 blanks"}};
    for (const Case& c : cases) {
        const ProfileReport report = Report(ProfileText({.password = c.password}));
        EXPECT_TRUE(report.accepted) << c.password;
        EXPECT_EQ(report.text,
                  "in/PRD.P00: the sensor accepts this profile\n"
                  "in/PRD.P00: password: well formed, check digit right, length right\n"
                  "in/PRD.P00:6: warning: Password...: the stored password ends with " +
                      c.blanks +
                      ", which the logon sends as part of it (as cmd.exe's echo PASSWORD | "
                      "trevalunda-profile encode stores it); if they are no part of the password, "
                      "store it again: <nul set /p =PASSWORD| trevalunda-profile encode\n")
            << c.password;
    }
    // A blank inside the password is not at its end, so no warning of any kind appears.
    EXPECT_EQ(Report(ProfileText({.password = "in side"})).text.find("warning"), std::string::npos);
}

TEST(ProfileReportTest, NamesEveryFaultyFieldWithItsLineAndRule) {
    const ProfileReport report =
        Report(ProfileText({.client = "1", .hostname = std::string(48, 'h'), .gwservice = ""}));
    EXPECT_FALSE(report.accepted);
    EXPECT_EQ(report.text,
              "in/PRD.P00: the sensor refuses this profile: Error 1003: Invalid Parameter(s) at "
              "PRD.P00 found...\n"
              "in/PRD.P00:4: Client.....: has 1 character; the sensor needs at least 3 "
              "characters (Error 1003)\n"
              "in/PRD.P00:9: Hostname...: has 48 characters; the sensor takes at most 47 (Error "
              "1003)\n"
              "in/PRD.P00:12: Gwservice..: is empty; the sensor needs at least 2 characters "
              "(Error 1003)\n"
              "in/PRD.P00: password: well formed, check digit right, length right\n");
}

TEST(ProfileReportTest, EveryFieldTooShortAndTooLong) {
    for (const ProfileField& field : ProfileFields()) {
        if (field.member == &SystemProfile::Password) {
            continue;  // its length is the decoded password's, see PasswordAndUserFaults
        }
        const std::string label(field.label);
        // A minimum of 3 gives a 2-character value, worded "has 2 characters". A minimum of 1
        // gives an empty value, worded "is empty".
        const std::size_t shorter = field.minimum - 1;
        const std::string rule = "; the sensor needs at least " + Characters(field.minimum);
        std::vector<std::pair<std::string, std::string>> cases{
            {label + " " + std::string(shorter, 'v'),
             label + (shorter == 0 ? " is empty" : " has " + Characters(shorter)) + rule},
        };
        // A field that holds as much as a line gives cannot be too long; the line is cut.
        if (field.capacity < kValueLimit) {
            // The value is one character over capacity: for a capacity of 47 it holds 48 'v'
            // characters.
            cases.emplace_back(label + " " + std::string(field.capacity + 1, 'v'),
                               label + " has " + Characters(field.capacity + 1) +
                                   "; the sensor takes at most " + std::to_string(field.capacity));
        }
        for (const auto& [line, finding] : cases) {
            const ProfileReport report = Report(ProfileText() + line + "\r\n");
            EXPECT_FALSE(report.accepted) << line;
            // Only the fault line is looked for, because the same report also holds a "given
            // again" warning.
            EXPECT_NE(report.text.find("\nin/PRD.P00:13: " + finding + " (Error 1003)\n"),
                      std::string::npos)
                << line << "\n"
                << report.text;
        }
    }
}

TEST(ProfileReportTest, PasswordAndUserFaults) {
    std::string wrongCheckDigit = StoredPassword("secret");
    // Flipping the lowest bit of the first character keeps the value well formed but breaks its
    // check digit, as the expected verdict "well formed, check digit wrong" shows.
    wrongCheckDigit[0] = static_cast<char>(wrongCheckDigit[0] ^ 1);
    struct Case {
        const char* name;
        std::string content;
        std::string finding;  // the fault's line of the report
        std::string verdict;  // the password's line of the report
    } cases[] = {
        {"1004 length", WithPasswordLine("Password...: " + StoredPassword("secret").substr(1)),
         "in/PRD.P00:6: Password...: has a stored value of 23 characters, not 24 (Error 1004)",
         "not well formed (23 characters, not 24)"},
        {"1004 header", WithPasswordLine("Password...: " + std::string(24, 'x')),
         "in/PRD.P00:6: Password...: has a stored value whose header is not four scrambled "
         "digits: it was not written by trevalunda-profile, or it was changed (Error 1004)",
         "not well formed (the header is not four digits)"},
        {"1005", WithPasswordLine("Password...: " + wrongCheckDigit),
         "in/PRD.P00:6: Password...: has a stored value whose check digit does not match: it "
         "was changed (Error 1005)",
         "well formed, check digit wrong"},
        {"1006 empty", ProfileText({.user = ""}),
         "in/PRD.P00:5: User.......: is empty; a profile needs a user (Error 1006)",
         "well formed, check digit right, length right"},
        {"1006 label in other case",
         [] {
             std::string text = ProfileText();
             // A label in lower case is no label, since labels match case for case, so the profile
             // has no user line at all.
             return text.replace(text.find("User"), 4, "user");
         }(),
         "in/PRD.P00: User.......: is missing; a profile needs a user (Error 1006)",
         "well formed, check digit right, length right"},
        {"1007 no line", WithPasswordLine("; no password"),
         "in/PRD.P00: Password...: is missing; a profile needs a password (Error 1007)",
         "none given"},
        {"1007 empty", WithPasswordLine("Password...: "),
         "in/PRD.P00:6: Password...: is empty; a profile needs a password (Error 1007)", "empty"},
        {"1007 length 0",
         WithPasswordLine("Password...: " +
                          EncodeProfilePassword("", std::string(20, 'q'), 2, Key())),
         "in/PRD.P00:6: Password...: holds a password of length 0; a profile needs a password "
         "(Error 1007)",
         "well formed, check digit right, too short (0 characters, at least 2 needed)"},
        {"1003 one character", WithPasswordLine("Password...: " + StoredPassword("s")),
         "in/PRD.P00:6: Password...: holds a password of 1 character; the sensor needs at "
         "least 2 characters (Error 1003)",
         "well formed, check digit right, too short (1 character, at least 2 needed)"},
    };
    // Each case checks both its fault line and its password verdict line, each found whole between
    // line ends.
    for (const Case& c : cases) {
        const ProfileReport report = Report(c.content);
        EXPECT_FALSE(report.accepted) << c.name;
        EXPECT_NE(report.text.find("\n" + c.finding + "\n"), std::string::npos) << c.name << "\n"
                                                                                << report.text;
        EXPECT_NE(report.text.find("\nin/PRD.P00: password: " + c.verdict + "\n"),
                  std::string::npos)
            << c.name << "\n"
            << report.text;
        // No case may echo the plain password "secret" into the report.
        EXPECT_EQ(report.text.find("secret"), std::string::npos) << c.name;
    }
}

TEST(ProfileReportTest, OneFaultPerFieldAndTheSensorsFirstOnTop) {
    // The sensor stops at the password line with Error 1004. The missing password and the
    // user's minimum length follow from faults already named and are left out.
    const ProfileReport report = Report(WithPasswordLine("Password...: x") + "User.......: \r\n");
    EXPECT_EQ(report.text,
              "in/PRD.P00: the sensor refuses this profile: Error 1004: Invalid Password in "
              "Profile PRD.P00 found...\n"
              "in/PRD.P00:6: Password...: has a stored value of 1 character, not 24 (Error "
              "1004)\n"
              "in/PRD.P00:13: User.......: is empty; a profile needs a user (Error 1006)\n"
              "in/PRD.P00: password: not well formed (1 character, not 24)\n"
              "in/PRD.P00:13: warning: User.......: is given again; this line replaces line 5\n");
}

TEST(ProfileReportTest, WarnsOfWhatTheSensorTakesOtherwiseThanMeant) {
    const std::string content =
        ProfileText() + "Gwhost.....: " + std::string(61, 'g') + "\r\nSysnr......:001\r\n";
    // Passing true for readableByOthers adds the file-wide warning at the end, because the profile
    // has a password line.
    const ProfileReport report = Report(content, true);
    EXPECT_TRUE(report.accepted) << report.text;
    EXPECT_EQ(report.text,
              "in/PRD.P00: the sensor accepts this profile\n"
              "in/PRD.P00: password: well formed, check digit right, length right\n"
              "in/PRD.P00:13: warning: Gwhost.....: gives more than 60 characters; the sensor "
              "reads only the first 60\n"
              "in/PRD.P00:13: warning: Gwhost.....: is given again; this line replaces line 11\n"
              "in/PRD.P00:14: warning: the character after Sysnr......: is not a blank; the "
              "sensor skips it all the same, so the value begins one character later\n"
              "in/PRD.P00:14: warning: Sysnr......: is given again; this line replaces line 10\n"
              "in/PRD.P00: warning: users other than its owner may read this file, and the "
              "password in it is only scrambled, not encrypted\n");
}

// The report judges the values the sensor reads, which end at a zero byte.
TEST(ProfileReportTest, ValuesEndAtAZeroByte) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        ProfileValues values;
        bool accepted;
        std::string text;
    } cases[] = {
        {"destination too short once cut",
         {.destination = "P\0D"s},
         false,
         "in/PRD.P00: the sensor refuses this profile: Error 1003: Invalid Parameter(s) at "
         "PRD.P00 found...\n"
         "in/PRD.P00:3: Destination: has 1 character; the sensor needs at least 3 characters "
         "(Error 1003)\n"
         "in/PRD.P00: password: well formed, check digit right, length right\n"
         "in/PRD.P00:3: warning: Destination: holds a zero byte after 1 character; the sensor "
         "reads the value only up to it\n"},
        {"user cut",
         {.user = "mon\0itor"s},
         true,
         "in/PRD.P00: the sensor accepts this profile\n"
         "in/PRD.P00: password: well formed, check digit right, length right\n"
         "in/PRD.P00:5: warning: User.......: holds a zero byte after 3 characters; the sensor "
         "reads the value only up to it\n"},
    };
    for (const Case& c : cases) {
        const ProfileReport report = Report(ProfileText(c.values));
        EXPECT_EQ(report.accepted, c.accepted) << c.name;
        EXPECT_EQ(report.text, c.text) << c.name;
    }
}

TEST(ProfileReportTest, FileThatCannotBeRead) {
    struct Case {
        platform::ReadStatus status;
        std::string text;
    } cases[] = {
        {platform::ReadStatus::Missing,
         "in/PRD.P00: no such file; the sensor would stop with Error 1002: Profile PRD.P00 is "
         "missing...\n"},
        {platform::ReadStatus::Unreadable,
         "in/PRD.P00: cannot be read; the sensor would stop with Error 1002: Profile PRD.P00 is "
         "missing...\n"},
    };
    for (const Case& c : cases) {
        // The byte content stays empty because the status alone decides this path.
        const ProfileReport report = ReportProfile("in/PRD.P00", {c.status, ""}, false, Key());
        EXPECT_FALSE(report.accepted) << c.text;
        EXPECT_EQ(report.text, c.text);
    }
}

// What passes the sensor's reading and breaks the logon later, or what keeps it from finding
// any field at all, is named with what to do.
TEST(ProfileReportTest, WarnsOfWhatBreaksTheLogonLater) {
    std::string carriageReturns = ProfileText();
    // Inserting a '\r' before the password line's own '\r' gives CR CR LF. The stored value then
    // gains a character, 25 instead of 24, so the sensor refuses it with 1004.
    const std::size_t passwordEnd = carriageReturns.find('\r', carriageReturns.find("Password"));
    carriageReturns.insert(passwordEnd, "\r");
    const std::string noField =
        "in/PRD.P00: warning: every second byte of this file is zero: it is saved as UTF-16 "
        "without a byte-order mark, and the sensor reads it byte for byte and finds no field; "
        "save it as ANSI or UTF-8, or as UTF-16 with its mark (Notepad: Save as, Encoding "
        "UTF-16 ";
    struct Case {
        const char* name;
        std::string content;
        bool accepted;
        std::string lines;  // after the verdict
    } cases[] = {
        {"blanks after a value", ProfileText({.mode = "R/2 ", .hostname = "sapprd  "}), true,
         "in/PRD.P00: password: well formed, check digit right, length right\n"
         "in/PRD.P00:8: warning: Mode.......: ends with a blank, which the sensor hands to the "
         "logon as part of the value (\"R/2 \"); remove them\n"
         "in/PRD.P00:9: warning: Hostname...: ends with 2 blanks, which the sensor hands to the "
         "logon as part of the value (\"sapprd  \"); remove them\n"},
        {"blanks of a company name are the sensor's own, a password's are warned of",
         ProfileText({.extcompany = "ACME  ", .password = "pass  "}), true,
         "in/PRD.P00: password: well formed, check digit right, length right\n"
         "in/PRD.P00:6: warning: Password...: the stored password ends with 2 blanks, which the "
         "logon sends as part of it (as cmd.exe's echo PASSWORD | trevalunda-profile encode "
         "stores it); if they are no part of the password, store it again: <nul set /p "
         "=PASSWORD| trevalunda-profile encode\n"},
        {"CR CR LF", carriageReturns, false,
         "in/PRD.P00:6: Password...: has a stored value of 25 characters, not 24 (Error 1004)\n"
         "in/PRD.P00: password: not well formed (25 characters, not 24)\n"
         "in/PRD.P00:6: warning: the line ends with a second carriage return (CR CR LF), which "
         "the sensor takes as the last character of Password...:; save the file with the line "
         "ends CR LF\n"},
        {"UTF-16 without its mark", testing::Utf16WithMark(ProfileText()).substr(2), false,
         noField + "LE)\n"},
        {"UTF-16 big endian without its mark",
         testing::Utf16WithMark(ProfileText(), true).substr(2), false, noField + "BE)\n"},
    };
    for (const Case& c : cases) {
        const ProfileReport report = Report(c.content);
        EXPECT_EQ(report.accepted, c.accepted) << c.name;
        // The first line, the verdict, is dropped. The rest must begin with the expected lines,
        // and only an accepted profile must match them exactly.
        const std::string afterVerdict = report.text.substr(report.text.find('\n') + 1);
        EXPECT_EQ(afterVerdict.substr(0, c.lines.size()), c.lines) << c.name << "\n" << report.text;
        if (c.accepted) {
            EXPECT_EQ(afterVerdict, c.lines) << c.name;
        }
    }
}

}  // namespace
}  // namespace trevalunda::tool
