/*
 * Tests ReadLockWaiterLine on lines of kLockWaiterLineLength bytes that LineBuilder lays out by
 * hand, writing texts and integers at the same offsets the reader uses. UsualLine gives every
 * field a distinct known value. Each case then overwrites one or two fields and checks that
 * padding of blanks and zero bytes is trimmed, that empty texts read "?", that negative times
 * count as 0, and that the trailing filler is not read.
 */
#include "rfc/classic/lock_waiter_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "classic_rfc_api.h"

namespace trevalunda {
namespace {

// A line of EXCLLCKWTS laid out by hand, at the offsets the library uses.
class LineBuilder {
  public:
    // The line starts as all blanks, so a text field that is never written reads as "?" once its
    // padding is trimmed.
    LineBuilder() : line_(kLockWaiterLineLength, ' ') {}

    LineBuilder& Text(std::size_t offset, std::size_t width, const std::string& text,
                      char padding = ' ') {
        // The whole field is filled with the padding before the text goes in, so a shorter text is
        // followed by padding. Copying at most width bytes cuts a longer text at the field's end,
        // and the text never runs into the next field.
        std::memset(line_.data() + offset, padding, width);
        std::memcpy(line_.data() + offset, text.data(), std::min(width, text.size()));
        return *this;
    }
    template <typename Integer>
    LineBuilder& Number(std::size_t offset, Integer value) {
        // The integer's bytes are copied in the machine's byte order, just as IntegerAt reads them
        // back; the template argument sets the width, 4 bytes for int32 and 2 for int16.
        std::memcpy(line_.data() + offset, &value, sizeof value);
        return *this;
    }
    const char* Data() const { return line_.data(); }

  private:
    std::vector<char> line_;
};

// Each field gets a different value, so a reader that used a wrong offset would show a wrong value
// rather than an equal one by chance.
LineBuilder UsualLine() {
    LineBuilder line;
    line.Text(0, 81, "SAPSR3.NRIV")
        .Number<std::int32_t>(84, 203)
        .Text(88, 32, "sapprd01")
        .Number<std::int32_t>(120, 4711)
        .Number<std::int32_t>(124, 317)
        .Text(128, 32, "sapprd02")
        .Number<std::int32_t>(160, 5120)
        .Number<std::int32_t>(164, 180)
        .Number<std::int32_t>(168, 90)
        .Number<std::int16_t>(172, 6)
        .Text(174, 100, "row lock on NRIV");
    return line;
}

TEST(LockWaiterLineTest, FieldsAtTheirOffsets) {
    const LockWaiter waiter = ReadLockWaiterLine(UsualLine().Data());
    EXPECT_EQ(waiter.object, "SAPSR3.NRIV");
    EXPECT_EQ(waiter.holder.session, 203);
    EXPECT_EQ(waiter.holder.host, "sapprd01");
    EXPECT_EQ(waiter.holder.process, 4711);
    EXPECT_EQ(waiter.waiter.session, 317);
    EXPECT_EQ(waiter.waiter.host, "sapprd02");
    EXPECT_EQ(waiter.waiter.process, 5120);
    EXPECT_EQ(waiter.heldSeconds, 180u);
    EXPECT_EQ(waiter.waitedSeconds, 90u);
    EXPECT_EQ(waiter.lockLevel, 6);
    EXPECT_EQ(waiter.addInfo, "row lock on NRIV");
}

TEST(LockWaiterLineTest, PaddingEmptyTextsAndNegativeTimes) {
    const std::string fullObject(81, 'O');
    const std::string fullInfo(100, 'I');
    // Each case starts from UsualLine and changes only the fields it tests. For example, "A B \0 "
    // is 6 bytes; trimming from the end skips the blank, the zero byte and the blank, stops at 'B'
    // and gives "A B", keeping the inner blank. Both -5 and the lowest int32 give 0, while
    // 2147483647 stays as it is.
    struct Case {
        const char* name;
        LineBuilder line;
        std::string object;
        std::string holderHost;
        std::uint32_t held;
        std::uint32_t waited;
        std::int16_t level;
        std::string addInfo;
    } cases[] = {
        {"zero bytes pad", UsualLine().Text(0, 81, "SAPSR3.VBHDR", '\0').Text(88, 32, "h", '\0'),
         "SAPSR3.VBHDR", "h", 180, 90, 6, "row lock on NRIV"},
        {"blanks and zero bytes mixed", UsualLine().Text(0, 81, std::string("A B \0 ", 6), '\0'),
         "A B", "sapprd01", 180, 90, 6, "row lock on NRIV"},
        {"empty texts show as ?",
         UsualLine().Text(0, 81, "").Text(88, 32, "", '\0').Text(174, 100, ""), "?", "?", 180, 90,
         6, "?"},
        {"full-width texts", UsualLine().Text(0, 81, fullObject).Text(174, 100, fullInfo),
         fullObject, "sapprd01", 180, 90, 6, fullInfo},
        {"leading blanks stay", UsualLine().Text(0, 81, "  lead"), "  lead", "sapprd01", 180, 90, 6,
         "row lock on NRIV"},
        {"negative times count as 0",
         UsualLine().Number<std::int32_t>(164, -5).Number<std::int32_t>(168, -2147483647 - 1),
         "SAPSR3.NRIV", "sapprd01", 0, 0, 6, "row lock on NRIV"},
        {"largest time", UsualLine().Number<std::int32_t>(168, 2147483647), "SAPSR3.NRIV",
         "sapprd01", 180, 2147483647, 6, "row lock on NRIV"},
        {"negative lock level", UsualLine().Number<std::int16_t>(172, -1), "SAPSR3.NRIV",
         "sapprd01", 180, 90, -1, "row lock on NRIV"},
    };
    for (const Case& c : cases) {
        const LockWaiter waiter = ReadLockWaiterLine(c.line.Data());
        EXPECT_EQ(waiter.object, c.object) << c.name;
        EXPECT_EQ(waiter.holder.host, c.holderHost) << c.name;
        EXPECT_EQ(waiter.heldSeconds, c.held) << c.name;
        EXPECT_EQ(waiter.waitedSeconds, c.waited) << c.name;
        EXPECT_EQ(waiter.lockLevel, c.level) << c.name;
        EXPECT_EQ(waiter.addInfo, c.addInfo) << c.name;
    }
}

// The two bytes after ADD_INFO that bring the line to 276 bytes are not read.
TEST(LockWaiterLineTest, FillerAtTheEndIsNotRead) {
    LineBuilder line = UsualLine();
    // "XY" goes into bytes 274 and 275, just past ADD_INFO (174 + 100). addInfo stays "row lock on
    // NRIV" only if the reader stops at byte 274.
    line.Text(274, 2, "XY");
    EXPECT_EQ(ReadLockWaiterLine(line.Data()).addInfo, "row lock on NRIV");
}

}  // namespace
}  // namespace trevalunda
