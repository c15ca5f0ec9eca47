/*
 * Tests ReadSized with a fake file that hands out its content in pieces of a chosen size and can
 * fail on a chosen read. Read counts every call of the read function, so each case checks both the
 * bytes and how many reads it took to decide the end.
 */
#include "platform/sized_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace trevalunda::platform {
namespace {

// A file as a read finds it: its content, the size the system told before, how many bytes one
// read gives at most, and the read that fails (0: none).
struct FakeFile {
    std::string content;
    std::uint64_t toldSize = 0;
    std::size_t mostPerRead = 1 << 20;
    int failingRead = 0;
};

struct Outcome {
    std::optional<std::string> bytes;
    int reads = 0;
};

Outcome Read(const FakeFile& file) {
    Outcome outcome;
    std::size_t position = 0;
    // position carries over from earlier reads, so a content shorter than the buffer is followed
    // by a read that gives 0.
    outcome.bytes = ReadSized(file.toldSize, [&](char* buffer, std::size_t length) -> long {
        if (++outcome.reads == file.failingRead) {
            return -1;
        }
        const std::size_t count =
            std::min({length, file.mostPerRead, file.content.size() - position});
        std::memcpy(buffer, file.content.data() + position, count);
        position += count;
        return static_cast<long>(count);
    });
    return outcome;
}

TEST(SizedReadTest, ReadsTheWholeFile) {
    const std::string text(70000, 'x');
    struct Case {
        const char* name;
        FakeFile file;
        int reads;  // the reads it takes
    } cases[] = {
        {"as long as told", {"Timeout=50\n", 11}, 1},
        {"empty", {"", 0}, 1},
        {"larger than 64 KiB", {text, text.size()}, 1},
        {"given in pieces", {"Timeout=50\n", 11, 4}, 3},
        {"grew since its size was told", {"Timeout=50\nParallel=8\n", 11}, 3},
        {"shrank since its size was told", {"Timeout=5", 11}, 2},
        {"size unknown to the system", {"Timeout=50\n", 0}, 6},
        {"grew a lot", {text, 10}, 15},
    };
    // For "given in pieces" (11 bytes told, 4 per read), the buffer holds 12 and the reads give 4,
    // 4 and 3. The third read gives fewer bytes than asked and brings the total to exactly 11, so
    // it ends the loop. For "shrank", the reads give 9 and then 0, which is two reads.
    for (const Case& c : cases) {
        const Outcome outcome = Read(c.file);
        ASSERT_TRUE(outcome.bytes.has_value()) << c.name;
        EXPECT_EQ(*outcome.bytes, c.file.content) << c.name;
        EXPECT_EQ(outcome.reads, c.reads) << c.name;
    }
}

TEST(SizedReadTest, AFailedReadIsNoContent) {
    // A failure on the first, middle or last of the three reads must give nothing, never part of
    // the content.
    for (const int failing : {1, 2, 3}) {
        FakeFile file{"Timeout=50\n", 11, 4, failing};
        EXPECT_FALSE(Read(file).bytes.has_value()) << "read " << failing << " fails";
    }
}

}  // namespace
}  // namespace trevalunda::platform
