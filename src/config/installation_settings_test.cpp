/*
 * Tests for the installation settings: each case hands a text to ParseInstallationSettings under
 * the name "t.ini" and checks either the fields of the result or the fatal message and its number.
 * The cases are kept in local tables, so a new case is one more row. Together they pin down the
 * parsing rules: keys and words match in any letter case, the last line of a key wins, and double
 * quotes are taken off only as a pair around the whole value. Messages echo the value as written
 * and count lines from 1. The last test uses FakeFileSystem to check SettingsPathFor and
 * ReadInstallationSettings.
 */
#include "config/installation_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_file_system.h"
#include "support/windows_text.h"

namespace trevalunda {
namespace {

// Covers the parsing basics: empty text gives the defaults; lines beginning ";" or "#", blank
// lines and CRLF endings are skipped; blanks around key and value are trimmed; a UTF-8 byte order
// mark is ignored. The quote rows show when quotes come off: a lone "\"" stays as it is, lib".so"
// keeps its quotes because it does not begin with one, " x " keeps its inner blanks, and "\"\"\""
// loses only the outer pair, leaving one quote.
TEST(InstallationSettingsTest, ReadsModeAndLibrary) {
    struct Case {
        const char* text;
        OutputMode mode;
        const char* library;
    } cases[] = {
        {"", OutputMode::Exexml, ""},
        {"OutputMode=Kestrin\n", OutputMode::Kestrin, ""},
        {"; comment\r\n# comment\r\n\r\noutputmode = Brevanta \r\n", OutputMode::Brevanta, ""},
        {"\xEF\xBB\xBFOUTPUTMODE=Lumotex", OutputMode::Lumotex, ""},
        {"OutputMode=Morvale\nOutputMode=EXEXML\n", OutputMode::Exexml, ""},
        {"OutputMode=kestrin\n", OutputMode::Kestrin, ""},
        {"OutputMode=BREVANTA\n", OutputMode::Brevanta, ""},
        {"OutputMode=Morvale\nOutputMode=exexml\n", OutputMode::Exexml, ""},
        {"OutputMode=lUMOTEX", OutputMode::Lumotex, ""},
        {"RfcLibrary=C:\\SAP\\librfc32.dll\n", OutputMode::Exexml, "C:\\SAP\\librfc32.dll"},
        {"  rfclibrary=  my lib.so  ", OutputMode::Exexml, "my lib.so"},
        {"OutputMode=\"Kestrin\"\nRfcLibrary = \"C:\\SAP Lib\\librfc32.dll\" ", OutputMode::Kestrin,
         "C:\\SAP Lib\\librfc32.dll"},
        {"RfcLibrary=\"\"", OutputMode::Exexml, ""},
        {"RfcLibrary=\"", OutputMode::Exexml, "\""},
        {"RfcLibrary=lib\".so\"", OutputMode::Exexml, "lib\".so\""},
        {"RfcLibrary=\" x \"", OutputMode::Exexml, " x "},
        {"RfcLibrary=\"\"\"", OutputMode::Exexml, "\""},
    };
    // ASSERT_TRUE ends the test at the first text that fails to parse. The text after << is built
    // only when the assertion fails, so fatal() is reached only for a failed read.
    for (const Case& c : cases) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.text, "t.ini");
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.fatal().message;
        EXPECT_EQ(read.value().outputMode, c.mode) << c.text;
        EXPECT_EQ(read.value().rfcLibrary, c.library) << c.text;
    }
}

// The numeric limits take the full uint32 range, from 0 to 4294967295, and leading zeros ("007"
// gives 7). The yes/no and credential words match in any case, and a later line overrides an
// earlier one. Quotes may surround numbers and words alike.
TEST(InstallationSettingsTest, ReadsAlarmsAndCredentials) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> warning;
        std::optional<std::uint32_t> error;
        bool summaryChannels;
        CredentialSource credentials;
    } cases[] = {
        {"", std::nullopt, std::nullopt, false, CredentialSource::Profile},
        {"LockWarning=0\nLockError=4294967295", 0, 4294967295U, false, CredentialSource::Profile},
        {"lockerror = 007 ", std::nullopt, 7, false, CredentialSource::Profile},
        {"SummaryChannels=yes", std::nullopt, std::nullopt, true, CredentialSource::Profile},
        {"SummaryChannels=YES\nsummarychannels=No", std::nullopt, std::nullopt, false,
         CredentialSource::Profile},
        {"Credentials=prtgwindows", std::nullopt, std::nullopt, false,
         CredentialSource::PrtgWindows},
        {"Credentials=PRTGLINUX", std::nullopt, std::nullopt, false, CredentialSource::PrtgLinux},
        {"Credentials=PrtgLinux\nCredentials=profile", std::nullopt, std::nullopt, false,
         CredentialSource::Profile},
        {"LockWarning=\"3\"\nSummaryChannels=\"Yes\"\nCredentials=\"PrtgLinux\"", 3, std::nullopt,
         true, CredentialSource::PrtgLinux},
    };
    for (const Case& c : cases) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.text, "t.ini");
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.fatal().message;
        EXPECT_EQ(read.value().lockWarning, c.warning) << c.text;
        EXPECT_EQ(read.value().lockError, c.error) << c.text;
        EXPECT_EQ(read.value().summaryChannels, c.summaryChannels) << c.text;
        EXPECT_EQ(read.value().credentials, c.credentials) << c.text;
    }
}

