// A library whose headers are damaged loads or is refused with a reason (Error 1050), but never
// crashes the system's loader: every byte of the headers of a real library, changed in turn,
// each copy loaded by a program of its own, so that a crash shows as that program's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/installation.h"
#include "platform/byte_reader.h"
#include "support/library_bytes.h"

namespace trevalunda::testing {
namespace {

namespace fs = std::filesystem;

// The bytes of the headers that the loader reads, as ranges of offsets: ELF: the file header
// and the program headers; PE: the DOS header, and the PE headers with the section table.
std::vector<std::pair<std::uint64_t, std::uint64_t>> HeaderRanges(const std::string& library) {
    const platform::ByteReader file(library);
    if (file.StartsWith("\177ELF")) {
        return {{0, 64}, {file.U64(32), file.U64(32) + file.U16(54) * file.U16(56)}};
    }
    const std::uint64_t signature = file.U32(0x3C);
    const std::uint64_t sections = signature + 24 + file.U16(signature + 20);
    return {{0, 64}, {signature, sections + 40 * file.U16(signature + 6)}};
}

// One changed byte of a copy of the library: each of its bits flipped in turn, and all of them.
struct Damage {
    std::uint64_t offset;
    unsigned mask;  // the bits of the byte that are flipped

    std::string Name() const {
        char text[40];
        std::snprintf(text, sizeof text, "byte 0x%llx ^ 0x%02x",
                      static_cast<unsigned long long>(offset), mask);
        return text;
    }
};

std::vector<Damage> EveryDamage(const std::string& library) {
    std::vector<Damage> damages;
    for (const auto& [from, to] : HeaderRanges(library)) {
        for (std::uint64_t offset = from; offset < to; ++offset) {
            for (const unsigned mask :
                 {0x01U, 0x02U, 0x04U, 0x08U, 0x10U, 0x20U, 0x40U, 0x80U, 0xFFU}) {
                damages.push_back({offset, mask});
            }
        }
    }
    return damages;
}

// The outcome of loading each of the files, one after another in one run of the loading
// program: the program's line for each ("loaded" or why not), as far as it came.
std::vector<std::string> LoadInOneRun(const std::vector<fs::path>& files, bool& crashed) {
    ChildRun run;
    run.program =
        (BuildFolder() / (std::string("trevalunda_load_libraries") + TREVALUNDA_EXECUTABLE_SUFFIX))
            .string();
    for (const fs::path& file : files) {
        run.input += file.string() + "\n";
    }
    const ChildResult result = RunChildProcess(run);
    std::vector<std::string> outcomes;
    std::size_t start = 0;
    for (std::size_t end = result.output.find('\n'); end != std::string::npos;
         start = end + 1, end = result.output.find('\n', start)) {
        std::string line = result.output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t named = files[outcomes.size()].string().size() + 2;
        outcomes.push_back(line.substr(std::min(named, line.size())));
    }
    crashed = result.exitCode != 0;
    return outcomes;
}

// The outcome of loading each file: its line of the loading program, or "crashed" for the
// library that ended the program. The program goes on with the files after it in a new run.
// A library that ends the program only after others loaded before it is loaded again alone:
// when it then loads, the library loaded last before it left the process damaged.
std::vector<std::string> LoadEach(const std::vector<fs::path>& files) {
    std::vector<std::string> outcomes;
    while (outcomes.size() < files.size()) {
        bool crashed = false;
        const std::vector<fs::path> rest(files.begin() + static_cast<long>(outcomes.size()),
                                         files.end());
        std::vector<std::string> more = LoadInOneRun(rest, crashed);
        outcomes.insert(outcomes.end(), more.begin(), more.end());
        if (!crashed || outcomes.size() == files.size()) {
            continue;
        }
        bool crashedAlone = false;
        LoadInOneRun({files[outcomes.size()]}, crashedAlone);
        const auto lastLoaded = std::find(outcomes.rbegin(), outcomes.rend(), "loaded");
        if (crashedAlone || more.empty() || lastLoaded == outcomes.rend()) {
            outcomes.push_back("crashed");
        } else {
            *lastLoaded = "crashed after it loaded";
        }
    }
    return outcomes;
}

TEST(DamagedLibraryTest, EveryChangedHeaderByteLoadsOrIsRefused) {
    const std::string library = FileBytes(BuildFolder() / TREVALUNDA_PROBE_LIBRARY_FILE);
    const std::string extension = fs::path(TREVALUNDA_PROBE_LIBRARY_FILE).extension().string();
    const std::vector<Damage> damages = EveryDamage(library);
    ASSERT_GT(damages.size(), 9U * 64) << "the headers of " << TREVALUNDA_PROBE_LIBRARY_FILE;

    Installation installation;  // a drive of its own, on which the copies lie
    const fs::path folder = "Libraries";
    std::vector<fs::path> files{installation.Write(folder / ("undamaged" + extension), library)};
    for (std::size_t i = 0; i < damages.size(); ++i) {
        std::string copy = library;
        char& changed = copy[damages[i].offset];
        changed = static_cast<char>(static_cast<unsigned char>(changed) ^ damages[i].mask);
        files.push_back(installation.Write(folder / (std::to_string(i) + extension), copy));
    }
    const std::vector<std::string> outcomes = LoadEach(files);

    ASSERT_EQ(outcomes.size(), files.size());
    EXPECT_EQ(outcomes[0], "loaded") << "the library as it was built";
    std::map<std::string, int> seen;
    std::string crashes;
    for (std::size_t i = 0; i < damages.size(); ++i) {
        ++seen[outcomes[i + 1]];
        if (outcomes[i + 1].starts_with("crashed")) {
            crashes += damages[i].Name() + ": " + outcomes[i + 1] + "\n";
        }
    }
    std::string summary;
    for (const auto& [outcome, count] : seen) {
        summary += std::to_string(count) + " x " + outcome + "\n";
    }
    EXPECT_EQ(crashes, "") << "of " << damages.size() << " copies:\n" << summary;
}

}  // namespace
}  // namespace trevalunda::testing
