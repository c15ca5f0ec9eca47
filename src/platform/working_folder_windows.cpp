#include "platform/working_folder.h"

#include <windows.h>

#include <string>

namespace trevalunda::platform {
namespace {

// A text of the ANSI code page, in which the sensor handles paths, in UTF-16.
std::wstring Wide(const std::string& text) {
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          length);
    return wide;
}

// The full path of a folder as Windows resolves it against the working folder, without a
// separator at its end (a drive's root keeps its own); empty when it cannot be formed.
std::wstring FullPath(const std::wstring& path) {
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return {};
    }
    std::wstring full(length, L'\0');
    full.resize(::GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    return full;
}

}  // namespace

// Windows names a folder in any letter case: the full paths are compared so.
bool IsWorkingFolder(const std::string& folder) {
    const std::wstring named = FullPath(Wide(folder.empty() ? "." : folder));
    const std::wstring working = FullPath(L".");
    return !named.empty() && !working.empty() && ::lstrcmpiW(named.c_str(), working.c_str()) == 0;
}

}  // namespace trevalunda::platform
