#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/byte_reader.h"

namespace trevalunda::testing {

// A file read piece by piece that counts its reads and the bytes they took; every read from the
// failing one on fails (0: none).
class CountingBytes final : public platform::ByteSource {
  public:
    explicit CountingBytes(std::string bytes, int failingRead = 0)
        : bytes_(std::move(bytes)), failingRead_(failingRead) {}

    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, char* into, std::size_t length) const override {
        ++reads;
        if (failingRead_ != 0 && reads >= failingRead_) {
            return false;
        }
        EXPECT_LE(offset + length, bytes_.size()) << "a read beyond the end";
        std::memcpy(into, bytes_.data() + offset, length);
        bytesRead += length;
        return true;
    }

    mutable int reads = 0;
    mutable std::size_t bytesRead = 0;

  private:
    std::string bytes_;
    int failingRead_;
};

}  // namespace trevalunda::testing
