#include "e2e/installation.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>

#include <gtest/gtest.h>

#include "platform/process.h"

namespace trevalunda::testing {

namespace fs = std::filesystem;

namespace {

// The folders of a real drive in which tests create things: the root, and the program folders
// that hold PRTG's default custom-sensor folders.
std::vector<fs::path> WatchedFolders(const fs::path& drive) {
    // Only the direct entries of these four folders are compared, so cleanup works on whole
    // top-level entries: a new folder is removed with everything below it, while an entry that
    // existed before is kept as it is.
    return {drive, drive / "Programme", drive / "Program Files", drive / "Program Files (x86)"};
}

}  // namespace

fs::path BuildFolder() {
    // The running test executable's own folder, from which InstallSensor and the tool runs copy or
    // start the built programs.
    return fs::path(platform::ExecutablePath()).parent_path();
}

bool TestDriveAvailable() {
    // Without real drives each installation has a private drive, so there is nothing to protect.
    if (!DrivesAreReal()) {
        return true;
    }
    const char* disposable = std::getenv("TREVALUNDA_DISPOSABLE_PREFIX");
    // Only the exact text "1" counts; an unset, empty or other value keeps the real drive off
    // limits.
    return disposable != nullptr && std::string_view(disposable) == "1";
}

// Each '\n' becomes StandardOutputLineEnd() and every other byte, including an existing '\r', is
// copied unchanged; for example "a\nb" becomes "a", the line end, then "b".
std::string AsStandardOutput(std::string_view text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n') {
            bytes += StandardOutputLineEnd();
        } else {
            bytes += c;
        }
    }
    return bytes;
}

std::string ErrorDocumentText(std::string_view message) {
    // The message is inserted as given, so a caller expecting escaped text passes it already
    // escaped, as the tests do with "&lt;5&gt;".
    return "<Prtg>\n<Error>1</Error>\n<Text>" + std::string(message) + "</Text>\n</Prtg>\n";
}

std::string ErrorDocumentFor(std::string_view message) {
    return AsStandardOutput(ErrorDocumentText(message));
}

// realDrive_ is fixed first because it decides drive_, the cleanup in the destructor and the
// environment that Start adds.
Installation::Installation() : realDrive_(DrivesAreReal() && TestDriveAvailable()) {
    if (realDrive_) {
        drive_ = "C:\\";
        // The snapshot is taken before the working folder and the sensor folder are created, so
        // both count as new and are removed at the end.
        driveBefore_ = ListDriveContents();
    } else {
        // A drive of the test's own below a temporary folder. On Windows outside a disposable
        // prefix, where the end-to-end tests are skipped, an installation made all the same
        // stays there too, though the sensor would look at the real drive.
        std::random_device random;
        // A random number in the name gives each installation its own folder below the temporary
        // directory.
        root_ = fs::temp_directory_path() / ("trevalunda-e2e-" + std::to_string(random()));
        drive_ = root_ / "drive";
    }
    // Also creates drive_ and, in the temporary case, root_; the throwing overload ends the
    // constructor if the folders cannot be made.
    fs::create_directories(WorkingFolder());
    // Sets sensor_, which every later run of the sensor starts.
    InstallSensor(CustomSensorFolder());
}

Installation::~Installation() {
    // The error_code overloads keep the destructor from throwing when an entry cannot be removed.
    std::error_code ignored;
    if (!realDrive_) {
        fs::remove_all(root_, ignored);
        return;
    }
    for (const fs::path& entry : ListDriveContents()) {
        // binary_search relies on driveBefore_ being sorted, which ListDriveContents guarantees.
        if (!std::binary_search(driveBefore_.begin(), driveBefore_.end(), entry)) {
            fs::remove_all(entry, ignored);
        }
    }
}

Installation::DriveContents Installation::ListDriveContents() const {
    DriveContents entries;
    std::error_code ignored;
    for (const fs::path& folder : WatchedFolders(drive_)) {
        // With the error_code overload a folder that does not exist yields no entries instead of
        // throwing.
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            entries.push_back(entry.path());
        }
    }
    // Sorted so the destructor can look entries up with binary_search.
    std::sort(entries.begin(), entries.end());
    return entries;
}

