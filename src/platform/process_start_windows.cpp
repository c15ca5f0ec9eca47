// The start-up and the immediate end of a Windows process, and the path of its executable.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/process.h"

namespace trevalunda::platform {
namespace {

// A text in the ANSI code page; empty when a character has no form there.
std::string AnsiText(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    // A UTF-8 code page holds every character, and takes neither flag nor default character.
    const bool utf8 = ::GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    BOOL* lostCharacters = utf8 ? nullptr : &lost;
    const int wideLength = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), wideLength, nullptr, 0,
                                             nullptr, lostCharacters);
    if (length <= 0 || lost != FALSE) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, wide.data(), wideLength, text.data(), length, nullptr,
                          lostCharacters);
    return lost != FALSE ? std::string() : text;
}

}  // namespace

void EndProcessAtOnce(int exitCode) {
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(exitCode));
    std::_Exit(exitCode);  // not reached: the process ends with the call above
}

void PrepareProcess() {
    // A sensor started by the PRTG service has nobody to answer a dialog: a missing DLL, a
    // drive without media or a crash must fail, never wait.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Libraries are never looked for in the working folder, which anybody may fill (this covers
    // the libraries that Windows loads on the program's behalf; LoadSharedLibrary says so in
    // its own flags).
    ::SetDllDirectoryA("");
    _setmode(_fileno(stdout), _O_TEXT);
}

std::string ExecutablePath() {
    // Asked in UTF-16, which holds any path, and given in the ANSI code page in which the
    // sensor handles paths: a path that the code page cannot express cannot be used.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return AnsiText(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace trevalunda::platform
