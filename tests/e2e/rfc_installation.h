#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/installation.h"
#include "support/profiles.h"

namespace trevalunda::testing {

// The kinds of RFC library, each with its stand-in: rfcsim for the classic library, rfcsimnw
// (with its companion library on Windows) for SAP's NetWeaver RFC library.
enum class RfcKind { Classic, NetWeaver };

// The stand-in's file name, and the file names it needs beside it.
std::string StandInFile(RfcKind kind);
std::vector<std::string> StandInFiles(RfcKind kind);
// The stand-ins of the ICU libraries that rfcsimnw looks for on Windows (none elsewhere).
std::vector<std::string> IcuStandInFiles();

// For the names of parameterized tests.
std::string KindName(const ::testing::TestParamInfo<RfcKind>& info);
void PrintTo(RfcKind kind, std::ostream* out);

// How the tests of multi-system runs serve their systems: the classic library one after
// another, and the NetWeaver library one at a time (Parallel=1) and side by side (the
// default). Every setup must write the same bytes.
struct MultiSystemSetup {
    RfcKind kind;
    std::string settings;  // lines that every settings file of the test holds
    std::string name;
};
std::vector<MultiSystemSetup> MultiSystemSetups();
// Shown by its name in the test's messages.
void PrintTo(const MultiSystemSetup& setup, std::ostream* out);
std::string SetupName(const ::testing::TestParamInfo<MultiSystemSetup>& info);

// An installation whose settings name a stand-in RFC library, with its landscape in the
// working folder.
class RfcInstallation : public Installation {
  public:
    explicit RfcInstallation(RfcKind kind = RfcKind::Classic, std::string standingSettings = "");
    explicit RfcInstallation(const MultiSystemSetup& setup)
        : RfcInstallation(setup.kind, setup.settings) {}

    RfcKind Kind() const { return kind_; }

    // The installation's settings file, naming rfcsim, the standing settings and any further
    // lines.
    void Settings(const std::string& extraLines);
    void Landscape(const std::string& text);
    void Profile(const std::string& fileName, const ProfileValues& values = {});

    std::string ReadWorking(const std::string& name) const;
    bool HasWorking(const std::string& name) const;
    std::string Journal() const { return ReadWorking("rfcsim.journal"); }

  private:
    RfcKind kind_;
    std::string standingSettings_;
};

// A landscape section for a system reachable with the default test profile's data.
std::string SystemSection(const std::string& name, const std::string& extraLines = "",
                          int lockWaiters = 5);

// The output with every time of day ("hh:mm:ss") replaced by "hh:mm:ss".
std::string WithoutTimes(const std::string& output);

// The output with every duration in milliseconds ("12 ms") replaced by "n ms".
std::string WithoutDurations(const std::string& output);

}  // namespace trevalunda::testing
