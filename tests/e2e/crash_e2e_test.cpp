// A crash inside the RFC library still gives PRTG a document: the crash guard in a program of
// its own, then the sensor with stand-ins that crash in each step (and a library whose loading
// crashes), one system and a listing one by one and side by side. The run log gets the message
// too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/rfc_installation.h"
#include "platform/byte_reader.h"
#include "platform/process.h"
#include "support/library_bytes.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

TEST(CrashGuardTest, AnswersForACrashInsideTheLibraryAlone) {
    const bool windows = platform::UsesWindowsLibraries();
    struct Case {
        const char* mode;
        std::string output;
        int exitCode;  // -1: the program did not end normally
        std::string log;
    } cases[] = {
        {"inside", "answer\n", 2, "0 answer \n"},
        {"divide", "answer\n", 2, "0 answer \n"},
        {"overflow", "answer\n", 2, "0 answer \n"},
        {"thread", "answer\n", 2, "0 answer \n"},
        {"held", "piece\nanswer\n", 2, "0 answer \n"},
        {"answered", "run\n", 0, ""},
        {"left", "", -1, ""},
        {"outside", "", -1, ""},
        // abort() of the C runtime on Windows ends the program without an exception.
        {"abort", windows ? "" : "answer\n", windows ? 3 : 2, windows ? "" : "0 answer \n"},
    };
    for (const Case& c : cases) {
        const Installation installation;
        const fs::path log = installation.Drive() / "crash.log";
        ChildRun run;
        run.program = (BuildFolder() /
                       (std::string("trevalunda_crash_guard_probe") + TREVALUNDA_EXECUTABLE_SUFFIX))
                          .string();
        run.arguments = {c.mode, log.string()};
        const ChildResult result = RunChildProcess(run);
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << c.mode;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.mode << ": " << result.errors;
        EXPECT_EQ(FileBytes(log), c.log) << c.mode;
    }
}

std::string Crashed(const std::string& library, const std::string& step) {
    return "Error 1062: The RFC library " + library + " crashed in " + step + "...";
}

struct StepCase {
    std::string name;
    std::string keys;  // the crashing system's landscape lines
    std::string step;  // as the message names it
    // A listed system's channel goes out before its close: a close that crashes has it written.
    bool measuredFirst;
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<StepCase> StepCases() {
    return {
        {"Logon", "Crash=logon", "logon", false},
        {"SystemInfo", "Crash=RFC_SYSTEM_INFO", "RFC_SYSTEM_INFO", false},
        {"LockWaiters", "Crash=S_DB_EXCLUSIVE_LOCK_WAITERS", "S_DB_EXCLUSIVE_LOCK_WAITERS", false},
        {"Close", "Crash=close\nCloseMilliseconds=500", "close", true}};
}

class SingleSystemCrashTest : public ::testing::TestWithParam<std::tuple<RfcKind, StepCase>> {};

std::string SingleCrashName(const ::testing::TestParamInfo<std::tuple<RfcKind, StepCase>>& info) {
    return KindName({std::get<0>(info.param), info.index}) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, SingleSystemCrashTest,
                         ::testing::Combine(::testing::Values(RfcKind::Classic, RfcKind::NetWeaver),
                                            ::testing::ValuesIn(StepCases())),
                         SingleCrashName);

TEST_P(SingleSystemCrashTest, GivesTheErrorDocument) {
    const auto& [kind, c] = GetParam();
    RfcInstallation installation(kind);
    installation.Landscape(SystemSection("PRD", c.keys));
    installation.Profile("PRD.P00");
    const ChildResult result = installation.Run({"PRD", ",SYSLOG"});
    const std::string message = Crashed(StandInFile(kind), c.step);
    EXPECT_EQ(result.output, ErrorDocumentFor(message)) << result.errors;
    EXPECT_EQ(result.exitCode, 2) << result.errors;
    EXPECT_TRUE(installation.ReadWorking("trevalunda.log").ends_with("0 " + message + " \n"));
    EXPECT_NE(installation.Journal().find("Crash " + c.step), std::string::npos);
}

// The channels written before stay; the document is completed with the message.
class MultiSystemCrashTest
    : public ::testing::TestWithParam<std::tuple<MultiSystemSetup, StepCase>> {};

std::string MultiCrashName(
    const ::testing::TestParamInfo<std::tuple<MultiSystemSetup, StepCase>>& info) {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EverySetup, MultiSystemCrashTest,
                         ::testing::Combine(::testing::ValuesIn(MultiSystemSetups()),
                                            ::testing::ValuesIn(StepCases())),
                         MultiCrashName);

TEST_P(MultiSystemCrashTest, CompletesTheDocumentAfterTheChannelsWritten) {
    const auto& [setup, c] = GetParam();
    RfcInstallation installation(setup);
    // QAS answers once PRD's channel is out, side by side too.
    installation.Landscape(SystemSection("PRD", "", 3) +
                           SystemSection("QAS", c.keys + "\nLogonMilliseconds=500", 1));
    installation.Profile("PRD.P00");
    installation.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
                                     "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                     "Trevalunda\",Alias\r\n");
    const ChildResult result = installation.Run({"GLOBAL", "LOCKS"});
    const std::string qas =
        c.measuredFirst ? "\n<Result><Channel>QAS</Channel>\n<Value>1</Value></Result>\n" : "";
    EXPECT_EQ(result.output,
              AsStandardOutput("\n<Prtg>\n\n\n<Result><Channel>PRD</Channel>\n<Value>3</Value>"
                               "</Result>\n" +
                               qas + "<Error>1</Error>\n<Text>" +
                               Crashed(StandInFile(setup.kind), c.step) + "</Text>\n</Prtg>\n"))
        << result.errors;
    EXPECT_EQ(result.exitCode, 2) << result.errors;
}

