#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/output_mode.h"
#include "base/result.h"

namespace trevalunda {

namespace platform {
class FileSystem;
}

// Where a single-system run takes the logon user and password from: the profile, or the
// environment variables that PRTG fills from the device's credentials for Linux or Windows
// systems.
enum class CredentialSource { Profile, PrtgLinux, PrtgWindows };

// The word of the setting "Credentials" for the source ("Profile", "PrtgLinux", "PrtgWindows").
std::string_view CredentialSourceWord(CredentialSource source);

// What a multi-system run does with a listed system that does not run on Oracle: end the run at
// its place with Error 1018, or count it as failed and go on with the next system.
enum class OtherDatabase { Stop, Skip };

// The word of the setting "OtherDatabase" for the choice ("Stop", "Skip").
std::string_view OtherDatabaseWord(OtherDatabase choice);

// What an installation sets in the optional settings file beside the executable.
struct InstallationSettings {
    OutputMode outputMode = OutputMode::Exexml;
    std::string rfcLibrary;  // empty: the platform's usual name of the RFC library
    // Seconds from the start of the run until the sensor answers in any case; 0: no deadline.
    // Below PRTG's own timeout of 60 seconds, so that the sensor's message reaches PRTG.
    int timeoutSeconds = 50;
    // The limits that the lock-count channels of the XML form carry; nothing: none written.
    std::optional<std::uint32_t> lockWarning;
    std::optional<std::uint32_t> lockError;
    // The limits, in seconds, that the longest-wait channels of the XML form carry; nothing: none
    // written.
    std::optional<std::uint32_t> waitWarning;
    std::optional<std::uint32_t> waitError;
    // A multi-system run of the lock item writes its counts as channels too.
    bool summaryChannels = false;
    // The summary text of a multi-system run names each listed system that got no value, and
    // why.
    bool summaryNames = false;
    OtherDatabase otherDatabase = OtherDatabase::Stop;
    CredentialSource credentials = CredentialSource::Profile;
    // With SAP's NetWeaver RFC library: how many systems a multi-system run serves at once, and
    // the seconds one of them may take from its logon to its close before it is given up (0: no
    // limit). The classic library serves one system after another.
    int parallelSystems = 8;
    int systemTimeoutSeconds = 20;
};

// The settings file of an executable: its base name with ".ini", in the same folder.
std::string SettingsPathFor(std::string_view executablePath);

// Parses "Key=Value" lines; blank lines and lines beginning with ";" or "#" are comments.
// Keys and the words of the settings match in any letter case. A value may be written in double
// quotes (Key="Value"). Messages name the file and the line.
Result<InstallationSettings> ParseInstallationSettings(std::string_view text,
                                                       std::string_view fileName);

// Reads the settings file at the path; a missing file means the defaults. With `fileThere`,
// notes whether there was a file at the path; the reading itself is the same.
Result<InstallationSettings> ReadInstallationSettings(const platform::FileSystem& files,
                                                      const std::string& path,
                                                      bool* fileThere = nullptr);

}  // namespace trevalunda