fs::path Installation::CustomSensorFolder() const {
    return drive_ / "Program Files" / "PRTG Network Monitor" / "Custom Sensors" / "ExeXml";
}

fs::path Installation::Write(const fs::path& relative, std::string_view bytes) {
    const fs::path path = drive_ / relative;
    fs::create_directories(path.parent_path());
    // Binary mode with truncation writes the bytes exactly as given, so "\r\n" line ends in
    // profiles stay as the tests spell them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

fs::path Installation::WriteInSensorFolder(const std::string& name, std::string_view bytes) {
    // Turns the sensor folder back into a path below the drive so Write can join it with drive_
    // again.
    return Write(fs::relative(CustomSensorFolder(), drive_) / name, bytes);
}

void Installation::InstallSensor(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string name = std::string("trevalunda") + TREVALUNDA_EXECUTABLE_SUFFIX;
    sensor_ = folder / name;
    // Overwriting lets a test install the sensor again into the same folder.
    fs::copy_file(BuildFolder() / name, sensor_, fs::copy_options::overwrite_existing);
}

ChildResult Installation::Run(const std::vector<std::string>& arguments,
                              const Environment& environment) const {
    return RunIn(WorkingFolder(), arguments, environment);
}

ChildResult Installation::RunIn(const fs::path& workingFolder,
                                const std::vector<std::string>& arguments,
                                const Environment& environment) const {
    ChildRun start;
    start.environment = environment;
    return Start(sensor_, workingFolder, arguments, "", std::move(start));
}

ChildResult Installation::RunStarted(ChildRun start,
                                     const std::vector<std::string>& arguments) const {
    // The caller's ChildRun keeps its own settings; Start overwrites only program, arguments,
    // working folder and input.
    return Start(sensor_, WorkingFolder(), arguments, "", std::move(start));
}

ChildResult Installation::RunProfileTool(const std::vector<std::string>& arguments,
                                         const std::string& input) const {
    const fs::path tool =
        BuildFolder() / (std::string("trevalunda-profile") + TREVALUNDA_EXECUTABLE_SUFFIX);
    // Started straight from the build folder, with the custom-sensor folder as working folder and
    // no added environment.
    return Start(tool, CustomSensorFolder(), arguments, input);
}

ChildResult Installation::RunToolBesideSensor(const std::vector<std::string>& arguments,
                                              const Environment& environment) const {
    const std::string name = std::string("trevalunda-profile") + TREVALUNDA_EXECUTABLE_SUFFIX;
    const fs::path tool = sensor_.parent_path() / name;
    // Copied again on every call, replacing any earlier copy beside the sensor.
    fs::copy_file(BuildFolder() / name, tool, fs::copy_options::overwrite_existing);
    ChildRun start;
    start.environment = environment;
    return Start(tool, WorkingFolder(), arguments, "", std::move(start));
}

ChildResult Installation::RunToolBesideSensorIn(const fs::path& workingFolder,
                                                const std::vector<std::string>& arguments) const {
    const std::string name = std::string("trevalunda-profile") + TREVALUNDA_EXECUTABLE_SUFFIX;
    const fs::path tool = sensor_.parent_path() / name;
    fs::copy_file(BuildFolder() / name, tool, fs::copy_options::overwrite_existing);
    // Unlike RunToolBesideSensor, no environment variables are added here.
    return Start(tool, workingFolder, arguments, "");
}

ChildResult Installation::Start(const fs::path& program, const fs::path& workingFolder,
                                const std::vector<std::string>& arguments, const std::string& input,
                                ChildRun run) const {
    run.program = program.string();
    run.arguments = arguments;
    run.workingFolder = workingFolder.string();
    if (!realDrive_) {
        // Appended after the caller's variables, and only for a private drive, so on a real drive
        // the sensor resolves its paths on C:\.
        run.environment.emplace_back("TREVALUNDA_DRIVE_ROOT", drive_.string());
    }
    run.input = input;
    ChildResult result = RunChildProcess(run);
    // A program that did not start or did not end normally fails the test with the reason,
    // whatever the test compares next.
    if (result.exitCode == -1) {
        // ADD_FAILURE does not abort, so the result is still returned and the test's own checks
        // run and report as well.
        ADD_FAILURE() << program.string() << " did not end normally: " << result.errors;
    }
    return result;
}

}  // namespace trevalunda::testing
