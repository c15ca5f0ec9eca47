// The run up to the profile: command line, settings, profile location and profile reading,
// each failure with its exact error document and exit code 2.

#include <gtest/gtest.h>

#include "e2e/installation.h"
#include "support/profiles.h"

namespace trevalunda::testing {
namespace {

// Runs the sensor with missing or faulty command lines, profile locations, profiles and settings,
// and checks that each run ends with exactly the error document for its message and exit code 2.
// ExpectFailure holds that check, and each test builds its own Installation. Several tests run the
// same installation more than once, so the files written for an earlier run are still there for
// the later one. kPathUsage is the message for a profile that is found where the folder check
// rejects it.
constexpr const char* kPathUsage = "Sorry, invalid Path-Usage...";

// The whole output is compared, so a progress line before the document fails the check.
void ExpectFailure(const ChildResult& result, const std::string& message) {
    EXPECT_EQ(result.output, ErrorDocumentFor(message));
    EXPECT_EQ(result.exitCode, 2);
}

TEST(StartupTest, ProfileNameIsRequired) {
    Installation installation;
    ExpectFailure(installation.Run({}), "Error 1001: Parameter for Profile-Name is missing !");
}

TEST(StartupTest, EmptyProfileNameCountsAsGiven) {
    Installation installation;
    // An empty name is taken as given: the search looks for ".P00" and reports 1002, not 1001.
    ExpectFailure(installation.Run({""}), "Error 1002: Profile .P00 is missing...");
}

TEST(StartupTest, MissingProfileQuotesNameOrPath) {
    Installation installation;
    // The message adds .P00 to the name as typed, and a name given as a path keeps its path.
    ExpectFailure(installation.Run({"PRD", "#"}), "Error 1002: Profile PRD.P00 is missing...");
    ExpectFailure(installation.Run({"D:\\Sensors\\PRD", "@"}),
                  "Error 1002: Profile D:\\Sensors\\PRD.P00 is missing...");
}

TEST(StartupTest, ProfileInTheWorkingFolderFailsTheFolderCheck) {
    Installation installation;
    // Write returns the profile's path, so its parent is the "work" folder, and running with that
    // folder as the working folder fails the folder check.
    const auto work = installation.Write("work/PRD.P00", ProfileText()).parent_path();
    ExpectFailure(installation.RunIn(work, {"PRD"}), kPathUsage);
}

TEST(StartupTest, PointerFileNamesThePrtgFolder) {
    Installation installation;
    // The line after "rem" names D:\Tools, which resolves to the installation's Tools folder, and
    // the sensor looks under it in PRTG Network Monitor/Custom Sensors/ExeXml; the empty user
    // found there gives 1006.
    installation.Write("PRTG_Path.Txt", "rem the PRTG folder\r\nD:\\Tools\r\n");
    installation.Write("Tools/PRTG Network Monitor/Custom Sensors/ExeXml/PRD.P00",
                       ProfileText({.user = ""}));
    ExpectFailure(installation.Run({"PRD"}),
                  "Error 1006: Username in Profile PRD.P00 is missing...");

    installation.Write("PRTG_Path.Txt", "\\Other");
    installation.Write("Other/PRD.P00", ProfileText());
    ExpectFailure(installation.Run({"PRD"}), kPathUsage);
}

TEST(StartupTest, DefaultFoldersAreSearchedInOrder) {
    Installation installation;
    // Found while the sensor folder holds no profile, this one gives 1003 for its client 1; once
    // the sensor folder holds a profile, that one is read and gives 1007, so the sensor folder is
    // searched first.
    installation.Write("Program Files (x86)/PRTG Network Monitor/Custom Sensors/ExeXml/PRD.P00",
                       ProfileText({.client = "1"}));
    ExpectFailure(installation.Run({"PRD"}),
                  "Error 1003: Invalid Parameter(s) at PRD.P00 found...");
    installation.WriteInSensorFolder("PRD.P00", ProfileText({.password = ""}));
    ExpectFailure(installation.Run({"PRD"}),
                  "Error 1007: Password in Profile PRD.P00 is missing...");
}

TEST(StartupTest, ProfileFaultsEndTheRunWithoutProgressLines) {
    Installation installation;
    // Even with "#" the faulty profile ends the run with the document alone; a password line this
    // short gives 1004.
    installation.WriteInSensorFolder("BAD.P00", "Password...: short\r\n");
    ExpectFailure(installation.Run({"BAD", "#"}),
                  "Error 1004: Invalid Password in Profile BAD.P00 found...");
    std::string wrong = ProfileText();
    // "Password...: " is 13 characters long, so at is the first character of the value, and
    // flipping its lowest bit leaves a password that can be read but is wrong (1005).
    const auto at = wrong.find("Password...: ") + 13;
    wrong[at] = static_cast<char>(wrong[at] ^ 1);
    installation.WriteInSensorFolder("WRONG.P00", wrong);
    ExpectFailure(installation.Run({"WRONG"}),
                  "Error 1005: Wrong Password in Profile WRONG.P00 found...");
}

// With OutputMode=Kestrin, D:\Elsewhere\PRD is reported missing with its path, while \Sensors\PRD
// reaches the profile written under Sensors, whose empty user gives 1006.
TEST(StartupTest, SettingsSelectTheFrontEndMode) {
    Installation installation;
    installation.WriteInSensorFolder("trevalunda.ini", "; front-end\r\nOutputMode=Kestrin\r\n");
    installation.Write("Sensors/PRD.P00", ProfileText({.user = ""}));
    // A front-end mode opens the profile where the name says, without a search.
    ExpectFailure(installation.Run({"D:\\Elsewhere\\PRD"}),
                  "Error 1002: Profile D:\\Elsewhere\\PRD.P00 is missing...");
    ExpectFailure(installation.Run({"\\Sensors\\PRD"}),
                  "Error 1006: Username in Profile PRD.P00 is missing...");
}

// An unknown mode is reported with its value, its line and the valid modes. An unknown key is
// reported with its line number, which is 2 here because of the empty first line.
TEST(StartupTest, SettingsErrorsEndTheRun) {
    Installation installation;
    installation.WriteInSensorFolder("PRD.P00", ProfileText({.user = ""}));
    installation.WriteInSensorFolder("trevalunda.ini", "OutputMode=Kestrel\n");
    ExpectFailure(installation.Run({"PRD"}),
                  "Error 1042: Unknown OutputMode Kestrel in trevalunda.ini line 1 (valid: "
                  "EXEXML, Lumotex, Morvale, Brevanta, Kestrin)...");
    installation.WriteInSensorFolder("trevalunda.ini", "\nOutput=Kestrin\n");
    ExpectFailure(installation.Run({"PRD"}),
                  "Error 1041: Unknown setting Output in trevalunda.ini line 2...");
    // Settings are read after the command line: a missing name is still reported first.
    ExpectFailure(installation.Run({}), "Error 1001: Parameter for Profile-Name is missing !");
}

}  // namespace
}  // namespace trevalunda::testing
