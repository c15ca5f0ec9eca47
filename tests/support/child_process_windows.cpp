// Starting a program on Windows: CreateProcess, with pipes for the three standard streams.
// Test and benchmark support, never linked into the sensor: the one place outside src/platform
// that includes the operating system's headers (docs/architecture.md), chosen per system by
// CMake like the platform's own files.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// The kernel32 form of the memory counters (no psapi.dll needed).
#define PSAPI_VERSION 2
#include <psapi.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace trevalunda::testing {
namespace {

// One argument as the C runtime's command-line parser reads it back: quoted when empty or
// when it holds a blank or a quote; inside quotes a quote is escaped with a backslash, and
// backslashes are doubled where a quote follows them.
void AppendQuoted(std::string& commandLine, const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        commandLine += argument;
        return;
    }
    commandLine += '"';
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        const std::size_t copies = c == '"' ? 2 * backslashes + 1 : backslashes;
        commandLine.append(copies, '\\');
        commandLine += c;
        backslashes = 0;
    }
    commandLine.append(2 * backslashes, '\\');
    commandLine += '"';
}

std::string CommandLine(const ChildRun& run) {
    // The program name is read without backslash escapes: quotes alone are enough.
    std::string commandLine = '"' + run.program + '"';
    for (const std::string& argument : run.arguments) {
        commandLine += ' ';
        AppendQuoted(commandLine, argument);
    }
    return commandLine;
}

std::string UpperName(std::string_view entry) {
    std::string name(entry.substr(0, entry.find('=', 1)));
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// The inherited environment with the run's variables added or replaced (names compare
// without regard to case, as Windows does), sorted by name as CreateProcess expects. Wine's own
// messages stay off in the started program (WINEDEBUG, which means nothing to Windows itself),
// whatever the test program runs with: tests compare what the program prints.
std::string EnvironmentBlock(const ChildRun& run) {
    std::vector<std::string> entries;
    if (char* inherited = ::GetEnvironmentStringsA()) {
        for (const char* entry = inherited; *entry != '\0'; entry += std::strlen(entry) + 1) {
            entries.emplace_back(entry);
        }
        ::FreeEnvironmentStringsA(inherited);
    }
    std::vector<std::pair<std::string, std::string>> variables = {{"WINEDEBUG", "-all"}};
    variables.insert(variables.end(), run.environment.begin(), run.environment.end());
    for (const auto& [name, value] : variables) {
        const std::string upper = UpperName(name);
        std::erase_if(entries, [&](const std::string& entry) { return UpperName(entry) == upper; });
        entries.push_back(name + '=' + value);
    }
    std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return UpperName(a) < UpperName(b);
    });
    std::string block;
    for (const std::string& entry : entries) {
        block += entry;
        block += '\0';
    }
    block += '\0';
    return block;
}

// Both ends of an anonymous pipe; only the child's end is inherited.
struct Pipe {
    HANDLE parentEnd = nullptr;
    HANDLE childEnd = nullptr;

    bool Open(bool childReads) {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (::CreatePipe(&readEnd, &writeEnd, &inheritable, 0) == 0) {
            return false;
        }
        parentEnd = childReads ? writeEnd : readEnd;
        childEnd = childReads ? readEnd : writeEnd;
        return ::SetHandleInformation(parentEnd, HANDLE_FLAG_INHERIT, 0) != 0;
    }
    void CloseChildEnd() { Close(childEnd); }
    void CloseParentEnd() { Close(parentEnd); }
    ~Pipe() {
        CloseChildEnd();
        CloseParentEnd();
    }

  private:
    static void Close(HANDLE& handle) {
        if (handle != nullptr) {
            ::CloseHandle(handle);
            handle = nullptr;
        }
    }
};

void ReadAll(HANDLE from, std::string& into) {
    std::array<char, 4096> buffer{};
    DWORD count = 0;
    while (::ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) !=
               0 &&
           count > 0) {
        into.append(buffer.data(), count);
    }
}

void WriteAll(HANDLE to, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 65536));
        if (::WriteFile(to, bytes.data(), chunk, &count, nullptr) == 0) {
            return;  // the child closed its standard input
        }
        bytes.remove_prefix(count);
    }
}

// Exit codes with both severity bits set are exception codes of a crashed process (access
// violation, stack overflow, a DLL that could not be loaded at start ...), which count as not
// exiting normally; `why` then names the code.
int ExitCodeOf(HANDLE process, std::string& why) {
    DWORD code = 0;
    if (::GetExitCodeProcess(process, &code) == 0) {
        why += "[no exit code: error " + std::to_string(::GetLastError()) + "]";
        return -1;
    }
    if ((code & 0xC0000000U) == 0xC0000000U) {
        std::array<char, 16> hex{};
        std::snprintf(hex.data(), hex.size(), "%08lX", static_cast<unsigned long>(code));
        why += std::string("[the program ended with exception code 0x") + hex.data() + "]";
        return -1;
    }
    return static_cast<int>(code);
}

