/*
 * Converts between the sensor's 8-bit texts, UTF-16 and file bytes, and supplies small helpers for
 * ASCII case, trimming, zero bytes and atoi-style numbers. ReadCharacterAt is the single decoder:
 * a well-formed UTF-8 sequence gives its code point, any other byte is read alone as Windows-1252.
 * Utf16FromText is built on it, while TextFromUtf16 rebuilds UTF-8 with AppendUtf8. TextOfFile
 * strips one byte-order mark and, for UTF-16, narrows each unit back to one Windows-1252 byte
 * through Windows1252ByteOf, with "?" where no byte fits.
 */
#include "base/text.h"

#include <array>
#include <cstdint>
#include <limits>

namespace trevalunda {

// Bytes outside a to z, including every byte of 0x80 and above, stay as they are, so a non-ASCII
// letter never matches its other case.
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = UpperAscii(c);
    }
    return upper;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Without a zero byte, find gives npos and substr keeps the whole text.
std::string_view UpToZeroByte(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

long ParseLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    // The characters skipped are the blank and tab through carriage return, the same set that
    // isspace accepts in the C locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The running value is held in 64 bits and capped at one past the 32-bit maximum, so a long
    // run of digits cannot overflow it and a negative result can still reach the 32-bit minimum.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit + 1) {
            value = kLimit + 1;
        }
    }
    // For "  -99999999999" the value stops at 2147483648 and the result is -2147483648;
    // "3000000000" gives 2147483647, and "abc" or "-" give 0.
    if (negative) {
        return static_cast<long>(-value);
    }
    return static_cast<long>(value > kLimit ? kLimit : value);
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    // A text made only of blanks, or an empty one, gives an empty view; otherwise first and last
    // are both found, so the length is never negative.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 marks the five bytes it leaves undefined.
constexpr std::array<char32_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// A zero entry in the table marks an undefined byte, which then reads as the code point of its own
// number, as it does outside 0x80 to 0x9F.
char32_t Windows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        const char32_t mapped = kWindows1252High[byte - 0x80U];
        return mapped != 0 ? mapped : byte;
    }
    return byte;
}

// Continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The length and the bits of the first byte of a UTF-8 sequence; length 0 for a byte that
// cannot begin one.
struct SequenceStart {
    std::size_t length;
    char32_t bits;
    char32_t smallest;  // the least code point of this length: anything less is overlong
};

// Lead bytes 0xC0 and 0xC1 could only begin overlong two-byte forms, and 0xF5 and above only code
// points beyond 0x10FFFF, so all of them, like any continuation or ASCII byte, give length 0.
SequenceStart StartOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, byte & 0x1FU, 0x80};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {3, byte & 0x0FU, 0x800};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {4, byte & 0x07U, 0x10000};
    }
    return {0, 0, 0};
}

}  // namespace

std::optional<char> Windows1252ByteOf(char32_t codePoint) {
    // Below 0x80 and from 0xA0 to 0xFF, code point and byte are the same number.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    // The remaining candidates are searched through the decoder itself, so the reverse mapping
    // cannot drift from the forward one. An undefined byte such as 0x81 is found for U+0081, while
    // U+0080 has no byte because 0x80 reads as another character.
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
        if (Windows1252(static_cast<unsigned char>(byte)) == codePoint) {
            return static_cast<char>(byte);
        }
    }
    return std::nullopt;
}

