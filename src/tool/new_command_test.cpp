/*
 * Tests the new command through ToolHarness, which supplies in-memory files, queued standard-input
 * lines and captured out and err streams. Arguments builds the command line for a profile the
 * sensor accepts, so each test states only what it changes. ReadAsTheSensorDoes reads the written
 * file back with the sensor's strict reader and the profile key. The cases cover the exact profile
 * layout, password round trips including random ones, --no-credentials, refusal to replace, value
 * and password limits, and command-line faults.
 */
#include "tool/new_command.h"

#include <gtest/gtest.h>

#include <map>

#include "config/system_profile.h"
#include "support/tool_harness.h"

namespace trevalunda::tool {
namespace {

using testing::ToolHarness;

// The arguments for a profile that the sensor accepts, with values changed or left out
// (nullopt) and further arguments at the end.
std::vector<std::string> Arguments(
    const std::map<std::string, std::optional<std::string>>& changes = {},
    const std::vector<std::string>& extra = {}) {
    // Each pair becomes two arguments; a change to nullopt drops the option entirely, and a change
    // to a string replaces its value.
    const std::pair<std::string, std::string> values[] = {
        {"--company", "ACME Corp"},  {"--destination", "PRD"},
        {"--client", "100"},         {"--user", "monitor"},
        {"--language", "E"},         {"--mode", "R/3"},
        {"--host", "sapprd"},        {"--system-number", "00"},
        {"--gateway-host", "gwprd"}, {"--gateway-service", "sapgw00"},
    };
    // PRD.P00 is the FILE that every test reads back.
    std::vector<std::string> arguments{"PRD.P00"};
    for (const auto& [name, value] : values) {
        const auto changed = changes.find(name);
        if (changed == changes.end()) {
            arguments.insert(arguments.end(), {name, value});
        } else if (changed->second) {
            arguments.insert(arguments.end(), {name, *changed->second});
        }
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

Result<SystemProfile> ReadAsTheSensorDoes(const ToolHarness& tool) {
    // Called without the credentials argument that VerifyProfile passes, so a profile without
    // credentials fails here.
    return ReadSystemProfile(tool.files.At("PRD.P00"), "PRD.P00", ReadPolicy::Strict,
                             MakeProfileKey());
}

TEST(NewCommandTest, WritesAProfileThatTheSensorAccepts) {
    ToolHarness tool;
    tool.input = {"secret"};
    EXPECT_EQ(RunNew(Arguments(), tool.services), ToolExit::Success);
    EXPECT_EQ(tool.out.str(), "profile PRD.P00 written\n");
    EXPECT_EQ(tool.err.str(), "");
    const std::string text = tool.files.At("PRD.P00");
    // The stored password differs from run to run, so the text is checked on both sides of it,
    // skipping the 13 characters of "Password...: " and kStoredPasswordLength characters of stored
    // value.
    const std::size_t password = text.find("Password...: ");
    ASSERT_NE(password, std::string::npos);
    EXPECT_EQ(text.substr(0, password),
              "Extcompany.: ACME Corp\r\nDestination: PRD\r\nClient.....: 100\r\n"
              "User.......: monitor\r\n");
    EXPECT_EQ(text.substr(password + 13 + kStoredPasswordLength),
              "\r\nLanguage...: E\r\nMode.......: R/3\r\nHostname...: sapprd\r\n"
              "Sysnr......: 00\r\nGwhost.....: gwprd\r\nGwservice..: sapgw00\r\n");
    const Result<SystemProfile> read = ReadAsTheSensorDoes(tool);
    ASSERT_TRUE(read.ok()) << read.fatal().message;
    EXPECT_EQ(read.value().Password, "secret");
    // The user typed as monitor comes back from the reader as MONITOR.
    EXPECT_EQ(read.value().User, "MONITOR");
    // The written profile must not be readable by other users.
    EXPECT_FALSE(tool.files.IsReadableByOthers("PRD.P00"));
}

TEST(NewCommandTest, WarnsAboutBlanksAtThePasswordsEnd) {
    ToolHarness tool;
    // A trailing blank is kept in the stored password; the run still succeeds but warns on err.
    tool.input = {"secret "};
    EXPECT_EQ(RunNew(Arguments(), tool.services), ToolExit::Success);
    EXPECT_EQ(tool.out.str(), "profile PRD.P00 written\n");
    EXPECT_EQ(tool.err.str(),
              "trevalunda-profile: warning: the password read ends with a blank, which the stored "
              "value keeps and the logon sends as part of the password (cmd.exe's echo PASSWORD | "
              "... hands on the blank before the |); if they are no part of it, give it again "
              "without them: <nul set /p =PASSWORD| trevalunda-profile new ... --replace, or type "
              "it at the prompt\n");
    EXPECT_EQ(ReadAsTheSensorDoes(tool).value().Password, "secret ");
}

TEST(NewCommandTest, AnyStorablePasswordGivesAnAcceptedProfile) {
    // The fixed seed 99 gives the same 200 passwords on every run, with lengths from 2 to
    // kPasswordBodyLength and printable ASCII from space to tilde.
    std::mt19937 random(99);
    std::uniform_int_distribution<std::size_t> lengths(2, kPasswordBodyLength);
    std::uniform_int_distribution<int> characters(' ', '~');
    for (int i = 0; i < 200; ++i) {
        std::string password(lengths(random), ' ');
        for (char& c : password) {
            c = static_cast<char>(characters(random));
        }
        ToolHarness tool;
        tool.input = {password};
        ASSERT_EQ(RunNew(Arguments(), tool.services), ToolExit::Success) << password;
        const Result<SystemProfile> read = ReadAsTheSensorDoes(tool);
        ASSERT_TRUE(read.ok()) << password << ": " << read.fatal().message;
        EXPECT_EQ(read.value().Password, password);
    }
}

TEST(NewCommandTest, WritesAProfileWithoutCredentialsForPrtg) {
    ToolHarness tool;
    // A line is queued only to show that it stays unread.
    tool.input = {"never read"};
    // --user is left out, since --no-credentials refuses it.
    EXPECT_EQ(RunNew(Arguments({{"--user", std::nullopt}}, {"--no-credentials"}), tool.services),
              ToolExit::Success);
    EXPECT_EQ(tool.out.str(),
              "profile PRD.P00 written, without user and password: the sensor takes them from "
              "PRTG where trevalunda.ini sets Credentials=PrtgWindows or PrtgLinux\n");
    EXPECT_EQ(tool.err.str(), "");
    EXPECT_EQ(tool.input.size(), 1U) << "no password is read";
    // The profile has no User or Password line at all.
    EXPECT_EQ(tool.files.At("PRD.P00"),
              "Extcompany.: ACME Corp\r\nDestination: PRD\r\nClient.....: 100\r\n"
              "Language...: E\r\nMode.......: R/3\r\nHostname...: sapprd\r\n"
              "Sysnr......: 00\r\nGwhost.....: gwprd\r\nGwservice..: sapgw00\r\n");
    // The sensor's reader fails without PRTG's credentials, which is why the tool verifies such a
    // profile with credentials marked as coming from elsewhere.
    EXPECT_FALSE(ReadAsTheSensorDoes(tool).ok()) << "the profile needs PRTG's credentials";
}

TEST(NewCommandTest, NoCredentialsRefusesAUserAndStillEveryOtherFault) {
    ToolHarness tool;
    // --user is still given here, so the short client and the user are both reported, in the order
    // ValueProblems walks the options.
    EXPECT_EQ(RunNew(Arguments({{"--client", "1"}}, {"--no-credentials"}), tool.services),
              ToolExit::Failure);
    EXPECT_EQ(tool.err.str(),
              "trevalunda-profile: --client (Client.....:) has 1 character; the sensor needs at "
              "least 3\n"
              "trevalunda-profile: --user (User.......:) cannot go with --no-credentials, which "
              "writes no user\n");
    EXPECT_FALSE(tool.files.Has("PRD.P00"));
}

TEST(NewCommandTest, RefusesToReplaceAnExistingFileUnlessTold) {
    ToolHarness tool;
    tool.files.Add("PRD.P00", "old");
    // Two lines are queued so that the second run still has a password after the first run
    // refuses.
    tool.input = {"secret", "secret"};
    EXPECT_EQ(RunNew(Arguments(), tool.services), ToolExit::Failure);
    EXPECT_EQ(tool.err.str(), "trevalunda-profile: PRD.P00 exists; give --replace to replace it\n");
    EXPECT_EQ(tool.files.At("PRD.P00"), "old");
    // The refusal comes before any password is read.
    EXPECT_EQ(tool.input.size(), 2U) << "no password is asked for in vain";

    // The old file is shared with others to show that its replacement is written private again.
    tool.files.ShareWithOthers("PRD.P00");
    EXPECT_EQ(RunNew(Arguments({}, {"--replace"}), tool.services), ToolExit::Success);
    EXPECT_TRUE(ReadAsTheSensorDoes(tool).ok());
    EXPECT_FALSE(tool.files.IsReadableByOthers("PRD.P00"));
}

TEST(NewCommandTest, RefusesEveryValueThatTheSensorWouldRefuseOrCut) {
    ToolHarness tool;
    tool.input = {"secret"};
    // Client and host are too short, the gateway host is missing, and the gateway service is one
    // character over the 31 allowed; all four are reported together.
    const std::vector<std::string> arguments = Arguments({
        {"--client", "1"},
        {"--host", "h"},
        {"--gateway-host", std::nullopt},
        {"--gateway-service", std::string(32, 's')},
    });
    EXPECT_EQ(RunNew(arguments, tool.services), ToolExit::Failure);
    EXPECT_EQ(tool.err.str(),
              "trevalunda-profile: --client (Client.....:) has 1 character; the sensor needs at "
              "least 3\n"
              "trevalunda-profile: --host (Hostname...:) has 1 character; the sensor needs at "
              "least 2\n"
              "trevalunda-profile: --gateway-host (Gwhost.....:) is missing; every field of a "
              "profile is required\n"
              "trevalunda-profile: --gateway-service (Gwservice..:) has 32 characters; the sensor "
              "takes at most 31\n");
    EXPECT_FALSE(tool.files.Has("PRD.P00"));
}

TEST(NewCommandTest, RefusesAPasswordThatCannotBeStored) {
    ToolHarness tool;
    // 21 characters is one more than the 20 a profile holds, so nothing is written.
    tool.input = {std::string(21, 'p')};
    EXPECT_EQ(RunNew(Arguments(), tool.services), ToolExit::Failure);
    EXPECT_EQ(tool.err.str(),
              "trevalunda-profile: the password has 21 characters; a profile holds at most 20\n");
    EXPECT_FALSE(tool.files.Has("PRD.P00"));
}

TEST(NewCommandTest, CommandLineFaults) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {"no file",
         {"--client", "100"},
         "new needs the FILE to write (see trevalunda-profile new --help)"},
        {"two files", {"A.P00", "B.P00"}, "new writes one FILE; B.P00 would be a second one"},
        {"unknown option",
         {"A.P00", "--password=secret"},
         "new has no option --password (see trevalunda-profile new --help)"},
        {"no value", {"A.P00", "--client"}, "--client needs a value"},
        {"twice", {"A.P00", "--client", "100", "--client=200"}, "--client is given twice"},
    };
    // Each case gets a fresh harness, so err holds only that case's message.
    for (const Case& c : cases) {
        ToolHarness tool;
        EXPECT_EQ(RunNew(c.arguments, tool.services), ToolExit::Failure) << c.name;
        EXPECT_EQ(tool.err.str(), "trevalunda-profile: " + c.message + "\n") << c.name;
    }
}

TEST(NewCommandTest, OptionValuesMayFollowOrBeJoined) {
    const Result<NewRequest> request =
        ParseNewArguments({"--mode=R/2", "X.P00", "--client", "--odd", "--user=a=b", "--replace"});
    ASSERT_TRUE(request.ok()) << request.fatal().message;
    EXPECT_EQ(request.value().file, "X.P00");
    EXPECT_EQ(request.value().values.at("--mode"), "R/2");
    EXPECT_EQ(request.value().values.at("--client"), "--odd");
    EXPECT_EQ(request.value().values.at("--user"), "a=b");
    EXPECT_TRUE(request.value().replace);
}

}  // namespace
}  // namespace trevalunda::tool
