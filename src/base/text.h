#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace trevalunda {

// Letter case as the sensor compares it: only the ASCII letters a to z change.
char UpperAscii(char c);
std::string UpperAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Reads a decimal number the way the C runtime's atoi does: leading blanks, an optional sign,
// then digits up to the first other character; no digits give 0. Values beyond the range of
// a 32-bit integer are held at its limits.
long ParseLeadingInteger(std::string_view text);

// The text without the characters of `blanks` at either end.
std::string_view Trim(std::string_view text, std::string_view blanks);

// A value from a file ends at its first zero byte, as it does in the zero-terminated fields
// that the RFC library's C interface takes: cutting it there when it is read makes the checks,
// the documents and the logon see one and the same value.
std::string_view UpToZeroByte(std::string_view text);

// One character of a text whose encoding the sensor cannot know (file contents, arguments,
// texts of the RFC library): a valid UTF-8 sequence gives its code point, any other byte its
// Windows-1252 character. The five bytes that Windows-1252 leaves undefined give the code point
// of the same number, as Windows reads them.
struct TextCharacter {
    char32_t codePoint = 0;
    std::size_t length = 1;  // the bytes it takes, at least 1
};

// The character that begins at the position (which must lie inside the text).
TextCharacter ReadCharacterAt(std::string_view text, std::size_t position);

// The Windows-1252 byte of a code point, the reverse of the reading above for one byte
// (the five undefined bytes included); nothing for a character that has no such byte.
std::optional<char> Windows1252ByteOf(char32_t codePoint);

// The sensor's texts are 8-bit: what its files and command line hold. For a library with a
// UTF-16 interface they are read character by character as ReadCharacterAt reads them.

// The text in UTF-16.
std::u16string Utf16FromText(std::string_view text);

// A UTF-16 text as the sensor's text: UTF-8; a surrogate without its partner becomes "?".
std::string TextFromUtf16(std::u16string_view text);

// The text of a file as the sensor reads it. A file that begins with a byte-order mark, as
// Windows programs write them, is decoded first: UTF-8 loses its mark, UTF-16 (little or big
// endian) becomes the Windows-1252 text that the same file saved as ANSI would hold, with "?"
// for each character that has no such byte, for a surrogate without its partner and for a last
// odd byte. Any other file is its bytes unchanged.
std::string TextOfFile(std::string_view bytes);

// The length of the byte-order mark that the bytes begin with: 3 for UTF-8, 2 for UTF-16, 0
// without one.
std::size_t ByteOrderMarkLength(std::string_view bytes);

}  // namespace trevalunda
