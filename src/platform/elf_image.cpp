#include "platform/elf_image.h"

#include <cstdint>

namespace trevalunda::platform {
namespace {

constexpr std::uint64_t kHeaderSize = 64;
constexpr std::uint64_t kProgramHeaderSize = 56;
constexpr std::uint64_t kClass32 = 1;
constexpr std::uint64_t kClass64 = 2;
constexpr std::uint64_t kLittleEndian = 1;
constexpr std::uint64_t kSharedObject = 3;
constexpr std::uint64_t kX86_64 = 62;
constexpr std::uint64_t kLoadable = 1;

}  // namespace

LibraryFault CheckElfImage(const ByteReader& file) {
    if (file.Size() <= 4) {
        return LibraryFault::Incomplete;
    }
    const std::uint64_t elfClass = file.U8(4);
    if (elfClass == kClass32) {
        return LibraryFault::ThirtyTwoBit;
    }
    if (elfClass != kClass64) {
        return LibraryFault::NotALibrary;
    }
    if (file.Size() < kHeaderSize) {
        return LibraryFault::Incomplete;
    }
    if (file.U8(5) != kLittleEndian || file.U16(18) != kX86_64) {
        return LibraryFault::OtherMachine;
    }
    if (file.U16(16) != kSharedObject) {
        return LibraryFault::NotALibrary;
    }
    const std::uint64_t tableOffset = file.U64(32);
    const std::uint64_t entrySize = file.U16(54);
    const std::uint64_t entries = file.U16(56);
    if (entrySize < kProgramHeaderSize || entries == 0) {
        return LibraryFault::NotALibrary;
    }
    if (!file.Holds(tableOffset, entrySize * entries)) {
        return LibraryFault::Incomplete;
    }
    bool loadable = false;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = tableOffset + i * entrySize;
        if (file.U32(entry) != kLoadable) {
            continue;
        }
        loadable = true;
        if (!file.Holds(file.U64(entry + 8), file.U64(entry + 32))) {
            return LibraryFault::Incomplete;
        }
    }
    return loadable ? LibraryFault::None : LibraryFault::NotALibrary;
}

}  // namespace trevalunda::platform
