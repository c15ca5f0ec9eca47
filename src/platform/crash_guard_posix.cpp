// The crash guard on POSIX: handlers of the signals of a fault (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE) and of SIGABRT, by which a library's own checks end the process, on a signal stack
// of the thread's own, so that a fault from a stack that has run out still reaches the handler.
// A thread that enters the library gets its stack then. A signal of a thread outside the library
// goes to the handler that was there before, or gets the default action again.

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "platform/crash_answer.h"
#include "platform/native_append.h"
#include "platform/native_files_posix.h"

namespace trevalunda::platform::crash {
namespace {

constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kSignalStackSize = 128 * 1024;

// The answer of the thread while it is inside the library; read by the handler, which runs on
// the thread that faulted.
constinit thread_local const SealedAnswer* insideLibrary = nullptr;

// The handlers that were there before, by signal number.
std::array<struct sigaction, 65> previousActions{};

// A signal stack of the thread's own, made when it first enters the library; a thread that has
// one already (a sanitizer's) keeps it.
class SignalStack {
  public:
    SignalStack() {
        stack_t current{};
        if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) {
            return;
        }
        memory_.resize(kSignalStackSize);
        stack_t own{};
        own.ss_sp = memory_.data();
        own.ss_size = memory_.size();
        installed_ = ::sigaltstack(&own, nullptr) == 0;
    }
    ~SignalStack() {
        if (installed_) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
    }
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;

  private:
    std::vector<char> memory_;
    bool installed_ = false;
};

// The signal goes where it went before the guard: to the handler before it, or to the default
// action, which a fault meets again when the handler returns, and a signal that was sent gets
// once it is raised again.
void PassOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = previousActions[static_cast<std::size_t>(signal)];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    if (info->si_code <= 0) {
        ::raise(signal);  // sent, not a fault: it arrives again once the handler returns
    }
}

void OnCrash(int signal, siginfo_t* info, void* context) {
    const SealedAnswer* answer = insideLibrary;
    if (answer == nullptr) {
        PassOn(signal, info, context);
        return;
    }
    const HandlerDecision decision = TakeOutputForCrash(answer->exitCode);
    if (decision.write) {
        WriteAll(STDOUT_FILENO, answer->Output());
        if (answer->logFileSize != 0) {
            AppendToNativeFile(answer->LogFile(), answer->LogLine());
        }
    }
    ::_exit(decision.exitCode);
}

}  // namespace

bool InstallHandlers() {
    struct sigaction action {};
    action.sa_sigaction = OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigfillset(&action.sa_mask);
    for (const int signal : kCrashSignals) {
        if (::sigaction(signal, &action, &previousActions[static_cast<std::size_t>(signal)]) != 0) {
            return false;
        }
    }
    return true;
}

void SetThreadAnswer(const SealedAnswer* answer) {
    if (answer != nullptr) {
        static thread_local SignalStack stack;
    }
    insideLibrary = answer;
}

PreparedAnswer Prepared(const DeadlineAnswer& answer) {
    return {answer.output, answer.logFile.empty() ? "" : NativePathOf(answer.logFile),
            answer.logLine, 2};
}

void* AllocatePages(std::size_t size) {
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void MakeReadOnly(void* pages, std::size_t size) {
    ::mprotect(pages, size, PROT_READ);
}

void FreePages(void* pages, std::size_t size) {
    ::munmap(pages, size);
}

void Pause() {
    const timespec millisecond{0, 1000000};
    ::nanosleep(&millisecond, nullptr);
}

}  // namespace trevalunda::platform::crash