// The processor time of an ended process, user and kernel time together.
long long ProcessorMicroseconds(HANDLE process) {
    FILETIME created{};
    FILETIME ended{};
    FILETIME kernel{};
    FILETIME user{};
    if (::GetProcessTimes(process, &created, &ended, &kernel, &user) == 0) {
        return 0;
    }
    const auto ticks = [](const FILETIME& time) {  // units of 100 ns
        return static_cast<long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    };
    return (ticks(kernel) + ticks(user)) / 10;
}

// The program's process with the three pipes of its standard streams, as one start made it.
struct StartedChild {
    Pipe in;
    Pipe out;
    Pipe err;
    PROCESS_INFORMATION process{};
    DWORD error = 0;  // why the start failed; 0 when the program runs
};

void StartOnce(const ChildRun& run, StartedChild& child) {
    if (!child.in.Open(true) || !child.out.Open(false) || !child.err.Open(false)) {
        child.error = ::GetLastError();
        return;
    }
    if (run.output == ChildOutput::ClosedPipe) {
        child.out.CloseParentEnd();  // nobody reads: the program's writes fail
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child.in.childEnd;
    startup.hStdOutput = child.out.childEnd;
    startup.hStdError = child.err.childEnd;
    std::string commandLine = CommandLine(run);
    std::string environment = EnvironmentBlock(run);
    const BOOL started = ::CreateProcessA(
        run.program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
        environment.data(), run.workingFolder.empty() ? nullptr : run.workingFolder.c_str(),
        &startup, &child.process);
    if (started == 0) {
        child.error = ::GetLastError();
    }
    // The child holds its own copies now; the pipes end when the child's copies close.
    child.in.CloseChildEnd();
    child.out.CloseChildEnd();
    child.err.CloseChildEnd();
}

// Starts the program. Under Wine a process can end while Wine sets it up, before any of the
// program's code runs, and CreateProcess then fails with ERROR_INTERNAL_ERROR: such a start is
// made once more, with the reason on the test's standard error. Any other failure stands.
std::unique_ptr<StartedChild> Start(const ChildRun& run) {
    auto child = std::make_unique<StartedChild>();
    StartOnce(run, *child);
    if (child->error == ERROR_INTERNAL_ERROR) {
        std::fprintf(stderr,
                     "%s was not started (error %lu: the process ended while Wine set it up); "
                     "starting it once more\n",
                     run.program.c_str(), static_cast<unsigned long>(child->error));
        child = std::make_unique<StartedChild>();
        StartOnce(run, *child);
    }
    return child;
}

}  // namespace

ChildResult RunChildProcess(const ChildRun& run) {
    ChildResult result;
    if (run.output == ChildOutput::FullDevice || run.workingFolderRemoved || run.unprivileged) {
        result.errors = "not available on Windows";
        return result;
    }
    const std::unique_ptr<StartedChild> child = Start(run);
    if (child->error != 0) {
        result.errors = "[the program was not started: error " + std::to_string(child->error) + "]";
        return result;
    }
    Pipe& in = child->in;
    Pipe& out = child->out;
    Pipe& err = child->err;
    PROCESS_INFORMATION& process = child->process;
    ::CloseHandle(process.hThread);

    // Each stream has its own reader or writer, so that none waits for another to drain.
    std::thread feeder([&] {
        WriteAll(in.parentEnd, run.input);
        in.CloseParentEnd();
    });
    std::thread errorReader([&] { ReadAll(err.parentEnd, result.errors); });
    if (out.parentEnd != nullptr) {
        ReadAll(out.parentEnd, result.output);
    }
    errorReader.join();
    feeder.join();

    ::WaitForSingleObject(process.hProcess, INFINITE);
    result.exitCode = ExitCodeOf(process.hProcess, result.errors);
    PROCESS_MEMORY_COUNTERS memory{};
    if (::GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory) != 0) {
        result.peakMemoryKiB = memory.PeakWorkingSetSize / 1024;
    }
    result.processorMicroseconds = ProcessorMicroseconds(process.hProcess);
    ::CloseHandle(process.hProcess);
    return result;
}

std::string_view StandardOutputLineEnd() {
    return "\r\n";
}

bool DrivesAreReal() {
    return true;
}

bool HasPosixFileSystem() {
    return false;
}

}  // namespace trevalunda::testing
