// The profile tool as its users run it: encode, new, check and listing on files in a temporary
// installation, with the exact output and exit code, and the sensor's own verdict on the
// same profiles and listings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "config/system_profile.h"
#include "e2e/installation.h"
#include "support/child_process.h"
#include "support/profiles.h"
#include "support/windows_text.h"
#include "tool/help_text.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

// The platform's executable suffix, ".exe" on Windows. Tests compare it to skip what one platform
// cannot show.
const std::string kSuffix = TREVALUNDA_EXECUTABLE_SUFFIX;

// Reads the whole file as bytes, so CR LF line ends stay as written. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds "new", file, the ten options as separate option and value words, then extra. That makes
// arguments[5] the value of --destination: "new" is 0, file 1, "--company" 2, its value 3, and
// "--destination" 4.
std::vector<std::string> NewArguments(const std::string& file,
                                      const std::vector<std::string>& extra = {}) {
    // Values the sensor accepts, one pair per field. A run fails only through extra or through an
    // edited entry.
    const std::pair<std::string, std::string> options[] = {
        {"--company", "ACME Corp"},  {"--destination", "PRD"},
        {"--client", "100"},         {"--user", "monitor"},
        {"--language", "E"},         {"--mode", "R/3"},
        {"--host", "sapprd"},        {"--system-number", "00"},
        {"--gateway-host", "gwprd"}, {"--gateway-service", "sapgw00"},
    };
    std::vector<std::string> arguments{"new", file};
    for (const auto& [option, value] : options) {
        arguments.insert(arguments.end(), {option, value});
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// Two runs encode the same password. Each must print only a stored value of kStoredPasswordLength
// characters and a line end, with every character from '!' to '~', and the sensor's own decoding
// must give the password back. The two outputs must differ.
TEST(ProfileToolProgramTest, EncodePrintsAStoredValueThatTheSensorDecodes) {
    Installation installation;
    const ChildResult first = installation.RunProfileTool({"encode"}, "Pa55 word!\n");
    const ChildResult second = installation.RunProfileTool({"encode"}, "Pa55 word!\n");
    for (const ChildResult& result : {first, second}) {
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors, "");
        // The stored value is the first kStoredPasswordLength characters; the next check then
        // proves that only the line end follows it.
        const std::string stored = result.output.substr(0, kStoredPasswordLength);
        EXPECT_EQ(result.output, AsStandardOutput(stored + "\n"));
        for (char c : stored) {
            EXPECT_TRUE(c > ' ' && c <= '~') << "stored: " << stored;
        }
        EXPECT_EQ(DecodeProfilePassword(stored, MakeProfileKey()).password, "Pa55 word!");
    }
    EXPECT_NE(first.output, AsStandardOutput(second.output))
        << "each run draws another key offset and filler";
}

// Every refusal exits with 2, prints nothing on standard output and writes one line prefixed
// "trevalunda-profile: " on standard error. The accepted length is 2 to 20 characters, and the
// line end read with the password is not counted: "p\n" has 1. Characters are counted from 1, so
// \x01 in "pass\x01word" is character 5.
TEST(ProfileToolProgramTest, EncodeRefusesWhatCannotBeStored) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string message;
    } cases[] = {
        {{"encode"}, "", "the password is empty"},
        {{"encode"}, "p\n", "the password has 1 character; the sensor needs at least 2"},
        {{"encode"},
         std::string(21, 'p') + "\n",
         "the password has 21 characters; a profile holds at most 20"},
        {{"encode"},
         "pass\x01word\n",
         "character 5 of the password is not printable ASCII (a profile holds blank to ~ only)"},
        {{"encode", "secret"},
         "",
         "encode takes no arguments: the password is read from standard input, never from the "
         "command line"},
    };
    Installation installation;
    for (const Case& c : cases) {
        const ChildResult result = installation.RunProfileTool(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_EQ(result.output, "") << c.message;
        EXPECT_EQ(result.errors, AsStandardOutput("trevalunda-profile: " + c.message + "\n"));
    }
}

