#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/exit_code.h"
#include "platform/deadline.h"

// What the crash guard (platform/crash_guard.h) shares with the handlers of each system: the
// answers prepared for the threads inside the library, and the state of the output that the run
// and a crash share.
namespace trevalunda::platform::crash {

// An answer as a handler writes it: the output's bytes as the system writes them to standard
// output, the run log as the system names it.
struct PreparedAnswer {
    std::string output;
    std::string nativeLogFile;  // empty: no run log
    std::string logLine;
    int exitCode = ExitStatus(ExitCode::Fatal);
};

// A prepared answer as the handler reads it: in pages of its own that are read-only once it is
// laid out, so that a library that writes where it must not before it crashes cannot garble
// the answer (such a write faults inside the library, and is answered in turn). Its bytes follow
// the record: the output, the run log's native path with a zero byte after it, the log line.
struct SealedAnswer {
    std::size_t pagesSize = 0;  // the memory that holds record and bytes
    int exitCode = ExitStatus(ExitCode::Fatal);
    std::size_t outputSize = 0;
    std::size_t logFileSize = 0;  // without its zero byte; 0: no run log
    std::size_t logLineSize = 0;

    std::string_view Output() const { return {Bytes(), outputSize}; }
    const char* LogFile() const { return Bytes() + outputSize; }
    std::string_view LogLine() const { return {LogFile() + logFileSize + 1, logLineSize}; }

  private:
    const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
};

// Lays the answer out in pages of its own and makes them read-only; null when the system gives
// no memory for it. Unseal gives the memory back.
const SealedAnswer* Seal(const PreparedAnswer& answer);
void Unseal(const SealedAnswer* sealed);

// The output's state: open, so that a crash answers; a crash answers; the run's answer has
// begun; the run has answered with an exit code (0 or more).
inline constexpr int kOpen = -3;
inline constexpr int kCrashing = -2;
inline constexpr int kAnswerBegun = -1;
extern std::atomic<int> outputState;
// The run's writes under way (CrashGuard::HoldOff).
extern std::atomic<int> writers;

// What a handler does once it knows that its thread crashed inside the library: write its
// answer and end the process with the answer's exit code, or, when the run answers itself, end
// it with the run's exit code without writing. Safe in a handler; it never returns when another
// thread answers a crash already (that one ends the process).
struct HandlerDecision {
    bool write;
    int exitCode;
};
HandlerDecision TakeOutputForCrash(int answersExitCode);

// The parts of each system.

// Installs the handlers of the process; false when they cannot be installed.
bool InstallHandlers();
// The answer prepared for a crash of the calling thread from now on; null: the thread is outside
// the library. Readies the thread for a handler first (POSIX: a signal stack of its own).
void SetThreadAnswer(const SealedAnswer* answer);
// Memory of whole pages, which MakeReadOnly seals and FreePages gives back; null when there is
// none.
void* AllocatePages(std::size_t size);
void MakeReadOnly(void* pages, std::size_t size);
void FreePages(void* pages, std::size_t size);
// The answer as the system writes it.
PreparedAnswer Prepared(const DeadlineAnswer& answer);
// Waits a millisecond; safe in a handler.
void Pause();

}  // namespace trevalunda::platform::crash
