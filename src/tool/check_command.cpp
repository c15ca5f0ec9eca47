#include "tool/check_command.h"

#include "base/text.h"
#include "config/installation_settings.h"
#include "platform/file_system.h"
#include "tool/profile_report.h"
#include "tool/report_lines.h"
#include "tool/settings_warnings.h"

namespace trevalunda::tool {
namespace {

// The settings file in the profile's folder, read as the sensor reads the one beside it: PRTG's
// custom-sensor folder holds the sensor, its settings and the profiles.
ProfileSettings SettingsBeside(const std::string& path, const platform::FileSystem& files) {
    ProfileSettings settings;
    const Result<InstallationSettings> read =
        ReadInstallationSettings(files, std::string(platform::FolderOf(path)) + settings.fileName);
    if (read.ok()) {
        settings.credentials = read.value().credentials;
    } else {
        settings.failure = read.fatal().message;
    }
    return settings;
}

bool IsSettingsFile(const std::string& path) {
    return EqualsIgnoringCase(platform::FileNameOf(path), ProfileSettings{}.fileName);
}

// The settings file as the sensor reads it, and the settings that it takes but that work
// against each other. True when the sensor takes them.
bool CheckSettings(const std::string& path, ToolServices& services) {
    ReportLines report(path);
    bool there = false;
    const Result<InstallationSettings> read =
        ReadInstallationSettings(services.files, path, &there);
    if (!read.ok()) {
        report.Add("the sensor refuses these settings: " + read.fatal().message);
        services.out << report.Take();
        return false;
    }
    report.Add(there ? "the sensor accepts these settings"
                     : "no such file; without it the sensor takes the default settings");
    for (const std::string& warning : SettingsWarnings(read.value())) {
        report.Add(warning);
    }
    services.out << report.Take();
    return true;
}

bool CheckProfile(const std::string& path, ToolServices& services) {
    const ProfileReport report =
        ReportProfile(path, services.files.Read(path), services.files.IsReadableByOthers(path),
                      services.key, SettingsBeside(path, services.files));
    services.out << report.text;
    return report.accepted;
}

}  // namespace

ToolExit RunCheck(const std::vector<std::string>& arguments, ToolServices& services) {
    for (const std::string& argument : arguments) {
        if (argument.rfind("--", 0) == 0) {
            WriteMessage(services, "check has no option " + argument);
            return ToolExit::Failure;
        }
    }
    bool allAccepted = true;
    for (const std::string& path : arguments) {
        const bool accepted =
            IsSettingsFile(path) ? CheckSettings(path, services) : CheckProfile(path, services);
        allAccepted = allAccepted && accepted;
    }
    return allAccepted ? ToolExit::Success : ToolExit::Refused;
}

}  // namespace trevalunda::tool