TEST(ProfileToolProgramTest, NewWritesAProfileThatTheSensorReadsAndCheckAccepts) {
    Installation installation;
    // The input ends in CR LF, and the stored password keeps its inner blank but none of the line
    // end.
    const ChildResult made =
        installation.RunProfileTool(NewArguments("PRD.P00"), "s3cret pass\r\n");
    EXPECT_EQ(made.exitCode, 0) << made.errors;
    EXPECT_EQ(made.output, AsStandardOutput("profile PRD.P00 written\n"));
    EXPECT_EQ(made.errors, "");

    // Read back by the sensor's own reader under the strict policy, with the same key as the
    // sensor.
    const std::string text = ReadFile(installation.CustomSensorFolder() / "PRD.P00");
    const Result<SystemProfile> read =
        ReadSystemProfile(text, "PRD.P00", ReadPolicy::Strict, MakeProfileKey());
    ASSERT_TRUE(read.ok()) << read.fatal().message;
    EXPECT_EQ(read.value().Password, "s3cret pass");
    EXPECT_EQ(read.value().Extcompany, "ACME Corp");
    EXPECT_EQ(read.value().Gwservice, "sapgw00");

    // On a good profile, check prints the sensor's verdict and then the password's three findings,
    // and exits with 0.
    const ChildResult checked = installation.RunProfileTool({"check", "PRD.P00"});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(
        checked.output,
        AsStandardOutput("PRD.P00: the sensor accepts this profile\n"
                         "PRD.P00: password: well formed, check digit right, length right\n"));
}

TEST(ProfileToolProgramTest, NewRefusesAnExistingFileAndFaultyValues) {
    Installation installation;
    installation.WriteInSensorFolder("PRD.P00", "old");
    const ChildResult exists = installation.RunProfileTool(NewArguments("PRD.P00"), "secret\n");
    EXPECT_EQ(exists.exitCode, 2);
    EXPECT_EQ(
        exists.errors,
        AsStandardOutput("trevalunda-profile: PRD.P00 exists; give --replace to replace it\n"));
    // The refused run leaves the existing file byte for byte as it was.
    EXPECT_EQ(ReadFile(installation.CustomSensorFolder() / "PRD.P00"), "old");

    // "--destination=value" counts as the same option as "--destination PRD". The refusal names
    // the repetition, not the 12-character value.
    const ChildResult twice = installation.RunProfileTool(
        NewArguments("QAS.P00", {"--destination=QASQASQASQAS"}), "secret\n");
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_EQ(twice.output, "");
    EXPECT_EQ(twice.errors, AsStandardOutput("trevalunda-profile: --destination is given twice\n"));

    std::vector<std::string> arguments = NewArguments("QAS.P00");
    arguments[5] = "QASQASQASQAS";  // the value of --destination
    const ChildResult tooLong = installation.RunProfileTool(arguments, "secret\n");
    EXPECT_EQ(tooLong.exitCode, 2);
    // The message names the option, the profile's label Destination:, the length and the limit: 12
    // against 11.
    EXPECT_EQ(tooLong.errors,
              AsStandardOutput(
                  "trevalunda-profile: --destination (Destination:) has 12 characters; the sensor "
                  "takes at most 11\n"));
    // No refusal writes a partial file.
    EXPECT_FALSE(fs::exists(installation.CustomSensorFolder() / "QAS.P00"));

    // With --replace the existing PRD.P00 is overwritten, and check then accepts it.
    const ChildResult replaced =
        installation.RunProfileTool(NewArguments("PRD.P00", {"--replace"}), "secret\n");
    EXPECT_EQ(replaced.exitCode, 0) << replaced.errors;
    EXPECT_EQ(installation.RunProfileTool({"check", "PRD.P00"}).exitCode, 0);
}

// A profile with one fault of each kind that the sensor reports, the line that check names
// for it and the sensor's message.
struct FaultyProfile {
    std::string name;
    std::string content;
    // The line that check prints, with the profile's line number after the file name. A field that
    // is missing has no line, as NOPASS shows.
    std::string finding;
    std::string message;
};

