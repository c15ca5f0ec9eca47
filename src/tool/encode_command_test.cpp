/*
 * Tests RunEncode through ToolHarness, which feeds input lines, sets the terminal flag and
 * captures out and err. A printed value is checked by its length, kStoredPasswordLength plus the
 * line end, and by decoding it back with DecodeProfilePassword and MakeProfileKey.
 */
#include "tool/encode_command.h"

#include <gtest/gtest.h>

#include "support/tool_harness.h"

namespace trevalunda::tool {
namespace {

using testing::ToolHarness;

TEST(EncodeCommandTest, PrintsTheStoredValueOfThePasswordFromAPipe) {
    ToolHarness tool;
    // From a pipe only the first line is the password; the second must not be read into it.
    tool.input = {"Pa55 word!", "ignored second line"};
    EXPECT_EQ(RunEncode({}, tool.services), ToolExit::Success);
    const std::string printed = tool.out.str();
    ASSERT_EQ(printed.size(), kStoredPasswordLength + 1) << printed;
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_EQ(
        DecodeProfilePassword(printed.substr(0, kStoredPasswordLength), MakeProfileKey()).password,
        "Pa55 word!");
    EXPECT_EQ(tool.err.str(), "") << "no prompt without a terminal";
}

TEST(EncodeCommandTest, AsksTwiceAtATerminal) {
    ToolHarness tool;
    tool.terminal = true;
    // At a terminal both lines are consumed, one per prompt, and the prompts go to err.
    tool.input = {"secret", "secret"};
    EXPECT_EQ(RunEncode({}, tool.services), ToolExit::Success);
    EXPECT_EQ(tool.err.str(), "Password: \nPassword again: \n");
    EXPECT_EQ(tool.out.str().size(), kStoredPasswordLength + 1);
}

TEST(EncodeCommandTest, RefusesWhatCannotBeStored) {
    struct Case {
        const char* name;
        bool terminal;
        std::deque<std::string> input;
        std::string message;
    } cases[] = {
        {"no input", false, {}, "the password is empty"},
        {"empty line", false, {""}, "the password is empty"},
        {"too long",
         false,
         {std::string(21, 'p')},
         "the password has 21 characters; a profile holds at most 20"},
        {"control character",
         false,
         {"pass\x01"},
         "character 5 of the password is not printable ASCII (a profile holds blank to ~ only)"},
        {"typed twice differently", true, {"secret", "secreT"}, "the two passwords differ"},
    };
    // Each case gets a fresh harness. rfind picks the last tool message, so prompts written before
    // it at a terminal are skipped. In these cases, a 21-character password is one over the limit
    // of 20, and "pass\x01" puts its control character at position 5, counted from 1.
    for (const Case& c : cases) {
        ToolHarness tool;
        tool.terminal = c.terminal;
        tool.input = c.input;
        EXPECT_EQ(RunEncode({}, tool.services), ToolExit::Failure) << c.name;
        EXPECT_EQ(tool.out.str(), "") << c.name;
        const std::string err = tool.err.str();
        EXPECT_EQ(err.substr(err.rfind("trevalunda-profile: ")),
                  "trevalunda-profile: " + c.message + "\n")
            << c.name;
    }
}

TEST(EncodeCommandTest, TooShortPasswordIsNotAskedAgain) {
    ToolHarness tool;
    tool.terminal = true;
    // The length check follows the first entry, so only one prompt appears and the second "x" is
    // never read.
    tool.input = {"x", "x"};
    EXPECT_EQ(RunEncode({}, tool.services), ToolExit::Failure);
    EXPECT_EQ(tool.err.str(),
              "Password: \ntrevalunda-profile: the password has 1 character; the sensor needs at "
              "least 2\n");
}

// cmd.exe's "echo secret | trevalunda-profile encode" hands on the blank before the "|": the
// password is stored as it is, with a warning that says how to give it without the blank.
TEST(EncodeCommandTest, WarnsAboutBlanksAtThePasswordsEnd) {
    // The warning's wording depends on the source: from a pipe it names cmd.exe's echo and the
    // <nul set /p form, while typed input suggests typing it again. A count above one gets "N
    // blanks".
    struct Case {
        const char* name;
        bool terminal;
        std::deque<std::string> input;
        std::string password;
        std::string warning;
    } cases[] = {
        {"piped with a blank",
         false,
         {"secret "},
         "secret ",
         "warning: the password read ends with a blank, which the stored value keeps and the "
         "logon sends as part of the password (cmd.exe's echo PASSWORD | ... hands on the blank "
         "before the |); if they are no part of it, give it again without them: <nul set /p "
         "=PASSWORD| trevalunda-profile encode, or type it at the prompt"},
        {"typed with two blanks",
         true,
         {"my pass  ", "my pass  "},
         "my pass  ",
         "warning: the password typed ends with 2 blanks, which the stored value keeps and the "
         "logon sends as part of the password; if they are no part of it, run "
         "trevalunda-profile encode again and type it without them"},
    };
    for (const Case& c : cases) {
        ToolHarness tool;
        tool.terminal = c.terminal;
        tool.input = c.input;
        EXPECT_EQ(RunEncode({}, tool.services), ToolExit::Success) << c.name;
        const std::string printed = tool.out.str();
        ASSERT_EQ(printed.size(), kStoredPasswordLength + 1) << c.name;
        EXPECT_EQ(DecodeProfilePassword(printed.substr(0, kStoredPasswordLength), MakeProfileKey())
                      .password,
                  c.password)
            << c.name;
        const std::string err = tool.err.str();
        // find picks the first tool message, so the warning must be the only message, while the
        // decoded value proves that the blanks were kept.
        EXPECT_EQ(err.substr(err.find("trevalunda-profile: ")),
                  "trevalunda-profile: " + c.warning + "\n")
            << c.name;
    }
}

TEST(EncodeCommandTest, NotesALeadingBlank) {
    // The last character of an all-'a' body is raised until PasswordCheckDigit gives 3, the value
    // this test relies on for a stored value beginning with a blank. err must then hold the note
    // alone.
    std::string password(kPasswordBodyLength, 'a');
    while (PasswordCheckDigit(password) != 3) {
        ++password.back();
    }
    ToolHarness tool;
    tool.input = {password};
    EXPECT_EQ(RunEncode({}, tool.services), ToolExit::Success);
    EXPECT_EQ(tool.out.str().front(), ' ');
    EXPECT_EQ(tool.err.str(),
              "trevalunda-profile: note: the stored value begins with a blank, which belongs to "
              "it\n");
}

}  // namespace
}  // namespace trevalunda::tool
