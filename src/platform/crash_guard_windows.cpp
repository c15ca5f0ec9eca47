// The crash guard on Windows: a vectored exception handler, which Windows calls first for every
// exception of every thread. It answers for the exceptions of a fault (an access violation, an
// illegal instruction, a division by zero, a stack that has run out, ...) of a thread that is
// inside the library, whose answer it finds in a slot of the thread's own; every other exception
// goes on to the handlers that the program and the libraries set up, untouched. A thread that
// enters the library keeps a part of its stack for the handler, which runs on the thread's own
// stack, also when that has run out.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/crash_answer.h"
#include "platform/native_append.h"
#include "platform/native_files_windows.h"

namespace trevalunda::platform::crash {
namespace {

constexpr std::array<DWORD, 11> kCrashCodes{
    EXCEPTION_ACCESS_VIOLATION,   EXCEPTION_ARRAY_BOUNDS_EXCEEDED, EXCEPTION_DATATYPE_MISALIGNMENT,
    EXCEPTION_FLT_DIVIDE_BY_ZERO, EXCEPTION_FLT_INVALID_OPERATION, EXCEPTION_ILLEGAL_INSTRUCTION,
    EXCEPTION_IN_PAGE_ERROR,      EXCEPTION_INT_DIVIDE_BY_ZERO,    EXCEPTION_INT_OVERFLOW,
    EXCEPTION_PRIV_INSTRUCTION,   EXCEPTION_STACK_OVERFLOW};

constexpr ULONG kStackForTheHandler = 64 * 1024;
constexpr SIZE_T kStackForTheAnswer = 256 * 1024;
constexpr DWORD kWaitForTheAnsweringThread = 5000;  // milliseconds

// The slot of each thread that holds its answer while it is inside the library.
DWORD answerSlot = TLS_OUT_OF_INDEXES;

// Writes the answer of the thread that crashed and ends the process.
DWORD WINAPI Answer(void* crashed) {
    const auto* answer = static_cast<const SealedAnswer*>(crashed);
    const HandlerDecision decision = TakeOutputForCrash(answer->exitCode);
    if (decision.write) {
        WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), answer->Output());
        if (answer->logFileSize != 0) {
            AppendToNativeFile(answer->LogFile(), answer->LogLine());
        }
    }
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(decision.exitCode));
    return 0;
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (std::find(kCrashCodes.begin(), kCrashCodes.end(), code) == kCrashCodes.end()) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    auto* answer = static_cast<SealedAnswer*>(::TlsGetValue(answerSlot));
    if (answer == nullptr) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    if (code == EXCEPTION_STACK_OVERFLOW) {
        // What is left of the thread's stack may not hold the answer's calls: a thread of its
        // own answers, and this one waits for the end. A thread cannot start while a library
        // that is loading holds the loader's lock; after a while this thread answers itself.
        HANDLE answering = ::CreateThread(nullptr, kStackForTheAnswer, Answer, answer, 0, nullptr);
        if (answering != nullptr) {
            ::WaitForSingleObject(answering, kWaitForTheAnsweringThread);
        }
    }
    Answer(answer);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool InstallHandlers() {
    answerSlot = ::TlsAlloc();
    return answerSlot != TLS_OUT_OF_INDEXES &&
           ::AddVectoredExceptionHandler(1, OnException) != nullptr;
}

void SetThreadAnswer(const SealedAnswer* answer) {
    if (answer != nullptr) {
        static thread_local const bool stackKept = [] {
            ULONG size = kStackForTheHandler;
            return ::SetThreadStackGuarantee(&size) != 0;
        }();
        (void)stackKept;
    }
    ::TlsSetValue(answerSlot, const_cast<SealedAnswer*>(answer));
}

PreparedAnswer Prepared(const DeadlineAnswer& answer) {
    return {AsTextStream(answer.output), answer.logFile, answer.logLine, 2};
}

void* AllocatePages(std::size_t size) {
    return ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void MakeReadOnly(void* pages, std::size_t size) {
    DWORD before = 0;
    ::VirtualProtect(pages, size, PAGE_READONLY, &before);
}

void FreePages(void* pages, std::size_t /*size*/) {
    ::VirtualFree(pages, 0, MEM_RELEASE);
}

void Pause() {
    ::Sleep(1);
}

}  // namespace trevalunda::platform::crash