// Builds the profiles afresh on every call. The test calls it twice and relies on getting the same
// list both times.
std::vector<FaultyProfile> FaultyProfiles() {
    // stored is found in the default profile and reused for HEADER and NOPASS. Their fields up to
    // the Password line match the default, so the offset holds for them too.
    std::string wrongCheckDigit = ProfileText();
    // 13 is the length of "Password...: ", so stored indexes the first of the 24 stored
    // characters. HEADER drops that character and leaves 23. NOPASS replaces 13 + 24 characters
    // from stored - 13, the label and the whole value, with "; none".
    const std::size_t stored = wrongCheckDigit.find("Password...: ") + 13;
    // Flips one character's lowest bit and keeps the length, and the sensor reports this as a
    // check digit mismatch (Error 1005).
    wrongCheckDigit[stored] = static_cast<char>(wrongCheckDigit[stored] ^ 1);
    // ProfileText writes a comment line and then the fields: Destination on line 3, Client
    // on 4, User on 5, Password on 6, Language on 7, Mode on 8.
    return {
        {"SHORT", ProfileText({.mode = "R3"}),
         "SHORT.P00:8: Mode.......: has 2 characters; the sensor needs at least 3 characters "
         "(Error 1003)",
         "Error 1003: Invalid Parameter(s) at SHORT.P00 found..."},
        {"LONG", ProfileText({.client = "100100100100"}),
         "LONG.P00:4: Client.....: has 12 characters; the sensor takes at most 11 (Error 1003)",
         "Error 1003: Invalid Parameter(s) at LONG.P00 found..."},
        {"HEADER", ProfileText({.password = "secret"}).replace(stored, 1, ""),
         "HEADER.P00:6: Password...: has a stored value of 23 characters, not 24 (Error 1004)",
         "Error 1004: Invalid Password in Profile HEADER.P00 found..."},
        {"CHECK", wrongCheckDigit,
         "CHECK.P00:6: Password...: has a stored value whose check digit does not match: it was "
         "changed (Error 1005)",
         "Error 1005: Wrong Password in Profile CHECK.P00 found..."},
        {"NOUSER", ProfileText({.user = ""}),
         "NOUSER.P00:5: User.......: is empty; a profile needs a user (Error 1006)",
         "Error 1006: Username in Profile NOUSER.P00 is missing..."},
        {"NOPASS", ProfileText({.password = ""}).replace(stored - 13, 13 + 24, "; none"),
         "NOPASS.P00: Password...: is missing; a profile needs a password (Error 1007)",
         "Error 1007: Password in Profile NOPASS.P00 is missing..."},
    };
}

// All six profiles are checked in one run. Any refusal makes the exit code 1, with nothing on
// standard error. Each profile must produce both its verdict line and its finding line.
TEST(ProfileToolProgramTest, CheckNamesTheFailingFieldAndGivesTheSensorsError) {
    Installation installation;
    std::vector<std::string> arguments{"check"};
    for (const FaultyProfile& profile : FaultyProfiles()) {
        installation.WriteInSensorFolder(profile.name + ".P00", profile.content);
        arguments.push_back(profile.name + ".P00");
    }
    const ChildResult checked = installation.RunProfileTool(arguments);
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.errors, "");
    for (const FaultyProfile& profile : FaultyProfiles()) {
        const std::string file = profile.name + ".P00";
        EXPECT_NE(checked.output.find(AsStandardOutput(
                      file + ": the sensor refuses this profile: " + profile.message + "\n")),
                  std::string::npos)
            << checked.output;
        // The leading "\n" makes the finding match only at the start of a line.
        EXPECT_NE(checked.output.find(AsStandardOutput("\n" + profile.finding + "\n")),
                  std::string::npos)
            << profile.name << "\n"
            << checked.output;
        // The sensor itself, reading the same profile for a single-system run.
        EXPECT_EQ(installation.Run({profile.name}).output, ErrorDocumentFor(profile.message))
            << profile.name;
    }
}

// The warning only adds a line: exit code 0 still gives the sensor's verdict.
TEST(ProfileToolProgramTest, CheckWarnsWhenOthersMayReadAProfile) {
    if (kSuffix == ".exe") {
        GTEST_SKIP() << "Windows decides who may read a file by access lists, not by its mode";
    }
    Installation installation;
    const fs::path path = installation.WriteInSensorFolder("PRD.P00", ProfileText());
    // Owner read and write plus read for others, which is enough for the warning.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    const ChildResult checked = installation.RunProfileTool({"check", "PRD.P00"});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(
        checked.output,
        AsStandardOutput(
            "PRD.P00: the sensor accepts this profile\n"
            "PRD.P00: password: well formed, check digit right, length right\n"
            "PRD.P00: warning: users other than its owner may read this file, and the password "
            "in it is only scrambled, not encrypted\n"));

    // Once others may no longer read the file, the output returns to the two plain lines.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(
        installation.RunProfileTool({"check", "PRD.P00"}).output,
        AsStandardOutput("PRD.P00: the sensor accepts this profile\n"
                         "PRD.P00: password: well formed, check digit right, length right\n"));
}