// A library whose loading crashes, named in the settings or found as the default library.
TEST(LoadingCrashTest, GivesTheErrorDocument) {
    const std::string probe = TREVALUNDA_PROBE_CRASH_LOADING_FILE;
    for (const char* arguments : {"PRD", "GLOBAL"}) {
        RfcInstallation installation(RfcKind::Classic);
        installation.Profile("PRD.P00");
        installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                         "# GSNG: LOCKS     : PRD.P00#\r\n"
                                         "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                         "Trevalunda\",Alias\r\n");
        fs::copy_file(BuildFolder() / probe, installation.CustomSensorFolder() / probe);
        installation.WriteInSensorFolder("trevalunda.ini", "RfcLibrary=" + probe + "\n");
        const std::string message = Crashed(probe, "loading");
        const bool single = std::string(arguments) == "PRD";
        const ChildResult result = installation.Run(
            single ? std::vector<std::string>{"PRD"} : std::vector<std::string>{"GLOBAL", "LOCKS"});
        EXPECT_EQ(result.output, single ? ErrorDocumentFor(message)
                                        : AsStandardOutput("\n<Prtg>\n\n<Error>1</Error>\n<Text>" +
                                                           message + "</Text>\n</Prtg>\n"))
            << arguments << ": " << result.errors;
        EXPECT_EQ(result.exitCode, 2) << arguments;
    }
}

// Side by side, a system given up is cancelled from the run's thread: a crash of the library's
// cancel is a crash in the close.
TEST(SideBySideCrashTest, CrashOfTheCancelIsACrashInTheClose) {
    RfcInstallation installation(RfcKind::NetWeaver, "SystemTimeout=1\n");
    installation.Landscape(SystemSection("PRD", "", 3) +
                           SystemSection("QAS", "Hang=RFC_SYSTEM_INFO\nCrash=cancel", 1));
    installation.Profile("PRD.P00");
    installation.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
                                     "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                     "Trevalunda\",Alias\r\n");
    const ChildResult result = installation.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(
        result.output,
        AsStandardOutput("\n<Prtg>\n\n\n<Result><Channel>PRD</Channel>\n<Value>3</Value>"
                         "</Result>\n<Error>1</Error>\n<Text>" +
                         Crashed(StandInFile(RfcKind::NetWeaver), "close") + "</Text>\n</Prtg>\n"));
    EXPECT_EQ(result.exitCode, 2);
}

