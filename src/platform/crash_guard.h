#pragma once

#include <memory>

#include "base/exit_code.h"
#include "platform/deadline.h"

namespace trevalunda::platform {

// Answers in the run's place when a foreign library crashes the process. While a thread is
// inside the library (Enter to Leave), a fault there (POSIX: SIGSEGV, SIGBUS, SIGILL, SIGFPE and
// SIGABRT, on a stack of the thread's own; Windows: an access violation and the like, seen by a
// vectored exception handler) writes the answer prepared for that thread, as the deadline alarm
// does (kept in read-only memory, which a library that writes where it must not cannot garble),
// appends its line to the run log and ends the process with exit code 2. A fault outside the
// library is left to whatever handled it before: it stays a fault of the sensor, to be found. (A
// caller whose answer is a report of its own may name another exit code.) The handler makes only
// calls that are safe there (write, open, nanosleep, _exit; on Windows WriteFile, CreateFile,
// Sleep, TerminateProcess).
//
// The process has one guard. The run's output holds it off while it writes, so that an answer
// never lands inside a piece half written; once the run's own answer begins, a crash writes
// nothing any more and ends the process with the run's exit code.
class CrashGuard {
  public:
    // Installs the handlers of the process; null when they cannot be installed, or a guard was
    // installed before. The handlers stay for the life of the process.
    static std::unique_ptr<CrashGuard> Install();
    ~CrashGuard();
    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

    // The calling thread enters the library: a crash there before Leave writes this answer
    // (standard output's bytes with "\n" line ends, and the run log's line) and ends the process
    // with the exit code.
    void Enter(const DeadlineAnswer& answer, int exitCode = ExitStatus(ExitCode::Fatal));
    void Leave();

    // While held (from any thread; holds nest), a crash waits for the output, and so does the
    // holder while a crash answers.
    void HoldOff();
    void Release();

    // The run's answer begins: a crash writes nothing any more; it waits until the run has
    // answered, and ends the process with the run's exit code.
    void AnswerBegins();
    void Answered(int exitCode);

  private:
    CrashGuard() = default;
};

// Holds the guard off while it lives; does nothing without a guard.
class CrashGuardHoldOff {
  public:
    explicit CrashGuardHoldOff(CrashGuard* guard) : guard_(guard) {
        if (guard_ != nullptr) {
            guard_->HoldOff();
        }
    }
    ~CrashGuardHoldOff() {
        if (guard_ != nullptr) {
            guard_->Release();
        }
    }
    CrashGuardHoldOff(const CrashGuardHoldOff&) = delete;
    CrashGuardHoldOff& operator=(const CrashGuardHoldOff&) = delete;

  private:
    CrashGuard* guard_;
};

}  // namespace trevalunda::platform
