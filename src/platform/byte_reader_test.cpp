/*
 * Checks that a reader over a counting source reads like one over the same bytes in memory, that
 * blocks are read once and only where asked, and that an unreadable block reads as beyond the end
 * and sets Failed.
 */
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/counting_bytes.h"

namespace trevalunda::platform {
namespace {

using testing::CountingBytes;

// The bytes 0, 1, 2, ... 255, 0, 1, ... of a file of the given size.
std::string Counting(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 256);
    }
    return bytes;
}

TEST(ByteReaderTest, ASourceReadsLikeTheBytesInMemory) {
    // 10008 bytes: the counting run, "text", a zero byte, then "end" without a terminator;
    // U32(4094) takes FE FF from the first block and 00 01 from the second.
    const std::string bytes = Counting(10000) + std::string("text\0", 5) + "end";
    const CountingBytes source(bytes);
    const ByteReader fromSource(source);
    const ByteReader inMemory(bytes);
    for (const ByteReader* reader : {&fromSource, &inMemory}) {
        EXPECT_EQ(reader->Size(), bytes.size());
        EXPECT_EQ(reader->U16(0x102), 0x0302U);
        EXPECT_EQ(reader->U32(4094), 0x0100FFFEU) << "a number across two blocks";
        EXPECT_EQ(reader->U64(bytes.size() - 8), 0x646E650074786574U) << "the last 8 bytes";
        EXPECT_EQ(reader->Number(bytes.size() - 2, 4), std::nullopt) << "beyond the end";
        EXPECT_EQ(reader->Text(10000, 100), "text");
        EXPECT_EQ(reader->Text(10005, 100), "end") << "a text that ends with the file";
        EXPECT_EQ(reader->Text(4090, 3), std::string("\xFA\xFB\xFC")) << "at most 3";
        EXPECT_TRUE(reader->StartsWith(std::string("\0\1\2", 3)));
        EXPECT_FALSE(reader->StartsWith("MZ"));
        EXPECT_FALSE(reader->Failed());
    }
}

TEST(ByteReaderTest, EachBlockIsReadOnceAndOnlyWhereAsked) {
    const CountingBytes source(Counting(25 * 1024 * 1024));
    const ByteReader reader(source);
    // All three reads fall inside the block at 0, so they cost one read.
    reader.U64(0);
    reader.U32(64);
    reader.U16(4000);
    EXPECT_EQ(source.reads, 1);
    // 20 MiB is a multiple of 4096, so both numbers share one block: 8192 bytes in all.
    reader.U32(20 * 1024 * 1024);
    reader.U32(20 * 1024 * 1024 + 8);
    EXPECT_EQ(source.reads, 2);
    EXPECT_EQ(source.bytesRead, 8192U);
    // The block at 0 comes from the cache although the last block read was another.
    EXPECT_TRUE(reader.StartsWith(std::string("\0\1", 2)));
    EXPECT_EQ(source.reads, 2);
}

TEST(ByteReaderTest, ABlockThatCannotBeReadReadsAsBeyondTheEnd) {
    const CountingBytes source(Counting(10000), 2);
    const ByteReader reader(source);
    EXPECT_EQ(reader.U16(0), 0x0100U);
    // Offset 5000 lies in the block at 4096, whose read fails here.
    EXPECT_EQ(reader.Number(5000, 2), std::nullopt);
    EXPECT_EQ(reader.Text(5000, 10), "");
    EXPECT_TRUE(reader.Failed());
}

}  // namespace
}  // namespace trevalunda::platform
