// Arms the deadline alarm 100 ms ahead and waits past the deadline, for the tests of the alarm:
//   trevalunda_deadline_alarm_probe answer|withdrawn|held LOG-FILE
// The alarm's answer is "answer\n" on standard output and the line "0 answer \n" appended to
// the log file. answer: the program waits, and the alarm answers and ends it with exit code 2.
// withdrawn: the program begins its own answer, waits past the deadline and writes "run\n".
// held: the program holds the alarm off across the deadline while it writes "piece\n": the
// alarm answers once the hold ends.

#include <chrono>
#include <string_view>
#include <thread>

#include "platform/deadline.h"
#include "platform/output_sink.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    using namespace trevalunda::platform;
    using namespace std::chrono_literals;
    if (argc != 3) {
        return 3;
    }
    PrepareProcess();
    const std::string_view mode = argv[1];
    const auto deadline = std::chrono::steady_clock::now() + 100ms;
    const auto alarm = ArmDeadlineAlarm(deadline, {"answer\n", argv[2], "0 answer \n"});
    if (!alarm) {
        return 4;
    }
    StandardOutputSink standardOutput;
    SharedOutput out(standardOutput);
    out.AnswerBy(alarm.get());
    if (mode == "withdrawn") {
        const OutputHold answer = out.BeginAnswer();
        std::this_thread::sleep_until(deadline + 300ms);
        out.Write("run\n");
        out.Flush();
        return 0;
    }
    if (mode == "held") {
        const AlarmHoldOff hold(alarm.get());
        std::this_thread::sleep_until(deadline + 300ms);
        out.Write("piece\n");
    }
    std::this_thread::sleep_until(deadline + 30s);
    out.Write("no answer\n");
    return 0;
}
