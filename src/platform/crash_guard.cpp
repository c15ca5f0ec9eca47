// The crash guard's part that is the same on every system: the answers that the threads inside
// the library hold, and the output that the run and a crash take turns at.

#include "platform/crash_guard.h"

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "platform/crash_answer.h"

namespace trevalunda::platform {
namespace crash {

std::atomic<int> outputState{kOpen};
std::atomic<int> writers{0};

namespace {

// How long a crash waits for the run: a write under way, or the run's own answer (about two
// seconds); it cannot tell whether the thread that waits is the one that crashed.
constexpr int kPatience = 2000;

[[noreturn]] void WaitForTheEnd() {
    for (;;) {
        Pause();
    }
}

}  // namespace

HandlerDecision TakeOutputForCrash(int answersExitCode) {
    int state = outputState.load();
    while (state == kOpen && !outputState.compare_exchange_weak(state, kCrashing)) {
    }
    if (state == kCrashing) {
        WaitForTheEnd();  // a crash of another thread answers
    }
    if (state != kOpen) {
        // The run answers itself: the process ends with its exit code once its answer is out.
        for (int waited = 0; state == kAnswerBegun && waited < kPatience; ++waited) {
            Pause();
            state = outputState.load();
        }
        return {false, state >= 0 ? state : 2};
    }
    for (int waited = 0; writers.load() > 0 && waited < kPatience; ++waited) {
        Pause();
    }
    return {true, answersExitCode};
}

const SealedAnswer* Seal(const PreparedAnswer& answer) {
    const std::size_t size = sizeof(SealedAnswer) + answer.output.size() +
                             answer.nativeLogFile.size() + 1 + answer.logLine.size();
    void* pages = AllocatePages(size);
    if (pages == nullptr) {
        return nullptr;
    }
    auto* sealed = new (pages) SealedAnswer;
    sealed->pagesSize = size;
    sealed->exitCode = answer.exitCode;
    sealed->outputSize = answer.output.size();
    sealed->logFileSize = answer.nativeLogFile.size();
    sealed->logLineSize = answer.logLine.size();
    char* bytes = reinterpret_cast<char*>(sealed + 1);
    std::memcpy(bytes, answer.output.data(), answer.output.size());
    bytes += answer.output.size();
    std::memcpy(bytes, answer.nativeLogFile.c_str(), answer.nativeLogFile.size() + 1);
    bytes += answer.nativeLogFile.size() + 1;
    std::memcpy(bytes, answer.logLine.data(), answer.logLine.size());
    MakeReadOnly(pages, size);
    return sealed;
}

void Unseal(const SealedAnswer* sealed) {
    if (sealed != nullptr) {
        FreePages(const_cast<SealedAnswer*>(sealed), sealed->pagesSize);
    }
}

}  // namespace crash

namespace {

// The answer of the calling thread, kept until the thread leaves the library or enters it
// again; the handler reads it through the system's own slot of the thread. A plain pointer: a
// thread-local object with a destructor runs it at the thread's end, and MinGW-w64 runs those
// destructors after the thread's thread-local storage may be gone, so that the pages of a stale
// answer were given back twice, the second time where the heap had meanwhile taken the same
// addresses. Every Enter is followed by Leave on the same thread (CrashAnswers' scope), which
// gives the pages back.
constinit thread_local const crash::SealedAnswer* threadAnswer = nullptr;

std::atomic<bool> installed{false};

// The holds of the output that the calling thread has.
thread_local int holdsOfThisThread = 0;

// A crash answers and ends the process: the caller waits for that.
[[noreturn]] void WaitForTheCrashsAnswer() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

std::unique_ptr<CrashGuard> CrashGuard::Install() {
    if (installed.exchange(true) || !crash::InstallHandlers()) {
        return nullptr;
    }
    return std::unique_ptr<CrashGuard>(new CrashGuard());
}

CrashGuard::~CrashGuard() = default;

void CrashGuard::Enter(const DeadlineAnswer& answer, int exitCode) {
    crash::PreparedAnswer made = crash::Prepared(answer);
    made.exitCode = exitCode;
    const crash::SealedAnswer* sealed = crash::Seal(made);
    crash::SetThreadAnswer(sealed);
    crash::Unseal(threadAnswer);  // the answer before goes only once the new one is set
    threadAnswer = sealed;
}

void CrashGuard::Leave() {
    crash::SetThreadAnswer(nullptr);
    crash::Unseal(threadAnswer);
    threadAnswer = nullptr;
}

void CrashGuard::HoldOff() {
    crash::writers.fetch_add(1);
    // A hold inside one of the thread's own goes on: the crash waits for the outer one.
    if (holdsOfThisThread++ == 0 && crash::outputState.load() == crash::kCrashing) {
        --holdsOfThisThread;
        crash::writers.fetch_sub(1);
        WaitForTheCrashsAnswer();
    }
}

void CrashGuard::Release() {
    --holdsOfThisThread;
    crash::writers.fetch_sub(1);
}

void CrashGuard::AnswerBegins() {
    int state = crash::kOpen;
    if (!crash::outputState.compare_exchange_strong(state, crash::kAnswerBegun) &&
        state == crash::kCrashing) {
        WaitForTheCrashsAnswer();
    }
}

void CrashGuard::Answered(int exitCode) {
    int state = crash::outputState.load();
    while (state != crash::kCrashing &&
           !crash::outputState.compare_exchange_weak(state, exitCode)) {
    }
}

}  // namespace trevalunda::platform
