/*
 * Tests RunCheck by adding files to a ToolHarness, running the command on paths and comparing its
 * exit and the whole text written to out and err. The exit is Success only when every named file
 * is accepted, Refused when any is refused or missing, and Failure for an option. A file named
 * like the settings file is checked as settings. A profile is read with the settings in its own
 * folder, which decide where its user and password come from.
 */
#include "tool/check_command.h"

#include <gtest/gtest.h>

#include "support/profiles.h"
#include "support/tool_harness.h"

namespace trevalunda::tool {
namespace {

using testing::ProfileText;
using testing::ToolHarness;

// Both calls share one harness, so out collects the reports of both runs and PRD.P00 appears
// twice.
TEST(CheckCommandTest, ReportsEveryFileAndExitsZeroOnlyWhenAllAreAccepted) {
    ToolHarness tool;
    tool.files.Add("PRD.P00", ProfileText());
    tool.files.Add("QAS.P00", ProfileText({.destination = "Q"}));
    // ShareWithOthers makes the file readable by others, which adds the warning about the
    // scrambled password to the report.
    tool.files.ShareWithOthers("PRD.P00");
    EXPECT_EQ(RunCheck({"PRD.P00"}, tool.services), ToolExit::Success);
    // QAS.P00 is refused for a one-character destination and DEV.P00 does not exist; either makes
    // the exit Refused, yet every file is still reported, in argument order.
    EXPECT_EQ(RunCheck({"PRD.P00", "QAS.P00", "DEV.P00"}, tool.services), ToolExit::Refused);
    EXPECT_EQ(tool.out.str(),
              "PRD.P00: the sensor accepts this profile\n"
              "PRD.P00: password: well formed, check digit right, length right\n"
              "PRD.P00: warning: users other than its owner may read this file, and the password "
              "in it is only scrambled, not encrypted\n"
              "PRD.P00: the sensor accepts this profile\n"
              "PRD.P00: password: well formed, check digit right, length right\n"
              "PRD.P00: warning: users other than its owner may read this file, and the password "
              "in it is only scrambled, not encrypted\n"
              "QAS.P00: the sensor refuses this profile: Error 1003: Invalid Parameter(s) at "
              "QAS.P00 found...\n"
              "QAS.P00:3: Destination: has 1 character; the sensor needs at least 3 characters "
              "(Error 1003)\n"
              "QAS.P00: password: well formed, check digit right, length right\n"
              "DEV.P00: no such file; the sensor would stop with Error 1002: Profile DEV.P00 is "
              "missing...\n");
    // Refusals and missing files are report lines on out, so err stays empty.
    EXPECT_EQ(tool.err.str(), "");
}

// A file named trevalunda.ini is checked as the sensor reads its settings, with the settings
// that the sensor takes but that work against each other.
TEST(CheckCommandTest, ChecksTheSettingsFile) {
    // One case per settings file; the exit stays Success when the settings only earn a warning.
    struct Case {
        std::string text;  // nothing: no such file
        ToolExit exit;
        std::string report;
    } cases[] = {
        {"Timeout=50\r\nSystemTimeout=20\r\n", ToolExit::Success,
         "X\\Trevalunda.INI: the sensor accepts these settings\n"},
        {"Timeout=40\r\nSystemTimeout=0\r\n", ToolExit::Success,
         "X\\Trevalunda.INI: the sensor accepts these settings\n"
         "X\\Trevalunda.INI: warning: SystemTimeout=0 gives no system up: with SAP's NetWeaver "
         "RFC library one listed system that does not answer holds a multi-system run until the "
         "deadline, Timeout=40 s, and the run then ends with Error 1060 after the channels "
         "measured so far (PRTG shows the sensor down) instead of counting that system as "
         "failed and serving the others; set SystemTimeout=16, below Timeout=40\n"},
        {"\r\nTimeout=soon\r\n", ToolExit::Refused,
         "X\\Trevalunda.INI: the sensor refuses these settings: Error 1043: Invalid Timeout "
         "soon in Trevalunda.INI line 2...\n"},
        {"", ToolExit::Success,
         "X\\Trevalunda.INI: no such file; without it the sensor takes the default settings\n"},
    };
    for (const Case& c : cases) {
        ToolHarness tool;
        // An empty text leaves the file out, so the last case reports the missing settings file
        // and the defaults.
        if (!c.text.empty()) {
            tool.files.Add("X\\Trevalunda.INI", c.text);
        }
        // The mixed-case name still counts as the settings file, since IsSettingsFile compares the
        // file name ignoring letter case.
        EXPECT_EQ(RunCheck({"X\\Trevalunda.INI"}, tool.services), c.exit) << c.text;
        EXPECT_EQ(tool.out.str(), c.report) << c.text;
    }
}

// A profile in PRTG's custom-sensor folder is read with the settings file in that folder; the
// same profile elsewhere with the settings there, if any.
TEST(CheckCommandTest, SettingsBesideTheProfileDecideWhereCredentialsComeFrom) {
    ToolHarness tool;
    // A profile without User and Password lines: it is accepted only where the settings beside it
    // name a source for credentials.
    const std::string noCredentials =
        "Extcompany.: ACME\r\nDestination: PRD\r\nClient.....: 100"
        "\r\nLanguage...: E\r\nMode.......: R/3\r\nHostname...: sapprd"
        "\r\nSysnr......: 00\r\nGwhost.....: gwprd\r\nGwservice..: "
        "sapgw00\r\n";
    // Credentials=PrtgWindows here makes a profile in this folder take PRTG's Windows user and
    // password in a single-system run.
    tool.files.Add("ExeXml\\trevalunda.ini", "Credentials=PrtgWindows\r\n");
    tool.files.Add("ExeXml\\NOC.P00", noCredentials);
    tool.files.ShareWithOthers("ExeXml\\NOC.P00");  // no password in it: no warning
    tool.files.Add("ExeXml\\PRD.P00", ProfileText());
    tool.files.Add("Linux/trevalunda.ini", "Credentials=PrtgLinux\r\n");
    tool.files.Add("Linux/NOC.P00", noCredentials);
    // At the top folder there is no settings file beside the profile, so the defaults apply and
    // the missing user refuses it with Error 1006.
    tool.files.Add("NOC.P00", noCredentials);
    // Settings that the sensor refuses stop it before the profile beside them is read, and that
    // profile's call is refused.
    tool.files.Add("Faulty\\trevalunda.ini", "LockError=many\r\n");
    tool.files.Add("Faulty\\PRD.P00", ProfileText());
    EXPECT_EQ(RunCheck({"ExeXml\\NOC.P00", "ExeXml\\PRD.P00", "Linux/NOC.P00"}, tool.services),
              ToolExit::Success);
    EXPECT_EQ(tool.out.str(),
              "ExeXml\\NOC.P00: the sensor accepts this profile\n"
              "ExeXml\\NOC.P00: user and password: from PRTG's prtg_windowsuser and "
              "prtg_windowspassword in a single-system run, as Credentials=PrtgWindows in "
              "trevalunda.ini selects; a multi-system run takes the profile's\n"
              "ExeXml\\NOC.P00: warning: this profile gives no usable user and password of its "
              "own: a multi-system run would count its system as failed\n"
              "ExeXml\\PRD.P00: the sensor accepts this profile\n"
              "ExeXml\\PRD.P00: user and password: from PRTG's prtg_windowsuser and "
              "prtg_windowspassword in a single-system run, as Credentials=PrtgWindows in "
              "trevalunda.ini selects; a multi-system run takes the profile's\n"
              "ExeXml\\PRD.P00: password: well formed, check digit right, length right\n"
              "Linux/NOC.P00: the sensor accepts this profile\n"
              "Linux/NOC.P00: user and password: from PRTG's prtg_linuxuser and "
              "prtg_linuxpassword in a single-system run, as Credentials=PrtgLinux in "
              "trevalunda.ini selects; a multi-system run takes the profile's\n"
              "Linux/NOC.P00: warning: this profile gives no usable user and password of its "
              "own: a multi-system run would count its system as failed\n");

    // Out is cleared so that the second call's report is compared on its own.
    tool.out.str("");
    EXPECT_EQ(RunCheck({"NOC.P00", "Faulty\\PRD.P00"}, tool.services), ToolExit::Refused);
    EXPECT_EQ(tool.out.str(),
              "NOC.P00: the sensor refuses this profile: Error 1006: Username in Profile NOC.P00 "
              "is missing...\n"
              "NOC.P00: User.......: is missing; a profile needs a user (Error 1006)\n"
              "NOC.P00: Password...: is missing; a profile needs a password (Error 1007)\n"
              "NOC.P00: password: none given\n"
              "Faulty\\PRD.P00: the sensor stops before it reads this profile: Error 1045: "
              "Invalid LockError many in trevalunda.ini line 1...\n"
              "Faulty\\PRD.P00: password: well formed, check digit right, length right\n");
}

// An argument starting with "--" fails the command before any file is read, so out stays empty
// although PRD.P00 was never added.
TEST(CheckCommandTest, CommandLineFaults) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"PRD.P00", "--quiet"}, "check has no option --quiet"},
    };
    for (const Case& c : cases) {
        ToolHarness tool;
        EXPECT_EQ(RunCheck(c.arguments, tool.services), ToolExit::Failure) << c.message;
        EXPECT_EQ(tool.out.str(), "") << c.message;
        // The message goes to err with the tool's name in front and a line end after it.
        EXPECT_EQ(tool.err.str(), "trevalunda-profile: " + c.message + "\n");
    }
}

}  // namespace
}  // namespace trevalunda::tool