// The limits of the longest-wait channels are read like those of the lock channels, in whole
// seconds, each with a message of its own.
TEST(InstallationSettingsTest, WaitLimitsInWholeSeconds) {
    // The last case checks that LockWarning=5 stays out of the wait fields: the two pairs of
    // limits are kept apart.
    struct Case {
        const char* text;
        std::optional<std::uint32_t> warning;
        std::optional<std::uint32_t> error;
    } cases[] = {
        {"", std::nullopt, std::nullopt},
        {"WaitWarning=0\nWaitError=4294967295", 0, 4294967295U},
        {"waiterror = 0600 ", std::nullopt, 600},
        {"WAITWARNING=\"60\"", 60, std::nullopt},
        {"WaitWarning=60\nLockWarning=5", 60, std::nullopt},
    };
    for (const Case& c : cases) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.text, "t.ini");
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.fatal().message;
        EXPECT_EQ(read.value().waitWarning, c.warning) << c.text;
        EXPECT_EQ(read.value().waitError, c.error) << c.text;
    }
    // Each wait limit has its own number, 1055 for WaitWarning and 1056 for WaitError. The value
    // is echoed as written, so an empty value leaves two blanks in the message. 4294967296, one
    // past the uint32 maximum, is refused, and so are a sign, a fraction and a unit. A leading
    // newline moves the reported line to 2.
    struct Refused {
        const char* text;
        const char* message;
    } refused[] = {
        {"WaitWarning=-1", "Error 1055: Invalid WaitWarning -1 in t.ini line 1..."},
        {"WaitWarning=1m", "Error 1055: Invalid WaitWarning 1m in t.ini line 1..."},
        {"WaitWarning=", "Error 1055: Invalid WaitWarning  in t.ini line 1..."},
        {"\nwaitwarning=4294967296",
         "Error 1055: Invalid WaitWarning 4294967296 in t.ini line 2..."},
        {"WaitError=2.5", "Error 1056: Invalid WaitError 2.5 in t.ini line 1..."},
        {"WaitError=+60", "Error 1056: Invalid WaitError +60 in t.ini line 1..."},
        {"WaitError=\"\"", "Error 1056: Invalid WaitError  in t.ini line 1..."},
    };
    for (const Refused& c : refused) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.text, "t.ini");
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.fatal().message, c.message);
        // std::string(c.message, 10) takes the first ten characters, e.g. "Error 1055", so the
        // number in the result must match the number in the text.
        EXPECT_EQ("Error " + std::to_string(read.fatal().number), std::string(c.message, 10));
    }
}

// An unknown OutputMode word gets a message that lists the valid words. The quote rows show that
// quotes keep an inner blank, so " Kestrin" is unknown, and that a lone opening quote stays in the
// value ("\"5"). A line without "=" counts as an unknown setting named by the whole line. "-0" and
// a 20-digit number are refused, not read as zero or wrapped.
TEST(InstallationSettingsTest, RefusesWhatItDoesNotKnow) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"OutputMode=exe xml",
         "Error 1042: Unknown OutputMode exe xml in t.ini line 1 (valid: EXEXML, Lumotex, "
         "Morvale, Brevanta, Kestrin)..."},
        {"; x\nOutputMode=",
         "Error 1042: Unknown OutputMode  in t.ini line 2 (valid: EXEXML, Lumotex, Morvale, "
         "Brevanta, Kestrin)..."},
        {"OutputMode=\" Kestrin\"",
         "Error 1042: Unknown OutputMode  Kestrin in t.ini line 1 (valid: EXEXML, Lumotex, "
         "Morvale, Brevanta, Kestrin)..."},
        {"Timeout=\"5", "Error 1043: Invalid Timeout \"5 in t.ini line 1..."},
        {"LockError=\"\"", "Error 1045: Invalid LockError  in t.ini line 1..."},
        {"\n\nMode=EXEXML", "Error 1041: Unknown setting Mode in t.ini line 3..."},
        {"OutputMode", "Error 1041: Unknown setting OutputMode in t.ini line 1..."},
        {"LockWarning=4294967296", "Error 1044: Invalid LockWarning 4294967296 in t.ini line 1..."},
        {"LockWarning=99999999999999999999",
         "Error 1044: Invalid LockWarning 99999999999999999999 in t.ini line 1..."},
        {"\nLockError=-0", "Error 1045: Invalid LockError -0 in t.ini line 2..."},
        {"SummaryChannels=Y", "Error 1046: Invalid SummaryChannels Y in t.ini line 1..."},
        {"Credentials=PrtgMac", "Error 1048: Invalid Credentials PrtgMac in t.ini line 1..."},
    };
    for (const Case& c : cases) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.text, "t.ini");
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.fatal().message, c.message);
    }
}

