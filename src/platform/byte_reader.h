#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trevalunda::platform {

// Where a ByteReader takes a file's bytes from when it does not hold them all: the file itself,
// read piece by piece.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads `length` bytes from `offset`, all of them inside the file; false when the read failed.
    virtual bool ReadAt(std::uint64_t offset, char* into, std::size_t length) const = 0;
};

// An open file of the given size, read through the system's positioned read: `readSome` reads
// at most `length` bytes at `offset` into `into` and returns how many, 0 when the read failed.
// A read may return fewer bytes than asked for; ReadAt reads on until it has them all.
class OpenFileBytes final : public ByteSource {
  public:
    using ReadSome =
        std::function<std::size_t(std::uint64_t offset, char* into, std::size_t length)>;

    OpenFileBytes(std::uint64_t size, ReadSome readSome)
        : size_(size), readSome_(std::move(readSome)) {}
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, char* into, std::size_t length) const override;

  private:
    std::uint64_t size_;
    ReadSome readSome_;
};

// Little-endian numbers and zero-terminated texts at byte offsets of a file's bytes; a number
// that lies beyond the end reads as 0, a text there as empty. Over a ByteSource, the bytes are
// read where they are asked for, in blocks of 4 KiB that are each read once: a look at a file's
// headers reads a few blocks, never the whole file. A block that cannot be read reads as if
// beyond the end, and Failed tells.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes), size_(bytes.size()) {}
    explicit ByteReader(const ByteSource& source) : source_(&source), size_(source.Size()) {}

    std::uint64_t Size() const { return size_; }

    // True when the range [offset, offset + length) lies inside the file.
    bool Holds(std::uint64_t offset, std::uint64_t length) const {
        return offset <= Size() && length <= Size() - offset;
    }

    std::optional<std::uint64_t> Number(std::uint64_t offset, std::uint64_t width) const;
    std::uint64_t U8(std::uint64_t offset) const { return Number(offset, 1).value_or(0); }
    std::uint64_t U16(std::uint64_t offset) const { return Number(offset, 2).value_or(0); }
    std::uint64_t U32(std::uint64_t offset) const { return Number(offset, 4).value_or(0); }
    std::uint64_t U64(std::uint64_t offset) const { return Number(offset, 8).value_or(0); }

    // The zero-terminated text at an offset, at most maxLength characters.
    std::string Text(std::uint64_t offset, std::size_t maxLength) const;

    // True when the file begins with these bytes.
    bool StartsWith(std::string_view prefix) const;

    // True when a block of the source could not be read.
    bool Failed() const { return failed_; }

  private:
    struct Block {
        std::uint64_t start;
        std::string bytes;
    };

    // The byte at an offset inside the file; nothing when its block could not be read.
    std::optional<char> ByteAt(std::uint64_t offset) const;
    const Block* BlockHolding(std::uint64_t offset) const;

    std::string_view bytes_;  // all of the file, unless it is read from a source
    const ByteSource* source_ = nullptr;
    std::uint64_t size_ = 0;
    mutable std::vector<Block> blocks_;
    mutable std::size_t lastBlock_ = 0;  // the block read from last
    mutable bool failed_ = false;
};

}  // namespace trevalunda::platform
