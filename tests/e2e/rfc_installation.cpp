#include "e2e/rfc_installation.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <utility>

namespace trevalunda::testing {

namespace fs = std::filesystem;

std::string StandInFile(RfcKind kind) {
    return kind == RfcKind::Classic ? TREVALUNDA_RFCSIM_FILE : TREVALUNDA_RFCSIM_NW_FILE;
}

std::vector<std::string> IcuStandInFiles() {
    std::vector<std::string> files;
    std::stringstream names(TREVALUNDA_RFCSIM_NW_ICU_FILES);
    // Splits the comma-separated list, so "a,b" gives two names, "a," gives one, and an empty list
    // gives none.
    for (std::string name; std::getline(names, name, ',');) {
        files.push_back(name);
    }
    return files;
}

std::vector<std::string> StandInFiles(RfcKind kind) {
    std::vector<std::string> files{StandInFile(kind)};
    // An empty companion name adds no entry.
    if (kind == RfcKind::NetWeaver && !std::string(TREVALUNDA_RFCSIM_NW_COMPANION_FILE).empty()) {
        files.emplace_back(TREVALUNDA_RFCSIM_NW_COMPANION_FILE);
    }
    if (kind == RfcKind::NetWeaver) {
        for (std::string& icu : IcuStandInFiles()) {
            files.push_back(std::move(icu));
        }
    }
    return files;
}

std::string KindName(const ::testing::TestParamInfo<RfcKind>& info) {
    return info.param == RfcKind::Classic ? "Classic" : "NetWeaver";
}

// Parallel=1 makes the NetWeaver setup serve one system at a time; the last setup, side by side,
// keeps the default.
std::vector<MultiSystemSetup> MultiSystemSetups() {
    return {{RfcKind::Classic, "", "Classic"},
            {RfcKind::NetWeaver, "Parallel=1\n", "NetWeaverOneByOne"},
            {RfcKind::NetWeaver, "", "NetWeaverSideBySide"}};
}

void PrintTo(RfcKind kind, std::ostream* out) {
    *out << (kind == RfcKind::Classic ? "Classic" : "NetWeaver");
}

void PrintTo(const MultiSystemSetup& setup, std::ostream* out) {
    *out << setup.name;
}

std::string SetupName(const ::testing::TestParamInfo<MultiSystemSetup>& info) {
    return info.param.name;
}

RfcInstallation::RfcInstallation(RfcKind kind, std::string standingSettings)
    : kind_(kind), standingSettings_(std::move(standingSettings)) {
    // Overwriting lets a folder that already holds the files take fresh copies instead of
    // throwing.
    for (const std::string& file : StandInFiles(kind)) {
        fs::copy_file(BuildFolder() / file, CustomSensorFolder() / file,
                      fs::copy_options::overwrite_existing);
    }
    // Writes a settings file at once, so a run works even when the test never calls Settings.
    Settings("");
}

void RfcInstallation::Settings(const std::string& extraLines) {
    WriteInSensorFolder("trevalunda.ini",
                        "RfcLibrary=" + StandInFile(kind_) + "\n" + standingSettings_ + extraLines);
}

void RfcInstallation::Landscape(const std::string& text) {
    // Write takes paths below the drive root, so the working folder is made relative to the drive.
    Write(fs::relative(WorkingFolder(), Drive()) / "rfcsim.ini", text);
}

void RfcInstallation::Profile(const std::string& fileName, const ProfileValues& values) {
    WriteInSensorFolder(fileName, ProfileText(values));
}

std::string RfcInstallation::ReadWorking(const std::string& name) const {
    std::ifstream in(WorkingFolder() / name, std::ios::binary);
    // Binary keeps line endings as written; a missing file reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool RfcInstallation::HasWorking(const std::string& name) const {
    return fs::exists(WorkingFolder() / name);
}

std::string SystemSection(const std::string& name, const std::string& extraLines, int lockWaiters) {
    std::string host = "sap" + name;
    // Lowercases the host, so "PRD" gives "sapprd".
    for (char& c : host) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The trailing blank line lets sections be concatenated.
    return "[" + name + "]\n" + "Destination=" + name + "\nHost=" + host +
           "\nSystemNumber=0\nClient=100\nUser=MONITOR\nPassword=secret\n"
           "DatabaseSystem=ORACLE\nHostName=h" +
           name + "\nLockWaiters=" + std::to_string(lockWaiters) + "\n" + extraLines + "\n";
}

std::string WithoutTimes(const std::string& output) {
    // "12:34:56" becomes "hh:mm:ss"; the static regex is compiled once.
    static const std::regex kTime("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(output, kTime, "hh:mm:ss");
}

std::string WithoutDurations(const std::string& output) {
    // The word boundaries leave "x12 ms" and "12 msec" untouched, while "took 12 ms" becomes "took
    // n ms".
    static const std::regex kDuration("\\b[0-9]+ ms\\b");
    return std::regex_replace(output, kDuration, "n ms");
}

}  // namespace trevalunda::testing
