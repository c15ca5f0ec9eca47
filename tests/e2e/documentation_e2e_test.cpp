// The examples of the documentation are what the programs print. An example is a fenced block
// after a line "<!-- checked: [Key=Value ...] PROGRAM ARGUMENTS -->": the block is compared
// byte for byte with the standard output of PROGRAM (trevalunda or trevalunda-profile), run on
// the example installation of examples/ with the settings given before it. A word
// "prtg_name=value" among them is not a setting but a variable of the run's environment, as
// PRTG passes the device's credentials.
//
// The commands that an administrator types into a command prompt work as written: a "bat"
// block after a line "<!-- run in cmd.exe[: input=TEXT] [without=FILE] -->" is run by cmd.exe
// on Windows (under Wine in the cross build) in the example installation in PRTG's usual
// folder "C:\Program Files (x86)\PRTG Network Monitor\Custom Sensors\EXEXML", with the
// stand-in RFC library named in its settings and the example landscape in C:\Windows\Temp,
// where the examples run the sensor as PRTG does. It must end with exit code 0 and write
// nothing to standard error: each command, and a warning of the profile tool, would. The block
// starts in the sensor's folder; TEXT is its standard input, and FILE is left out of the
// installation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/rfc_installation.h"
#include "support/child_process.h"
#include "support/command_words.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

struct DocumentedExample {
    std::string where;  // file and line, for the failure message
    std::vector<std::string> settings;
    Environment environment;
    std::string program;
    std::vector<std::string> arguments;
    std::string output;
};

fs::path DocumentationCopy() {
    return BuildFolder() / "documentation";
}

std::vector<DocumentedExample> ExamplesOf(const fs::path& file) {
    constexpr std::string_view kMark = "<!-- checked: ";
    std::vector<DocumentedExample> examples;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.starts_with(kMark)) {
            continue;
        }
        DocumentedExample example;
        example.where = file.filename().string() + ":" + std::to_string(number);
        std::vector<std::string> words =
            testing::WordsOfCommand(line.substr(kMark.size(), line.rfind(" -->") - kMark.size()));
        std::size_t first = 0;
        for (; first < words.size() && words[first].find('=') != std::string::npos; ++first) {
            const std::string& word = words[first];
            if (word.starts_with("prtg_")) {
                const std::size_t equals = word.find('=');
                example.environment.emplace_back(word.substr(0, equals), word.substr(equals + 1));
            } else {
                example.settings.push_back(word);
            }
        }
        if (first < words.size()) {
            example.program = words[first++];
        }
        example.arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(first), words.end());
        std::getline(in, line);  // the opening fence
        ++number;
        while (std::getline(in, line) && !line.starts_with("```")) {
            ++number;
            example.output += line + "\n";
        }
        ++number;
        examples.push_back(example);
    }
    return examples;
}

std::vector<DocumentedExample> AllExamples() {
    std::vector<DocumentedExample> examples = ExamplesOf(DocumentationCopy() / "README.md");
    for (const auto& entry : fs::directory_iterator(DocumentationCopy() / "docs")) {
        if (entry.path().extension() == ".md") {
            const std::vector<DocumentedExample> more = ExamplesOf(entry.path());
            examples.insert(examples.end(), more.begin(), more.end());
        }
    }
    return examples;
}

// The example installation of examples/, with the settings of the example.
ChildResult RunExample(const DocumentedExample& example) {
    RfcInstallation installation;
    const fs::path examples = DocumentationCopy() / "examples";
    std::string settings;
    bool frontEndMode = false;
    for (const std::string& setting : example.settings) {
        settings += setting + "\n";
        frontEndMode = frontEndMode || setting.starts_with("OutputMode=");
    }
    installation.Settings(settings);
    // The profiles are installed as an administrator keeps them: readable by their owner only.
    // Front-end modes read them from the working folder.
    const fs::path folder =
        frontEndMode ? installation.WorkingFolder() : installation.CustomSensorFolder();
    for (const auto& entry : fs::directory_iterator(examples / "installation")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const fs::path file = installation.Write(
            fs::relative(folder, installation.Drive()) / entry.path().filename(), bytes.str());
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
    std::ifstream landscape(examples / "rfcsim.ini", std::ios::binary);
    std::ostringstream text;
    text << landscape.rdbuf();
    installation.Landscape(text.str());
    if (example.program == "trevalunda-profile") {
        return installation.RunProfileTool(example.arguments);
    }
    return installation.Run(example.arguments, example.environment);
}

TEST(DocumentationTest, ExamplesAreWhatTheProgramsPrint) {
    const std::vector<DocumentedExample> examples = AllExamples();
    ASSERT_FALSE(examples.empty()) << "no checked examples found in " << DocumentationCopy();
    for (const DocumentedExample& example : examples) {
        ASSERT_TRUE(example.program == "trevalunda" || example.program == "trevalunda-profile")
            << example.where << ": unknown program " << example.program;
        EXPECT_EQ(RunExample(example).output, AsStandardOutput(example.output)) << example.where;
    }
}

// A block of commands for cmd.exe, with what its mark asks for.
struct CommandPromptExample {
    std::string where;
    std::string input;
    std::vector<std::string> without;
    std::vector<std::string> lines;  // without the block's indentation
};

std::vector<CommandPromptExample> CommandPromptExamplesOf(const fs::path& file) {
    constexpr std::string_view kMark = "<!-- run in cmd.exe";
    std::vector<CommandPromptExample> examples;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line.compare(indent, kMark.size(), kMark) != 0) {
            continue;
        }
        CommandPromptExample example;
        example.where = file.filename().string() + ":" + std::to_string(number);
        const std::size_t colon = line.find(':', indent + kMark.size());
        if (colon != std::string::npos) {
            const std::string words = line.substr(colon + 1, line.rfind(" -->") - colon - 1);
            for (const std::string& word : testing::WordsOfCommand(words)) {
                if (word.starts_with("input=")) {
                    example.input = word.substr(6);
                } else if (word.starts_with("without=")) {
                    example.without.push_back(word.substr(8));
                }
            }
        }
        std::getline(in, line);  // the opening fence
        ++number;
        while (std::getline(in, line) && line.find("```") == std::string::npos) {
            ++number;
            example.lines.push_back(line.size() > indent ? line.substr(indent) : "");
        }
        ++number;
        examples.push_back(example);
    }
    return examples;
}

