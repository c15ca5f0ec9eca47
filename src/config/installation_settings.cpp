#include "config/installation_settings.h"

#include <limits>
#include <string>
#include <utility>

#include "base/text.h"
#include "base/word_table.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"

namespace trevalunda {
namespace {

// Blanks and tabs around keys and values do not count.
std::string_view Trim(std::string_view text) {
    return trevalunda::Trim(text, " \t");
}

// A value written in double quotes stands for the text inside them; a lone or unbalanced
// quote is part of the value.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string Where(std::string_view fileName, int lineNumber) {
    return " in " + std::string(fileName) + " line " + std::to_string(lineNumber) + "...";
}

// Where a setting stands, for its messages.
struct SettingLine {
    std::string_view fileName;
    int lineNumber = 0;
};

Status SetOutputMode(std::string_view value, const SettingLine& where,
                     InstallationSettings& settings) {
    const auto mode = OutputModeFromWord(value);
    if (!mode) {
        return Fatal::Numbered(1042, "Unknown OutputMode " + std::string(value) + " in " +
                                         std::string(where.fileName) + " line " +
                                         std::to_string(where.lineNumber) +
                                         " (valid: " + OutputModeWordList() + ")...");
    }
    settings.outputMode = *mode;
    return std::nullopt;
}

Status SetRfcLibrary(std::string_view value, const SettingLine&, InstallationSettings& settings) {
    settings.rfcLibrary = value;
    return std::nullopt;
}

// A whole number in decimal digits alone, from `lowest` to `highest`; nothing otherwise.
std::optional<int> NumberWithin(std::string_view text, int lowest, int highest) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    if (number < lowest || number > highest) {
        return std::nullopt;
    }
    return number;
}

// Whole seconds from 0 (no limit) to an hour.
constexpr int kLongestSeconds = 3600;

// The message of a setting whose value the sensor refuses: "Error <number>: Invalid <key>
// <value> in <file> line <n>...".
Fatal InvalidValue(int number, std::string_view key, std::string_view value,
                   const SettingLine& where) {
    return Fatal::Numbered(number, "Invalid " + std::string(key) + " " + std::string(value) +
                                       Where(where.fileName, where.lineNumber));
}

Status SetNumber(std::string_view value, const SettingLine& where, int messageNumber,
                 std::string_view key, int lowest, int highest, int& setting) {
    const std::optional<int> number = NumberWithin(value, lowest, highest);
    if (!number) {
        return InvalidValue(messageNumber, key, value, where);
    }
    setting = *number;
    return std::nullopt;
}

Status SetTimeout(std::string_view value, const SettingLine& where,
                  InstallationSettings& settings) {
    return SetNumber(value, where, 1043, "Timeout", 0, kLongestSeconds, settings.timeoutSeconds);
}

Status SetParallel(std::string_view value, const SettingLine& where,
                   InstallationSettings& settings) {
    constexpr int kMostSystemsAtOnce = 64;
    return SetNumber(value, where, 1049, "Parallel", 1, kMostSystemsAtOnce,
                     settings.parallelSystems);
}

Status SetSystemTimeout(std::string_view value, const SettingLine& where,
                        InstallationSettings& settings) {
    return SetNumber(value, where, 1052, "SystemTimeout", 0, kLongestSeconds,
                     settings.systemTimeoutSeconds);
}

// A whole number of 0 or more in decimal digits alone, within the range of the lock count.
std::optional<std::uint32_t> WholeNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        if (number > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(number);
}

Status SetLimit(std::string_view value, const SettingLine& where, int messageNumber,
                std::string_view key, std::optional<std::uint32_t>& limit) {
    limit = WholeNumber(value);
    if (!limit) {
        return InvalidValue(messageNumber, key, value, where);
    }
    return std::nullopt;
}

Status SetLockWarning(std::string_view value, const SettingLine& where,
                      InstallationSettings& settings) {
    return SetLimit(value, where, 1044, "LockWarning", settings.lockWarning);
}

Status SetLockError(std::string_view value, const SettingLine& where,
                    InstallationSettings& settings) {
    return SetLimit(value, where, 1045, "LockError", settings.lockError);
}

Status SetWaitWarning(std::string_view value, const SettingLine& where,
                      InstallationSettings& settings) {
    return SetLimit(value, where, 1055, "WaitWarning", settings.waitWarning);
}

Status SetWaitError(std::string_view value, const SettingLine& where,
                    InstallationSettings& settings) {
    return SetLimit(value, where, 1056, "WaitError", settings.waitError);
}

Status SetSummaryChannels(std::string_view value, const SettingLine& where,
                          InstallationSettings& settings) {
    if (EqualsIgnoringCase(value, "Yes")) {
        settings.summaryChannels = true;
    } else if (EqualsIgnoringCase(value, "No")) {
        settings.summaryChannels = false;
    } else {
        return InvalidValue(1046, "SummaryChannels", value, where);
    }
    return std::nullopt;
}

// The answers of the settings that say Yes or No.
constexpr std::pair<std::string_view, bool> kYesNo[] = {{"Yes", true}, {"No", false}};

Status SetSummaryNames(std::string_view value, const SettingLine& where,
                       InstallationSettings& settings) {
    const auto names = ValueIn(kYesNo, value, EqualsIgnoringCase);
    if (!names) {
        return InvalidValue(1058, "SummaryNames", value, where);
    }
    settings.summaryNames = *names;
    return std::nullopt;
}

