// The deadline alarm in a program of its own: it answers in the program's place and ends it,
// says nothing once the program answers itself, and never answers while the program writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/installation.h"
#include "support/library_bytes.h"

namespace trevalunda::testing {
namespace {

TEST(DeadlineAlarmTest, AnswersInTheProgramsPlaceButNeverInsideAPiece) {
    struct Case {
        const char* mode;
        std::string output;
        int exitCode;
        std::string log;
    } cases[] = {
        {"answer", "answer\n", 2, "0 answer \n"},
        {"withdrawn", "run\n", 0, ""},
        {"held", "piece\nanswer\n", 2, "0 answer \n"},
    };
    for (const Case& c : cases) {
        const Installation installation;
        const std::filesystem::path log = installation.Drive() / "alarm.log";
        ChildRun run;
        run.program = (BuildFolder() / (std::string("trevalunda_deadline_alarm_probe") +
                                        TREVALUNDA_EXECUTABLE_SUFFIX))
                          .string();
        run.arguments = {c.mode, log.string()};
        const ChildResult result = RunChildProcess(run);
        EXPECT_EQ(result.output, AsStandardOutput(c.output)) << c.mode;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.mode;
        EXPECT_EQ(FileBytes(log), c.log) << c.mode;
    }
}

}  // namespace
}  // namespace trevalunda::testing
