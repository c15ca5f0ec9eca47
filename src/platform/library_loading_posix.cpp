// Loading shared libraries on POSIX: the file that the dynamic loader would take is checked
// from its headers first, then handed to the loader, whose message is put in the sensor's words.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/file_system.h"
#include "platform/library_image.h"
#include "platform/loader_cache.h"
#include "platform/native_files_posix.h"
#include "platform/process.h"

namespace trevalunda::platform {
namespace {

// An open file descriptor, read at the offsets asked for.
OpenFileBytes DescriptorBytes(int fd, std::uint64_t size) {
    return {size, [fd](std::uint64_t offset, char* into, std::size_t length) -> std::size_t {
                ssize_t count = -1;
                do {
                    count = ::pread(fd, into, length, static_cast<off_t>(offset));
                } while (count < 0 && errno == EINTR);
                return count > 0 ? static_cast<std::size_t>(count) : 0;
            }};
}

// The library file checked from its headers, which are read where the check needs them.
LibraryFault CheckLibraryFile(const std::string& native) {
    const FileDescriptor file(native, O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (const ReadStatus status = OpenRegularFile(native, file, info); status != ReadStatus::Ok) {
        return LibraryFaultOf(status);
    }
    return CheckLibraryImage(DescriptorBytes(file.Get(), static_cast<std::uint64_t>(info.st_size)),
                             ImageFormat::Elf);
}

class PosixSharedLibrary final : public SharedLibrary {
  public:
    explicit PosixSharedLibrary(void* handle) : handle_(handle) {}
    ~PosixSharedLibrary() override { ::dlclose(handle_); }
    PosixSharedLibrary(const PosixSharedLibrary&) = delete;
    PosixSharedLibrary& operator=(const PosixSharedLibrary&) = delete;

    void* Resolve(const std::string& name) const override { return ::dlsym(handle_, name.c_str()); }

  private:
    void* handle_;
};

// The folders of a colon-separated list; an empty entry, which the loader reads as the working
// folder, is left out.
std::vector<std::string> FolderList(const char* text) {
    std::vector<std::string> folders;
    std::string_view rest = text != nullptr ? text : "";
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find_first_of(":;"), rest.size());
        if (end > 0) {
            folders.emplace_back(rest.substr(0, end));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return folders;
}

// The file that the dynamic loader would take for a bare file name, where it can be found:
// in the folders of LD_LIBRARY_PATH, through the loader's cache, in the system's library
// folders; empty when none of them has it.
std::string FindLoaderFile(const std::string& name) {
    for (const std::string& folder : FolderList(std::getenv("LD_LIBRARY_PATH"))) {
        if (IsRegularFile(folder + '/' + name)) {
            return folder + '/' + name;
        }
    }
    const FileContent cache = ReadNativeFile("/etc/ld.so.cache");
    if (const std::string cached = LoaderCachePath(cache.bytes, name);
        !cached.empty() && IsRegularFile(cached)) {
        return cached;
    }
    for (const char* folder : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64",
                               "/usr/lib64", "/lib", "/usr/lib"}) {
        if (IsRegularFile(std::string(folder) + '/' + name)) {
            return std::string(folder) + '/' + name;
        }
    }
    return {};
}

// The loader's message in the sensor's words: "NAME: cannot open shared object file: No such
// file or directory" names the file itself when it is missing, else the dependency missing.
LoadedLibrary LoaderFailure(const std::string& message, const std::string& loaded) {
    constexpr std::string_view kMissing = ": cannot open shared object file: No such file";
    const std::size_t at = message.find(kMissing);
    if (at == std::string::npos) {
        return {nullptr, LibraryFault::Refused, message};
    }
    const std::string name = message.substr(0, at);
    if (name == loaded) {
        return {nullptr, LibraryFault::NotFound, {}};
    }
    return {nullptr, LibraryFault::MissingDependency, std::string(FileNameOf(name))};
}

}  // namespace

bool UsesWindowsLibraries() {
    return false;
}

LoadedLibrary LoadSharedLibrary(const std::string& path) {
    // A bare name is left to the dynamic loader, but the file it would take is checked first
    // where it can be found.
    const bool bareName = FolderOf(path).empty();
    const std::string file = bareName ? FindLoaderFile(path) : NativePath(path);
    if (!file.empty()) {
        if (const LibraryFault fault = CheckLibraryFile(file); fault != LibraryFault::None) {
            return {nullptr, fault, {}};
        }
    }
    const std::string loaded = file.empty() ? path : file;
    ::dlerror();
    void* handle = ::dlopen(loaded.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        return LoaderFailure(reason != nullptr ? reason : "", loaded);
    }
    return {std::make_unique<PosixSharedLibrary>(handle), LibraryFault::None, {}};
}

std::optional<std::string> WindowsLibraryExporting(const std::string&, std::string_view) {
    return std::nullopt;
}

std::vector<std::string> RunTimeLibraryFolders() {
    return {};
}

}  // namespace trevalunda::platform
