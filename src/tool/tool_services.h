#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "config/profile_password.h"
#include "platform/file_system.h"
#include "platform/output_sink.h"
#include "platform/process.h"
#include "platform/working_folder.h"
#include "run/sensor_run.h"

namespace trevalunda::tool {

// How a command of the profile tool ended, as its exit code tells it.
enum class ToolExit : int {
    Success = 0,
    Refused = 1,  // check or listing found a file that the sensor refuses
    Failure = 2,  // the command could not do its work: usage, a refused value, a file
};

// What the profile tool needs of the world around it; the tests give their own.
struct ToolServices {
    platform::FileSystem& files;
    std::function<bool()> inputIsTerminal;
    std::function<std::optional<std::string>()> readSecretLine;
    std::mt19937& random;  // draws key offsets and fillers of stored passwords
    std::ostream& out;     // results
    std::ostream& err;     // messages and prompts
    ProfileKey key;
    // The services of a sensor run on this machine over the given files and output, for the
    // diagnose command; their executable path is the profile tool's own.
    std::function<RunServices(platform::FileSystem&, platform::OutputSink&)> sensorServices = {};
    // The clock by which diagnose times the sensor's steps.
    std::function<std::chrono::steady_clock::time_point()> clock = [] {
        return std::chrono::steady_clock::now();
    };
    // Whether a folder is the working folder, for a diagnosis run where PRTG never runs it.
    std::function<bool(const std::string&)> isWorkingFolder = platform::IsWorkingFolder;
    // The profile tool's own path, beside which the sensor and its settings file lie.
    std::function<std::string()> executablePath = platform::ExecutablePath;
};

// Writes the message as one line to the message stream, after "trevalunda-profile: ".
void WriteMessage(ToolServices& services, const std::string& message);

}  // namespace trevalunda::tool