// The same text is encoded three ways, as UTF-8 and as UTF-16 in both byte orders, each with its
// byte order mark. Each encoding must parse to the same result, so the UTF-16 forms are converted
// before the lines are read.
TEST(InstallationSettingsTest, ReadsFilesWithAByteOrderMark) {
    const std::string text = "; x\r\nOutputMode=Kestrin\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", testing::Utf8WithMark(text)},
        {"UTF-16 little endian", testing::Utf16WithMark(text)},
        {"UTF-16 big endian", testing::Utf16WithMark(text, true)},
    };
    for (const Case& c : cases) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.bytes, "t.ini");
        ASSERT_TRUE(read.ok()) << c.name << ": " << read.fatal().message;
        EXPECT_EQ(read.value().outputMode, OutputMode::Kestrin) << c.name;
    }
    const Result<InstallationSettings> wrong =
        ParseInstallationSettings(testing::Utf16WithMark(u"\nTimeout=\u0100"), "t.ini");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.fatal().message, "Error 1043: Invalid Timeout ? in t.ini line 2...");
}

// Timeout runs from 0 to 3600 seconds and defaults to 50, and leading zeros are allowed. Values
// outside that range are refused in RefusesNumbersOutsideTheirRange.
TEST(InstallationSettingsTest, TimeoutInWholeSecondsUpToAnHour) {
    struct Case {
        const char* text;
        int seconds;
    } cases[] = {
        {"", 50}, {"Timeout=0", 0}, {"timeout = 1", 1}, {"Timeout=3600", 3600}, {"Timeout=007", 7}};
    for (const Case& c : cases) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.text, "t.ini");
        ASSERT_TRUE(read.ok()) << c.text;
        EXPECT_EQ(read.value().timeoutSeconds, c.seconds) << c.text;
    }
}

// Parallel defaults to 8 and SystemTimeout to 20. Together with the refusals below, Parallel runs
// from 1 to 64 and SystemTimeout from 0 to 3600. "016" is read as 16.
TEST(InstallationSettingsTest, SystemsAtOnceAndTheirTimeLimit) {
    struct Case {
        const char* text;
        int parallel;
        int systemTimeout;
    } cases[] = {
        {"", 8, 20},
        {"Parallel=1\nSystemTimeout=0", 1, 0},
        {"parallel = 64 \nsystemtimeout=3600", 64, 3600},
        {"Parallel=\"016\"\nSystemTimeout=1", 16, 1},
    };
    for (const Case& c : cases) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.text, "t.ini");
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.fatal().message;
        EXPECT_EQ(read.value().parallelSystems, c.parallel) << c.text;
        EXPECT_EQ(read.value().systemTimeoutSeconds, c.systemTimeout) << c.text;
    }
}

// What a multi-system run adds to its summary text and does with a system on another database:
// the words in any letter case, the last line of a key counting.
TEST(InstallationSettingsTest, SummaryNamesAndOtherDatabase) {
    struct Case {
        const char* text;
        bool summaryNames;
        OtherDatabase otherDatabase;
    } cases[] = {
        {"", false, OtherDatabase::Stop},
        {"SummaryNames=Yes", true, OtherDatabase::Stop},
        {"summarynames = yES \nOtherDatabase=sKIP", true, OtherDatabase::Skip},
        {"SummaryNames=\"YES\"\nSummaryNames=no\nOTHERDATABASE=\"Skip\"", false,
         OtherDatabase::Skip},
        {"OtherDatabase=Skip\notherdatabase=STOP", false, OtherDatabase::Stop},
    };
    for (const Case& c : cases) {
        const Result<InstallationSettings> read = ParseInstallationSettings(c.text, "t.ini");
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.fatal().message;
        EXPECT_EQ(read.value().summaryNames, c.summaryNames) << c.text;
        EXPECT_EQ(read.value().otherDatabase, c.otherDatabase) << c.text;
    }
    // The words written back keep exactly this case, whatever case the file used.
    EXPECT_EQ(OtherDatabaseWord(OtherDatabase::Stop), "Stop");
    EXPECT_EQ(OtherDatabaseWord(OtherDatabase::Skip), "Skip");
}

