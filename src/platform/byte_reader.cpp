/*
 * Reads little-endian numbers, zero-terminated texts and a prefix from bytes held in memory or
 * fetched from a ByteSource. Every read goes through ByteAt, which for a source asks BlockHolding
 * for the 4096-byte block around an offset, reading and caching it on first use. OpenFileBytes
 * joins the short reads of readSome into whole ones.
 */
#include "platform/byte_reader.h"

#include <algorithm>

namespace trevalunda::platform {
namespace {

constexpr std::uint64_t kBlockSize = 4096;

}  // namespace

// Checks the whole range first, then builds the value from the highest byte down, shifting the
// earlier ones up: bytes 02 03 at an offset give 0x0302.
std::optional<std::uint64_t> ByteReader::Number(std::uint64_t offset, std::uint64_t width) const {
    if (!Holds(offset, width)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::uint64_t i = width; i > 0; --i) {
        const std::optional<char> byte = ByteAt(offset + i - 1);
        if (!byte) {
            return std::nullopt;
        }
        value = (value << 8) | static_cast<unsigned char>(*byte);
    }
    return value;
}

std::string ByteReader::Text(std::uint64_t offset, std::size_t maxLength) const {
    std::string text;
    // Stops at the file's end, after maxLength characters, at a zero byte or at an unreadable
    // block; the zero byte is not included.
    for (; offset < Size() && text.size() < maxLength; ++offset) {
        const std::optional<char> byte = ByteAt(offset);
        if (!byte || *byte == '\0') {
            break;
        }
        text += *byte;
    }
    return text;
}

bool ByteReader::StartsWith(std::string_view prefix) const {
    if (!Holds(0, prefix.size())) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // An unreadable byte compares unequal, so it gives false.
        if (ByteAt(i) != prefix[i]) {
            return false;
        }
    }
    return true;
}

std::optional<char> ByteReader::ByteAt(std::uint64_t offset) const {
    if (source_ == nullptr) {
        return bytes_[offset];
    }
    const Block* block = BlockHolding(offset);
    if (block == nullptr) {
        return std::nullopt;
    }
    return block->bytes[offset - block->start];
}

const ByteReader::Block* ByteReader::BlockHolding(std::uint64_t offset) const {
    // Rounds down to the block's first offset: 5000 gives 4096.
    const std::uint64_t start = offset - offset % kBlockSize;
    if (lastBlock_ < blocks_.size() && blocks_[lastBlock_].start == start) {
        return &blocks_[lastBlock_];  // the usual case: the bytes after the ones read before
    }
    const auto known = std::find_if(blocks_.begin(), blocks_.end(),
                                    [start](const Block& block) { return block.start == start; });
    if (known != blocks_.end()) {
        lastBlock_ = static_cast<std::size_t>(known - blocks_.begin());
        return &*known;
    }
    // After one failed read no further block is read, while cached blocks are still served above.
    if (failed_) {
        return nullptr;
    }
    // The last block is cut at the file's end: in a 10008-byte file the block at 8192 holds 1816
    // bytes.
    Block block{start, std::string(std::min(kBlockSize, Size() - start), '\0')};
    if (!source_->ReadAt(start, block.bytes.data(), block.bytes.size())) {
        failed_ = true;
        return nullptr;
    }
    blocks_.push_back(std::move(block));
    lastBlock_ = blocks_.size() - 1;
    return &blocks_.back();
}

bool OpenFileBytes::ReadAt(std::uint64_t offset, char* into, std::size_t length) const {
    while (length > 0) {
        const std::size_t count = readSome_(offset, into, length);
        // A zero count is a failed read, which ends the loop instead of retrying.
        if (count == 0) {
            return false;
        }
        into += count;
        length -= count;
        offset += count;
    }
    return true;
}

}  // namespace trevalunda::platform