// Once the run has answered, a crash in a close that it still waits for writes nothing more:
// the process ends with the run's exit code.
TEST(SideBySideCrashTest, CrashAfterTheAnswerKeepsTheAnswer) {
    RfcInstallation installation(RfcKind::NetWeaver);
    installation.Landscape(SystemSection("PRD", "", 3) +
                           SystemSection("MSQ", "DatabaseSystem=MSSQL\nLogonMilliseconds=300", 1) +
                           SystemSection("QAS", "CloseMilliseconds=1500\nCrash=close", 2));
    installation.Profile("PRD.P00");
    installation.Profile("MSQ.P00", {.destination = "MSQ", .hostname = "sapmsq"});
    installation.Profile("QAS.P00", {.destination = "QAS", .hostname = "sapqas"});
    installation.WriteInSensorFolder("SAP Vantorix.Gbl",
                                     "# GSNG: LOCKS     : PRD.P00#MSQ.P00#QAS.P00#\r\n"
                                     "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP "
                                     "Trevalunda\",Alias\r\n");
    const ChildResult result = installation.Run({"GLOBAL", "LOCKS"});
    EXPECT_EQ(result.output,
              AsStandardOutput("\n<Prtg>\n\n\n<Result><Channel>PRD</Channel>\n<Value>3</Value>"
                               "</Result>\n<Error>1</Error>\n<Text>Error 1018: DataBase mismatch "
                               "!</Text>\n</Prtg>\n"));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(installation.Journal().find("Crash close"), std::string::npos)
        << installation.Journal();
}

// The bytes of a library whose change makes the system's loader or the library crash rather
// than refuse it: the sizes of its first writable segment (ELF) or section (PE) as the headers
// give them, every bit in turn; and every `stride`th byte of the tables that the loader reads while
// it relocates the library and looks up its functions (ELF: the dynamic symbols, the
// relocations, the dynamic section and the GNU hash table; PE: the export, import and base
// relocation tables), all its bits at once; a long table more sparsely.
struct Flip {
    std::uint64_t offset;
    unsigned mask;
};

std::vector<Flip> CrashProneFlips(const std::string& library, std::uint64_t stride) {
    const platform::ByteReader file(library);
    std::vector<Flip> flips;
    const auto everyBit = [&flips](std::uint64_t from, std::uint64_t length) {
        for (std::uint64_t offset = from; offset < from + length; ++offset) {
            for (const unsigned mask : {1U, 2U, 4U, 8U, 16U, 32U, 64U, 128U, 255U}) {
                flips.push_back({offset, mask});
            }
        }
    };
    // A table takes at most tableFlips copies: a sanitizer's build of the library carries
    // relocations by the megabyte, which at the stride would take hours of runs.
    constexpr std::uint64_t tableFlips = 128;
    const auto everyStride = [&flips, stride](std::uint64_t from, std::uint64_t length) {
        const std::uint64_t step = std::max(stride, length / tableFlips);
        for (std::uint64_t offset = from; offset < from + length; offset += step) {
            flips.push_back({offset, 0xFFU});
        }
    };
    if (file.StartsWith("\177ELF")) {
        for (std::uint64_t i = 0; i < file.U16(56); ++i) {
            const std::uint64_t entry = file.U64(32) + i * file.U16(54);
            if (file.U32(entry) == 1 && (file.U32(entry + 4) & 2U) != 0) {
                everyBit(entry + 32, 16);  // p_filesz, p_memsz
                break;
            }
        }
        for (std::uint64_t i = 0; i < file.U16(60); ++i) {
            const std::uint64_t section = file.U64(40) + i * file.U16(58);
            const std::uint64_t type = file.U32(section + 4);
            if (type == 11 || type == 4 || type == 6 || type == 0x6FFFFFF6) {
                everyStride(file.U64(section + 24), file.U64(section + 32));
            }
        }
        return flips;
    }
    const std::uint64_t signature = file.U32(0x3C);
    const std::uint64_t optional = signature + 24;
    const std::uint64_t sections = optional + file.U16(signature + 20);
    const std::uint64_t count = file.U16(signature + 6);
    const auto fileOffset = [&](std::uint64_t address) -> std::optional<std::uint64_t> {
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t section = sections + 40 * i;
            const std::uint64_t start = file.U32(section + 12);
            if (address >= start && address < start + file.U32(section + 16)) {
                return address - start + file.U32(section + 20);
            }
        }
        return std::nullopt;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t section = sections + 40 * i;
        if ((file.U32(section + 36) & 0x80000000U) != 0) {
            everyBit(section + 8, 4);   // VirtualSize
            everyBit(section + 16, 4);  // SizeOfRawData
            break;
        }
    }
    for (const std::uint64_t directory : {0U, 1U, 5U}) {
        const std::uint64_t entry = optional + 112 + 8 * directory;
        if (const auto offset = fileOffset(file.U32(entry))) {
            everyStride(*offset, file.U32(entry + 4));
        }
    }
    return flips;
}