TextCharacter ReadCharacterAt(std::string_view text, std::size_t position) {
    const auto first = static_cast<unsigned char>(text[position]);
    const SequenceStart start = StartOf(first);
    // A lead byte whose sequence would run past the end, like a lone "\xC3", is read as a single
    // Windows-1252 byte, giving U+00C3.
    if (start.length == 0 || position + start.length > text.size()) {
        return {Windows1252(first), 1};
    }
    char32_t codePoint = start.bits;
    for (std::size_t i = 1; i < start.length; ++i) {
        const auto next = static_cast<unsigned char>(text[position + i]);
        if (!IsContinuation(next)) {
            return {Windows1252(first), 1};
        }
        // Each continuation byte adds six bits: "\xC3\xBC" gives (0x03 << 6) | 0x3C = 0xFC.
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Overlong forms, surrogates and values beyond Unicode are refused as a whole; only the first
    // byte is consumed, and the caller reads the rest byte by byte. "\xE0\x80\x80" decodes to 0,
    // below 0x800, and so gives three separate characters.
    if (codePoint < start.smallest || surrogate || codePoint > 0x10FFFF) {
        return {Windows1252(first), 1};
    }
    return {codePoint, start.length};
}

namespace {

// The value is encoded without checks. The callers in this file pass only non-surrogate units or
// recombined pairs, so it stays within 0x10FFFF.
void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-16 code units of the bytes, two bytes each; a last odd byte is left out.
std::u16string Utf16Units(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The condition i + 1 < size stops before a last odd byte, which EightBitFromUtf16 then
    // reports with its own "?".
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Little endian keeps the low byte first: "\x41\x00" gives 0x0041, and the same pair read
        // big endian gives 0x4100.
        units += static_cast<char16_t>(bigEndian ? (first << 8U) | second : (second << 8U) | first);
    }
    return units;
}

// UTF-16 bytes (after their mark) as Windows-1252 text.
std::string EightBitFromUtf16(std::string_view bytes, bool bigEndian) {
    const std::u16string units = Utf16Units(bytes, bigEndian);
    std::string text;
    // The extra byte leaves room for the "?" of a last odd byte.
    text.reserve(units.size() + 1);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        // A valid pair gives a single "?", not two, because the index also passes the low
        // surrogate.
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            ++i;  // a character beyond the first plane: never a Windows-1252 byte
            text += '?';
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            text += '?';
        } else {
            // A zero unit becomes a zero byte, so zero characters in the file survive this step.
            text += Windows1252ByteOf(unit).value_or('?');
        }
    }
    // The odd byte is counted from the bytes, because Utf16Units has already dropped it.
    if (bytes.size() % 2 != 0) {
        text += '?';
    }
    return text;
}

}  // namespace

std::size_t ByteOrderMarkLength(std::string_view bytes) {
    // FF FE and FE FF cannot both match, and the UTF-8 mark starts with neither, so the order of
    // the checks does not change the result.
    for (const std::string_view mark : {kUtf8Mark, kUtf16LittleEndianMark, kUtf16BigEndianMark}) {
        if (bytes.starts_with(mark)) {
            return mark.size();
        }
    }
    return 0;
}

std::string TextOfFile(std::string_view bytes) {
    // Only one mark is removed: a file beginning with two UTF-8 marks keeps the second as text.
    if (bytes.starts_with(kUtf8Mark)) {
        return std::string(bytes.substr(kUtf8Mark.size()));
    }
    if (bytes.starts_with(kUtf16LittleEndianMark)) {
        return EightBitFromUtf16(bytes.substr(kUtf16LittleEndianMark.size()), false);
    }
    if (bytes.starts_with(kUtf16BigEndianMark)) {
        return EightBitFromUtf16(bytes.substr(kUtf16BigEndianMark.size()), true);
    }
    return std::string(bytes);
}

std::u16string Utf16FromText(std::string_view text) {
    std::u16string utf16;
    // The index moves by the length of each decoded character, which is always at least 1, so the
    // loop ends.
    for (std::size_t i = 0; i < text.size();) {
        const TextCharacter decoded = ReadCharacterAt(text, i);
        i += decoded.length;
        // Neither branch can emit a lone surrogate: ReadCharacterAt refuses surrogate code points
        // in UTF-8, so a valid sequence never decodes to one.
        if (decoded.codePoint < 0x10000) {
            utf16 += static_cast<char16_t>(decoded.codePoint);
        } else {
            // For U+1F600, c is 0xF600, which gives the units 0xD800 + 0x3D = 0xD83D and 0xDC00 +
            // 0x200 = 0xDE00.
            const char32_t c = decoded.codePoint - 0x10000;
            utf16 += static_cast<char16_t>(0xD800 + (c >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return utf16;
}

std::string TextFromUtf16(std::u16string_view text) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A high surrogate counts as a pair only when the very next unit is low. The pair is
        // recombined as 0x10000 + (high - 0xD800) * 1024 + (low - 0xDC00), which reverses
        // Utf16FromText.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(utf8, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                 (static_cast<char32_t>(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            utf8 += '?';
        } else {
            AppendUtf8(utf8, unit);
        }
    }
    return utf8;
}

}  // namespace trevalunda
