#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace trevalunda::platform {

// The largest buffer taken at once for the size that the system gives for a file; a file that
// is larger still is read whole, its buffer growing as it is read.
inline constexpr std::uint64_t kLargestFirstBuffer = std::uint64_t{1} << 30;

// Reads a whole file whose size the system has just told: one read into a buffer of that size
// and one byte more. A read that stops exactly at the size told has reached the end; a file
// that grew or shrank meanwhile (or whose size the system does not know, which it gives as 0)
// is read on until a read finds nothing more. `readSome(buffer, length)` reads at most length
// bytes and gives the bytes read, 0 at the end of the file, or a negative number when the read
// failed. Nothing when a read failed.
template <typename ReadSome>
std::optional<std::string> ReadSized(std::uint64_t size, ReadSome readSome) {
    std::string bytes(static_cast<std::size_t>(std::min(size, kLargestFirstBuffer)) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        const std::size_t wanted = bytes.size() - filled;
        const auto count = readSome(bytes.data() + filled, wanted);
        if (count < 0) {
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(count);
        const bool endAsTold = filled == size && static_cast<std::size_t>(count) < wanted;
        if (count == 0 || endAsTold) {
            break;
        }
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace trevalunda::platform