// The sensor run in the installation, however it ends: a run that ends by a signal or an
// exception is one of the outcomes counted, not a failure of the test.
ChildResult RunSensor(const RfcInstallation& installation) {
    ChildRun run;
    run.program = (installation.CustomSensorFolder() /
                   (std::string("trevalunda") + TREVALUNDA_EXECUTABLE_SUFFIX))
                      .string();
    run.arguments = {"PRD"};
    run.workingFolder = installation.WorkingFolder().string();
    if (!DrivesAreReal()) {
        run.environment.emplace_back("TREVALUNDA_DRIVE_ROOT", installation.Drive().string());
    }
    return RunChildProcess(run);
}

// Every copy damaged so gives PRTG a document: PRD measured, an error document (the library
// refused with Error 1050 or 1051, a step that failed, or, where the library crashes, Error
// 1062), or the library's own report (exit code 1). A library that crashes only at the
// process's end, in its own end once the document is out, keeps the document.
TEST(DamagedLibraryCrashTest, EveryRunGivesADocument) {
    RfcInstallation installation(RfcKind::Classic);
    installation.Landscape(SystemSection("PRD"));
    installation.Profile("PRD.P00");
    const fs::path installed = installation.CustomSensorFolder() / StandInFile(RfcKind::Classic);
    const std::string library = FileBytes(installed);
    const ChildResult measured = RunSensor(installation);
    ASSERT_EQ(measured.exitCode, 0) << measured.output;
    const std::string errorStart = ErrorDocumentFor("");
    const std::string errorEnd = errorStart.substr(errorStart.find("</Text>"));
    const std::vector<Flip> flips =
        CrashProneFlips(library, platform::UsesWindowsLibraries() ? 256 : 32);
    ASSERT_GT(flips.size(), 50U);
    std::map<std::string, int> seen;
    std::string undocumented;
    for (const Flip& flip : flips) {
        std::string copy = library;
        copy[flip.offset] =
            static_cast<char>(static_cast<unsigned char>(copy[flip.offset]) ^ flip.mask);
        installation.Write(fs::relative(installed, installation.Drive()), copy);
        const ChildResult result = RunSensor(installation);
        const std::string& out = result.output;
        const std::size_t text = out.find("<Text>Error 10");
        std::string outcome;
        if (result.exitCode == 0 && out == measured.output) {
            outcome = "measured";
        } else if (result.exitCode == 2 &&
                   out.starts_with(errorStart.substr(0, errorStart.find("<Text>"))) &&
                   text != std::string::npos && out.ends_with(errorEnd)) {
            const std::size_t crashed = out.find("crashed in ");
            outcome = crashed != std::string::npos
                          ? out.substr(crashed, out.find("...</Text>") - crashed)
                          : out.substr(text + 6, 10);
        } else if (result.exitCode == 1 && out.starts_with("RFC error")) {
            outcome = "the library's report";
        } else if (result.exitCode == -1 && out == measured.output) {
            outcome = "measured, crashed at the process's end";
        } else {
            char name[40];
            std::snprintf(name, sizeof name, "byte 0x%llx ^ 0x%02x",
                          static_cast<unsigned long long>(flip.offset), flip.mask);
            undocumented += std::string(name) + ": exit code " + std::to_string(result.exitCode) +
                            ", " + out.substr(0, 80) + " " + result.errors.substr(0, 120) + "\n";
            continue;
        }
        ++seen[outcome];
    }
    std::string summary;
    for (const auto& [outcome, count] : seen) {
        summary += std::to_string(count) + " x " + outcome + "\n";
    }
    EXPECT_EQ(undocumented, "") << "of " << flips.size() << " copies:\n" << summary;
}

}  // namespace
}  // namespace trevalunda::testing