// What a multi-system run does with a system on another database, by the setting's word.
constexpr std::pair<std::string_view, OtherDatabase> kOtherDatabaseChoices[] = {
    {"Stop", OtherDatabase::Stop},
    {"Skip", OtherDatabase::Skip},
};

Status SetOtherDatabase(std::string_view value, const SettingLine& where,
                        InstallationSettings& settings) {
    const auto choice = ValueIn(kOtherDatabaseChoices, value, EqualsIgnoringCase);
    if (!choice) {
        return InvalidValue(1059, "OtherDatabase", value, where);
    }
    settings.otherDatabase = *choice;
    return std::nullopt;
}

// The sources of the logon user and password by the word of the Credentials setting.
constexpr std::pair<std::string_view, CredentialSource> kCredentialSources[] = {
    {"Profile", CredentialSource::Profile},
    {"PrtgLinux", CredentialSource::PrtgLinux},
    {"PrtgWindows", CredentialSource::PrtgWindows},
};

Status SetCredentials(std::string_view value, const SettingLine& where,
                      InstallationSettings& settings) {
    const auto source = ValueIn(kCredentialSources, value, EqualsIgnoringCase);
    if (!source) {
        return InvalidValue(1048, "Credentials", value, where);
    }
    settings.credentials = *source;
    return std::nullopt;
}

// The settings an installation may make, by key (compared in any letter case).
struct SettingRule {
    std::string_view key;
    Status (*set)(std::string_view value, const SettingLine& where, InstallationSettings& settings);
};

constexpr SettingRule kSettingRules[] = {
    {"OutputMode", SetOutputMode},            // the front-end that reads the result
    {"RfcLibrary", SetRfcLibrary},            // the RFC library to load
    {"Timeout", SetTimeout},                  // seconds until the sensor answers in any case
    {"LockWarning", SetLockWarning},          // warning limit of the lock channels
    {"LockError", SetLockError},              // error limit of the lock channels
    {"WaitWarning", SetWaitWarning},          // warning limit of the longest-wait channels
    {"WaitError", SetWaitError},              // error limit of the longest-wait channels
    {"SummaryChannels", SetSummaryChannels},  // a multi-system run's counts as channels
    {"SummaryNames", SetSummaryNames},        // its summary names the unmeasured systems
    {"OtherDatabase", SetOtherDatabase},      // a listed system not on Oracle: stop or skip
    {"Credentials", SetCredentials},          // where a single system's user and password are
    {"Parallel", SetParallel},                // systems a multi-system run serves at once
    {"SystemTimeout", SetSystemTimeout},      // seconds one of them may take
};

const SettingRule* FindSettingRule(std::string_view key) {
    for (const SettingRule& rule : kSettingRules) {
        if (EqualsIgnoringCase(key, rule.key)) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

std::string_view CredentialSourceWord(CredentialSource source) {
    return WordIn(kCredentialSources, source);
}

std::string_view OtherDatabaseWord(OtherDatabase choice) {
    return WordIn(kOtherDatabaseChoices, choice);
}

std::string SettingsPathFor(std::string_view executablePath) {
    const std::string_view folder = platform::FolderOf(executablePath);
    std::string_view name = platform::FileNameOf(executablePath);
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::string(folder) + std::string(name) + ".ini";
}

Result<InstallationSettings> ParseInstallationSettings(std::string_view text,
                                                       std::string_view fileName) {
    InstallationSettings settings;
    platform::TextReader reader(text);
    while (auto piece = reader.Read(text.size())) {
        const int lineNumber = reader.LineNumber();
        platform::StripLineEnd(*piece);
        const std::string_view line = Trim(*piece);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        const auto equals = line.find('=');
        const std::string_view key = Trim(line.substr(0, equals));
        const SettingRule* rule = equals == std::string_view::npos ? nullptr : FindSettingRule(key);
        if (rule == nullptr) {
            return Fatal::Numbered(
                1041, "Unknown setting " + std::string(key) + Where(fileName, lineNumber));
        }
        const SettingLine where{fileName, lineNumber};
        const std::string_view value = Unquoted(Trim(UpToZeroByte(line.substr(equals + 1))));
        if (Status failed = rule->set(value, where, settings)) {
            return *failed;
        }
    }
    return settings;
}

Result<InstallationSettings> ReadInstallationSettings(const platform::FileSystem& files,
                                                      const std::string& path, bool* fileThere) {
    const platform::FileContent file = files.Read(path);
    const std::string_view fileName = platform::FileNameOf(path);
    if (fileThere != nullptr) {
        *fileThere = file.status != platform::ReadStatus::Missing;
    }
    switch (file.status) {
        case platform::ReadStatus::Missing:
            return InstallationSettings{};
        case platform::ReadStatus::Unreadable:
        case platform::ReadStatus::NotAFile:  // a folder in its place is no settings to ignore
            return Fatal::Numbered(1040,
                                   "Settings file " + std::string(fileName) + " cannot be read...");
        case platform::ReadStatus::Ok:
            break;
    }
    return ParseInstallationSettings(file.bytes, fileName);
}

}  // namespace trevalunda