std::vector<CommandPromptExample> AllCommandPromptExamples() {
    std::vector<CommandPromptExample> examples =
        CommandPromptExamplesOf(DocumentationCopy() / "README.md");
    for (const auto& entry : fs::directory_iterator(DocumentationCopy() / "docs")) {
        if (entry.path().extension() == ".md") {
            const std::vector<CommandPromptExample> more = CommandPromptExamplesOf(entry.path());
            examples.insert(examples.end(), more.begin(), more.end());
        }
    }
    return examples;
}

// The script of a block: the commands as written, each command (its lines joined by "^") then
// ended with the block's exit code when it failed, so that no failure goes unnoticed.
std::string ScriptOf(const CommandPromptExample& example) {
    std::string script = "@echo off\r\n";
    for (const std::string& line : example.lines) {
        script += line + "\r\n";
        if (!line.ends_with('^')) {
            script += "@if errorlevel 1 exit /b %errorlevel%\r\n";
        }
    }
    return script;
}

// The entries of a folder, for removing what a test added to it.
std::vector<fs::path> EntriesOf(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

ChildResult RunInCommandPrompt(const CommandPromptExample& example) {
    Installation installation;
    const fs::path sensors = installation.Drive() / "Program Files (x86)" / "PRTG Network Monitor" /
                             "Custom Sensors" / "EXEXML";
    installation.InstallSensor(sensors);
    const std::string tool = std::string("trevalunda-profile") + TREVALUNDA_EXECUTABLE_SUFFIX;
    fs::copy_file(BuildFolder() / tool, sensors / tool);
    fs::copy_file(BuildFolder() / StandInFile(RfcKind::Classic),
                  sensors / StandInFile(RfcKind::Classic));
    std::ofstream(sensors / "trevalunda.ini", std::ios::binary)
        << "RfcLibrary=" << StandInFile(RfcKind::Classic) << "\r\n";
    for (const auto& entry :
         fs::directory_iterator(DocumentationCopy() / "examples" / "installation")) {
        const std::string name = entry.path().filename().string();
        if (std::find(example.without.begin(), example.without.end(), name) ==
            example.without.end()) {
            fs::copy_file(entry.path(), sensors / name);
        }
    }
    // PRTG's working folder in the examples; what the runs leave there is removed again.
    const fs::path temp = installation.Drive() / "Windows" / "Temp";
    const std::vector<fs::path> before = EntriesOf(temp);
    fs::copy_file(DocumentationCopy() / "examples" / "rfcsim.ini", temp / "rfcsim.ini",
                  fs::copy_options::overwrite_existing);
    const fs::path script = installation.WorkingFolder() / "example.cmd";
    std::ofstream(script, std::ios::binary) << ScriptOf(example);

    ChildRun run;
    const char* comSpec = std::getenv("ComSpec");
    run.program = comSpec != nullptr ? comSpec : "C:\\windows\\system32\\cmd.exe";
    run.arguments = {"/c", script.string()};
    run.workingFolder = sensors.string();
    run.input = example.input.empty() ? "" : example.input + "\r\n";
    const ChildResult result = RunChildProcess(run);
    for (const fs::path& entry : EntriesOf(temp)) {
        if (!std::binary_search(before.begin(), before.end(), entry)) {
            std::error_code ignored;
            fs::remove_all(entry, ignored);
        }
    }
    return result;
}

TEST(DocumentationTest, CommandPromptExamplesRunInCmdExe) {
    const std::vector<CommandPromptExample> examples = AllCommandPromptExamples();
    ASSERT_FALSE(examples.empty()) << "no cmd.exe examples found in " << DocumentationCopy();
    for (const CommandPromptExample& example : examples) {
        EXPECT_FALSE(example.lines.empty()) << example.where;
    }
    if (!DrivesAreReal()) {
        GTEST_SKIP() << "cmd.exe runs on Windows only";
    }
    for (const CommandPromptExample& example : examples) {
        const ChildResult result = RunInCommandPrompt(example);
        EXPECT_EQ(result.exitCode, 0) << example.where << "\n" << result.output << result.errors;
        EXPECT_EQ(result.errors, "") << example.where << "\n" << result.output;
    }
}

}  // namespace
}  // namespace trevalunda::testing
