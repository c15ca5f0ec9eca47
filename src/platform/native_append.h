#pragma once

#include <string_view>

namespace trevalunda::platform {

// Appends bytes to a file named by the operating system's own path, creating it when missing,
// as FileSystem::Append does: refused (false) when the name is a link or the file has further
// names. It takes no memory and no lock, so that the deadline alarm may append from wherever it
// interrupts the run.
bool AppendToNativeFile(const char* native, std::string_view bytes);

}  // namespace trevalunda::platform
