// Installs the crash guard and crashes, for the tests of the guard:
//   trevalunda_crash_guard_probe MODE LOG-FILE
// The answer of a crash inside the library is "answer\n" on standard output and the line
// "0 answer \n" appended to the log file; the guard then ends the program with exit code 2.
//   inside    a fault inside the library (an invalid access to memory)
//   divide    a division by zero inside the library
//   overflow  a stack that runs out inside the library
//   abort     abort() inside the library (POSIX: SIGABRT)
//   thread    a fault inside the library on a thread of its own
//   held      a fault inside the library while another thread holds the output to write
//             "piece\n": the answer follows the piece
//   answered  the program has answered "run\n" with exit code 0 when the fault comes: it ends
//             with that code and nothing more
//   left      a fault after the thread left the library: not the guard's
//   outside   a fault with no thread inside the library: not the guard's

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/crash_guard.h"
#include "platform/output_sink.h"
#include "platform/process.h"

namespace {

using namespace trevalunda::platform;
using namespace std::chrono_literals;

volatile int zero = 0;
volatile bool deepEnough = false;
// An address that no program maps, read from memory so that the compiler cannot tell it.
volatile std::uintptr_t unmapped = 8;

void Fault() {
    *reinterpret_cast<volatile int*>(unmapped) = 1;
}

// The division traps in the processor, as a library's would: UndefinedBehaviorSanitizer is not
// to catch it before the guard does.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize("integer-divide-by-zero")))
#endif
int DivideByZero() {
    return 100 / zero;
}

int Deeper(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (deepEnough) {
        return frame[0];
    }
    return Deeper(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 3;
    }
    PrepareProcess();
    const std::unique_ptr<CrashGuard> guard = CrashGuard::Install();
    if (!guard) {
        return 4;
    }
    StandardOutputSink standardOutput;
    SharedOutput out(standardOutput);
    out.GuardedBy(guard.get());
    const DeadlineAnswer answer{"answer\n", argv[2], "0 answer \n"};
    const std::string_view mode = argv[1];
    if (mode == "outside") {
        Fault();
    } else if (mode == "left") {
        guard->Enter(answer);
        guard->Leave();
        Fault();
    } else if (mode == "answered") {
        {
            const OutputHold hold = out.BeginAnswer();
            out.Write("run\n");
        }
        guard->Answered(0);
        guard->Enter(answer);
        Fault();
    } else if (mode == "held") {
        std::thread writer([&out, &guard] {
            const CrashGuardHoldOff hold(guard.get());
            std::this_thread::sleep_for(300ms);
            out.Write("piece\n");
        });
        std::this_thread::sleep_for(100ms);
        guard->Enter(answer);
        Fault();
        writer.join();
    } else if (mode == "thread") {
        std::thread([&guard, &answer] {
            guard->Enter(answer);
            Fault();
        }).join();
    } else {
        guard->Enter(answer);
        if (mode == "inside") {
            Fault();
        } else if (mode == "divide") {
            volatile int quotient = DivideByZero();
            (void)quotient;
        } else if (mode == "overflow") {
            return Deeper(0);
        } else if (mode == "abort") {
            std::abort();
        }
    }
    out.Write("no crash\n");
    return 0;
}
