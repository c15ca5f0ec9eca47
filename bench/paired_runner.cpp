// Runs several programs in rounds, each once per round and in turn, so that every program meets
// the machine in the same state as the others (paired runs), and prints one line per run:
//   <round> <program index> <wall microseconds> <processor microseconds> <peak KiB>
//
//   trevalunda_bench_paired ROUNDS WORKING-FOLDER PROGRAM [ARGUMENTS...] [-- WORKING-FOLDER
//       PROGRAM [ARGUMENTS...]]...
//
// Each round starts with the next program of the list, so that no program always follows the
// same one. A run that ends with another exit code than 0 stops the benchmark.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"

namespace {

using trevalunda::testing::ChildResult;
using trevalunda::testing::ChildRun;

// The programs of the command line, each after its working folder, separated by "--".
std::vector<ChildRun> ProgramsOf(int argc, char** argv) {
    std::vector<ChildRun> programs;
    std::vector<std::string> words;
    const auto take = [&] {
        if (words.size() >= 2) {
            ChildRun run;
            run.workingFolder = words[0];
            run.program = words[1];
            run.arguments.assign(words.begin() + 2, words.end());
            programs.push_back(std::move(run));
        }
        words.clear();
    };
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--") {
            take();
        } else {
            words.emplace_back(argv[i]);
        }
    }
    take();
    return programs;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<ChildRun> programs = ProgramsOf(argc, argv);
    if (argc < 4 || programs.empty()) {
        std::fprintf(stderr,
                     "usage: %s ROUNDS WORKING-FOLDER PROGRAM [ARGUMENTS...] "
                     "[-- WORKING-FOLDER PROGRAM [ARGUMENTS...]]...\n",
                     argv[0]);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            const std::size_t index = (static_cast<std::size_t>(round) + turn) % programs.size();
            const auto started = std::chrono::steady_clock::now();
            const ChildResult result = trevalunda::testing::RunChildProcess(programs[index]);
            const auto elapsed = std::chrono::steady_clock::now() - started;
            if (result.exitCode != 0) {
                std::fprintf(stderr, "%s ended with exit code %d:\n%s\n",
                             programs[index].program.c_str(), result.exitCode,
                             result.output.c_str());
                return 1;
            }
            const long long wall =
                std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
            std::printf("%d %zu %lld %lld %zu\n", round, index, wall, result.processorMicroseconds,
                        result.peakMemoryKiB);
        }
    }
    return 0;
}