// What passes the sensor's reading and breaks the logon later, or keeps the sensor from finding
// any field: warnings with what to do, and the exit code of the sensor's own verdict.
TEST(ProfileToolProgramTest, CheckWarnsOfWhatBreaksTheLogonLater) {
    Installation installation;
    std::string carriageReturns = ProfileText();
    // Inserts a second CR before the CR that ends the Password line, giving CR CR LF. The sensor
    // keeps the extra CR in the stored value, which then has 25 characters.
    carriageReturns.insert(carriageReturns.find('\r', carriageReturns.find("Password")), "\r");
    // Readable by the owner alone, as an administrator keeps profiles.
    fs::permissions(
        installation.WriteInSensorFolder("BLANKS.P00", ProfileText({.hostname = "sapprd  "})),
        fs::perms::owner_read | fs::perms::owner_write);
    installation.WriteInSensorFolder("CRCR.P00", carriageReturns);
    // substr(2) drops the two-byte byte-order mark, so the file is UTF-16 without its mark. The
    // sensor finds no field, and the first it misses is the user (Error 1006).
    installation.WriteInSensorFolder("U16NB.P00", Utf16WithMark(ProfileText()).substr(2));
    const ChildResult blanks = installation.RunProfileTool({"check", "BLANKS.P00"});
    EXPECT_EQ(blanks.exitCode, 0);
    EXPECT_EQ(blanks.output,
              AsStandardOutput(
                  "BLANKS.P00: the sensor accepts this profile\n"
                  "BLANKS.P00: password: well formed, check digit right, length right\n"
                  "BLANKS.P00:9: warning: Hostname...: ends with 2 blanks, which the sensor hands "
                  "to the logon as part of the value (\"sapprd  \"); remove them\n"));
    // Both files in one run: either refusal makes the exit code 1. The lines of each file are
    // looked for separately, since their order in the output is not pinned.
    const ChildResult refused = installation.RunProfileTool({"check", "CRCR.P00", "U16NB.P00"});
    EXPECT_EQ(refused.exitCode, 1);
    for (const std::string line : {
             "CRCR.P00:6: Password...: has a stored value of 25 characters, not 24 (Error 1004)\n",
             "CRCR.P00:6: warning: the line ends with a second carriage return (CR CR LF), which "
             "the sensor takes as the last character of Password...:; save the file with the "
             "line ends CR LF\n",
             "U16NB.P00: the sensor refuses this profile: Error 1006: Username in Profile "
             "U16NB.P00 is missing...\n"
             "U16NB.P00: warning: every second byte of this file is zero: it is saved as UTF-16 "
             "without a byte-order mark, and the sensor reads it byte for byte and finds no "
             "field; save it as ANSI or UTF-8, or as UTF-16 with its mark (Notepad: Save as, "
             "Encoding UTF-16 LE)\n",
         }) {
        EXPECT_NE(refused.output.find(AsStandardOutput(line)), std::string::npos)
            << line << refused.output;
    }
}

