/*
 * Entry point of the profile tool. It prepares the process and gathers the native file system, the
 * terminal checks, secret-line input, a random source, the output streams and the profile key into
 * one ToolServices bundle. It then hands the arguments after the program name to RunProfileTool,
 * whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/standard_input.h"
#include "run/run_steps.h"
#include "tool/profile_tool.h"
#include "tool/stored_password.h"

int main(int argc, char** argv) {
    using namespace trevalunda;
    platform::PrepareProcess();
    const auto files = platform::MakeNativeFileSystem();
    std::mt19937 random = tool::FreshRandom();
    tool::ToolServices services{*files,
                                platform::IsTerminalInput,
                                platform::ReadSecretLine,
                                random,
                                std::cout,
                                std::cerr,
                                MakeProfileKey(),
                                [](platform::FileSystem& runFiles, platform::OutputSink& out) {
                                    return NativeRunServices(runFiles, out);
                                }};
    // When argc is 0 both ends are argv, so the range is empty instead of starting past the array;
    // otherwise argv + 1 skips the program name.
    const std::vector<std::string> arguments(argc > 0 ? argv + 1 : argv, argv + argc);
    return static_cast<int>(tool::RunProfileTool(arguments, services));
}