// Each setting refuses with its own number, 1058 or 1059. The whole value must be one word: "Yes
// No" is refused, as are near words such as "True", "1", "Continue" and a lone opening quote.
TEST(InstallationSettingsTest, RefusesOtherWordsForSummaryNamesAndOtherDatabase) {
    struct Case {
        const char* setting;
        int error;
        std::vector<std::string> values;
    } cases[] = {
        {"SummaryNames", 1058, {"Y", "", "True", "1", "Yes No", "\"Yes", "Ja"}},
        {"OtherDatabase", 1059, {"Skipped", "", "Continue", "Stop!", "\"Skip", "No"}},
    };
    for (const Case& c : cases) {
        for (const std::string& value : c.values) {
            const std::string text = "; x\n" + std::string(c.setting) + "=" + value;
            const Result<InstallationSettings> read = ParseInstallationSettings(text, "t.ini");
            ASSERT_FALSE(read.ok()) << c.setting << "=" << value;
            EXPECT_EQ(read.fatal().message, "Error " + std::to_string(c.error) + ": Invalid " +
                                                c.setting + " " + value + " in t.ini line 2...");
            EXPECT_EQ(read.fatal().number, c.error) << c.setting << "=" << value;
        }
    }
}

// The number settings take a whole decimal number within their range, nothing else; each
// refuses any other value with its own message, which names the value and its line.
TEST(InstallationSettingsTest, RefusesNumbersOutsideTheirRange) {
    struct Case {
        const char* setting;
        int error;
        std::size_t line;
        std::vector<std::string> values;
    } cases[] = {
        {"Timeout", 1043, 2, {"3601", "-1", "+5", "1.5", "5s", "", "10000", "99999999999"}},
        {"Parallel", 1049, 2, {"0", "65", "-1", "+8", "8.0", "eight", "", "00000008"}},
        {"SystemTimeout", 1052, 1, {"3601", "-1", "20s", "", "1e3"}},
    };
    for (const Case& c : cases) {
        for (const std::string& value : c.values) {
            const std::string text = std::string(c.line - 1, '\n') + c.setting + "=" + value;
            const Result<InstallationSettings> read = ParseInstallationSettings(text, "t.ini");
            ASSERT_FALSE(read.ok()) << c.setting << "=" << value;
            EXPECT_EQ(read.fatal().message, "Error " + std::to_string(c.error) + ": Invalid " +
                                                c.setting + " " + value + " in t.ini line " +
                                                std::to_string(c.line) + "...");
        }
    }
}

// SettingsPathFor swaps ".exe" for ".ini", or appends ".ini" to a name without an extension, and
// handles both separator styles. The 1040 message names only the file, not its folder.
TEST(InstallationSettingsTest, FileBesideTheExecutable) {
    EXPECT_EQ(SettingsPathFor("C:\\PRTG\\ExeXml\\trevalunda.exe"),
              "C:\\PRTG\\ExeXml\\trevalunda.ini");
    EXPECT_EQ(SettingsPathFor("/opt/x/trevalunda"), "/opt/x/trevalunda.ini");

    testing::FakeFileSystem files;
    // The fake file system starts empty, and a missing settings file is not an error: the defaults
    // apply.
    EXPECT_TRUE(ReadInstallationSettings(files, "\\x\\trevalunda.ini").ok());
    files.AddUnreadable("\\x\\trevalunda.ini");
    const auto read = ReadInstallationSettings(files, "\\x\\trevalunda.ini");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.fatal().message, "Error 1040: Settings file trevalunda.ini cannot be read...");
    // A folder in its place is no absent file: the settings it should hold would be lost.
    files.AddFolder("\\y\\trevalunda.ini");
    const auto folder = ReadInstallationSettings(files, "\\y\\trevalunda.ini");
    ASSERT_FALSE(folder.ok()) << "folder";
    EXPECT_EQ(folder.fatal().message, "Error 1040: Settings file trevalunda.ini cannot be read...")
        << "folder";
}

}  // namespace
}  // namespace trevalunda