TEST(ProfileToolProgramTest, ListingShowsWhatTheSensorReadsAndRefusesWhatItRefuses) {
    Installation installation;
    installation.WriteInSensorFolder(
        "SAP Vantorix.Gbl",
        "; global listing\r\n"
        "# GSNG: LOCKS     : PRD.P00##QAS\r\n"
        "# GSNG: LOCKS     : .P00#DEV.P00\r\n"
        "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias\r\n"
        "# GSNG: OTHER     : PRD.P00#\r\n"
        "# GSNX: OTHER     : Item=No_of_Locks,Sensor=\"SAP Vantorix\"\r\n");
    installation.WriteInSensorFolder("PRD.P00", ProfileText());
    const ChildResult accepted =
        installation.RunProfileTool({"listing", "SAP Vantorix.Gbl", "locks CH=1"});
    // Missing profiles only warn, so the listing is still accepted, with exit code 0.
    EXPECT_EQ(accepted.exitCode, 0);
    EXPECT_EQ(accepted.errors, "");
    EXPECT_EQ(
        accepted.output,
        AsStandardOutput(
            "SAP Vantorix.Gbl: the sensor accepts this listing\n"
            "SAP Vantorix.Gbl: global listing: systems from the lines that begin with \"# GSNG: "
            "LOCKS     \", the parameter text from the first line that begins with \"# GSNX: "
            "LOCKS     \" (in any letter case)\n"
            "SAP Vantorix.Gbl:2: system 1 \"PRD.P00\", label \"PRD\"\n"
            "SAP Vantorix.Gbl:2: system 2 is empty: nothing stands before its \"#\"; the "
            "sensor counts it in NoSystems but reads no profile for it\n"
            "SAP Vantorix.Gbl:2: system 3 \"QAS.P00\", label \"QAS\"; it runs on to line 3 "
            "because line 2 does not end with \"#\"\n"
            "SAP Vantorix.Gbl:3: system 4 \"DEV.P00\", label \"DEV\"; it has no closing \"#\", "
            "and the sensor takes it as the last system all the same\n"
            "SAP Vantorix.Gbl:4: item \"No_of_Locks\"\n"
            "SAP Vantorix.Gbl:4: label kind Alias: each system's channel is named by its entry "
            "without the last 4 characters\n"
            "SAP Vantorix.Gbl:4: parameter text \" Item=No_of_Locks\" replaces the command "
            "line's\n"
            "SAP Vantorix.Gbl:2: warning: system 3 \"QAS.P00\": its profile QAS.P00 is not "
            "there; the run counts it in NoSystems only, serves nothing for it and reports no "
            "failure\n"
            "SAP Vantorix.Gbl:3: warning: system 4 \"DEV.P00\": its profile DEV.P00 is not "
            "there; the run counts it in NoSystems only, serves nothing for it and reports no "
            "failure\n"
            "SAP Vantorix.Gbl:4: a run writes up to 3 channels, one for each listed system\n"));

    const std::string refusal = "Error 1029: Invalid Sensor-Allocation...";
    const ChildResult refused =
        installation.RunProfileTool({"listing", "SAP Vantorix.Gbl", "OTHER"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errors, "");
    // secondLineEnd is the index of the second line end. Only the first two lines are pinned; the
    // lines after them may change.
    const std::size_t secondLineEnd = refused.output.find('\n', refused.output.find('\n') + 1);
    EXPECT_EQ(refused.output.substr(0, secondLineEnd + 1),
              AsStandardOutput("SAP Vantorix.Gbl: the sensor refuses this listing: " + refusal +
                               "\n"
                               "SAP Vantorix.Gbl:6: the sensor's parameter line does not hold "
                               "Sensor=\"SAP Trevalunda\" (Error 1029)\n"));
    // The sensor itself, started for the same sensor of the global listing.
    EXPECT_EQ(installation.Run({"GLOBAL", "OTHER"}).output, ErrorDocumentFor(refusal));

    // A listing file that does not exist exits with 2, unlike a named file that check cannot find,
    // which exits with 1 as the wildcard test shows. The error names the sensor's own Error 1002.
    const ChildResult missing = installation.RunProfileTool({"listing", "Vantorix.Prf"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.output, "");
    EXPECT_EQ(
        missing.errors,
        AsStandardOutput(
            "trevalunda-profile: Vantorix.Prf: no such file; the sensor would stop with Error "
            "1002: Profile Vantorix.Prf is missing...\n"));
    // The sensor started for PRD with an ITEM parameter looks for Vantorix.Prf and stops with the
    // error the tool foretold.
    EXPECT_EQ(installation.Run({"PRD", "ITEM=No_of_Locks"}).output,
              ErrorDocumentFor("Error 1002: Profile Vantorix.Prf is missing..."));
}

// cmd.exe's "echo PASSWORD | ..." hands on the blank before the "|": encode stores it and warns;
// "<nul set /p =PASSWORD| ..." gives the password alone, without a warning.
TEST(ProfileToolProgramTest, PasswordPipedByCmdExe) {
    if (kSuffix != ".exe") {
        GTEST_SKIP() << "cmd.exe runs on Windows only";
    }
    // ComSpec names the command processor. If it is not set, the usual system path is used.
    const char* comSpec = std::getenv("ComSpec");
    struct Case {
        std::string command;
        std::string password;
        std::string errors;
    } cases[] = {
        {"echo Lock-Watch7 | trevalunda-profile encode", "Lock-Watch7 ",
         "trevalunda-profile: warning: the password read ends with a blank, which the stored "
         "value keeps and the logon sends as part of the password (cmd.exe's echo PASSWORD | ... "
         "hands on the blank before the |); if they are no part of it, give it again without "
         "them: <nul set /p =PASSWORD| trevalunda-profile encode, or type it at the prompt\r\n"},
        {"<nul set /p =Lock-Watch7| trevalunda-profile encode", "Lock-Watch7", ""},
    };
    for (const Case& c : cases) {
        ChildRun run;
        run.program = comSpec != nullptr ? comSpec : "C:\\windows\\system32\\cmd.exe";
        run.arguments = {"/c", c.command};
        // cmd.exe looks in its working folder first, so trevalunda-profile is found there without
        // a path.
        run.workingFolder = BuildFolder().string();
        const ChildResult result = RunChildProcess(run);
        EXPECT_EQ(result.exitCode, 0) << c.command << "\n" << result.errors;
        // Standard error is compared as raw text with CR LF, not through AsStandardOutput.
        EXPECT_EQ(result.errors, c.errors) << c.command;
        const std::string stored = result.output.substr(0, kStoredPasswordLength);
        // The first case must decode to "Lock-Watch7 " with the blank kept; the second decodes to
        // the password alone.
        EXPECT_EQ(DecodeProfilePassword(stored, MakeProfileKey()).password, c.password)
            << c.command << "\n"
            << result.output;
    }
}

TEST(ProfileToolProgramTest, CheckExpandsWildcardsOnWindows) {
    if (kSuffix != ".exe") {
        GTEST_SKIP() << "a POSIX shell expands wildcards before the program starts";
    }
    Installation installation;
    installation.WriteInSensorFolder("PRD.P00", ProfileText());
    installation.WriteInSensorFolder("QAS.P00", ProfileText({.destination = "QAS"}));
    installation.WriteInSensorFolder("QAS.P01", ProfileText({.client = "1"}));
    // The order of the files that a pattern matches is the file system's.
    const auto sortedLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    struct Case {
        std::string pattern;
        std::vector<std::string> files;
    } cases[] = {
        {"*.P00", {"PRD.P00", "QAS.P00"}},
        {"qas.p0?", {"QAS.P00", "QAS.P01"}},
    };
    for (const Case& c : cases) {
        const ChildResult expanded = installation.RunProfileTool({"check", c.pattern});
        std::vector<std::string> named{"check"};
        named.insert(named.end(), c.files.begin(), c.files.end());
        // The expected result comes from naming the matched files outright.
        const ChildResult expected = installation.RunProfileTool(named);
        EXPECT_EQ(sortedLines(expanded.output), sortedLines(expected.output)) << c.pattern;
        EXPECT_EQ(expanded.errors, expected.errors) << c.pattern;
        EXPECT_EQ(expanded.exitCode, expected.exitCode) << c.pattern;
    }
    // A pattern that matches nothing is taken as a file name.
    const ChildResult none = installation.RunProfileTool({"check", "*.P99"});
    // The pattern is reported as a missing file with the sensor's Error 1002, and the exit code is
    // 1.
    EXPECT_EQ(none.output, AsStandardOutput("*.P99: no such file; the sensor would stop with "
                                            "Error 1002: Profile *.P99 is missing...\n"));
    EXPECT_EQ(none.exitCode, 1);
}

// Each subcommand's --help goes to standard output with exit code 0. With no arguments at all, the
// full help goes to standard error and the exit code is 2.
TEST(ProfileToolProgramTest, Help) {
    Installation installation;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string output;
        std::string errors;
    } cases[] = {
        {{"--help"}, 0, tool::ToolHelp(), ""},
        {{"encode", "--help"}, 0, tool::EncodeHelp(), ""},
        {{"new", "--help"}, 0, tool::NewHelp(), ""},
        {{"check", "--help"}, 0, tool::CheckHelp(), ""},
        {{"listing", "--help"}, 0, tool::ListingHelp(), ""},
        {{"diagnose", "--help"}, 0, tool::DiagnoseHelp(), ""},
        {{}, 2, "", tool::ToolHelp()},
    };
    for (const Case& c : cases) {
        const ChildResult result = installation.RunProfileTool(c.arguments);
        // Names the case in failure messages; "(none)" stands for the run without arguments.
        const std::string name = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(result.exitCode, c.exitCode) << name;
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << name;
        EXPECT_EQ(result.errors, AsStandardOutput(c.errors)) << name;
    }
}

}  // namespace
}  // namespace trevalunda::testing
