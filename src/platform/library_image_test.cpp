/*
 * Tests CheckLibraryImage and the PE import and export queries on images built in memory. ElfImage
 * and PeImage each write a complete x86-64 library of their format byte by byte, and each case
 * changes one field or patches bytes in. ExpectFaults then compares the fault each case gets with
 * the one expected. Other cases cut a complete image short to reach Incomplete. CountingBytes, a
 * ByteSource that counts its reads and can fail a chosen one, shows how little the check reads and
 * what a failed read gives.
 */
#include "platform/library_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/counting_bytes.h"

namespace trevalunda::platform {
namespace {

using testing::CountingBytes;

// Writes a little-endian number into a byte string, growing it as needed.
void Put(std::string& bytes, std::size_t offset, std::uint64_t value, std::size_t width) {
    // The string is first grown with zero bytes, so a number may be put past its current end:
    // Put(b, 0x3C, 64, 4) on the two bytes "MZ" grows b to 0x40 bytes, zeros between, then writes
    // 40 00 00 00.
    if (bytes.size() < offset + width) {
        bytes.resize(offset + width, '\0');
    }
    // Byte i takes bits 8i to 8i+7, least significant first, so 0x2022 at width 2 gives 22 20; a
    // width below the value's size drops its high bytes.
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Program header types and permission bits as ElfImage writes them; kStack and kRelocatedPart are
// only used as segment types here.
constexpr std::uint64_t kDynamic = 2;
constexpr std::uint64_t kNotes = 4;
constexpr std::uint64_t kStack = 0x6474E551;  // a segment that the loader never reads
constexpr std::uint64_t kRelocatedPart = 0x6474E552;
// kRunnable is kReadable with bit 1 added, which the comment calls executable; flags of 1 alone,
// as one case sets, allow running but not reading.
constexpr std::uint64_t kReadable = 4;
constexpr std::uint64_t kWritable = 2;
constexpr std::uint64_t kRunnable = 5;  // readable and executable

// One program header; by default a segment is readable and executable and is loaded at its file
// offset with its file size.
struct Segment {
    Segment(std::uint64_t kind, std::uint64_t fileOffset, std::uint64_t fileSize,
            std::uint64_t permissions = kRunnable, std::optional<std::uint64_t> where = {},
            std::optional<std::uint64_t> sizeInMemory = {})
        : type(kind),
          offset(fileOffset),
          size(fileSize),
          flags(permissions),
          address(where),
          memorySize(sizeInMemory) {}

    std::uint64_t type;  // 1: loadable
    std::uint64_t offset;
    std::uint64_t size;  // in the file
    std::uint64_t flags;
    // Where the loader puts it and its size there: its file offset and file size unless told.
    std::optional<std::uint64_t> address;
    std::optional<std::uint64_t> memorySize;
};

// An ELF image: its header, program headers, the entries of its dynamic section (at the file
// offset of its last dynamic segment, ended by an empty entry), further bytes at offsets, and
// a file of the given size.
struct ElfImage {
    // Class 2 and byte order 1 give a 64-bit little-endian image: the cases set class 1 for
    // 32-bit, 7 for a class the check does not know, and byte order 2 for big-endian.
    unsigned elfClass = 2;
    unsigned byteOrder = 1;
    std::uint64_t type = 3;      // shared object
    std::uint64_t machine = 62;  // x86-64
    // The default layout has a first loadable segment of 0x200 bytes at 0 and a second of 0x300 at
    // 0x1000, which ends at 0x1300, the file's size. A dynamic segment of 0x80 bytes at 0x1100
    // lies inside the second. Cutting one byte (0x12FF) therefore leaves the last loadable segment
    // short.
    std::vector<Segment> segments = {{1, 0, 0x200}, {1, 0x1000, 0x300}, {kDynamic, 0x1100, 0x80}};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> dynamic;  // tag and value
    // Written over the image after the dynamic entries; whatever a patch writes past fileSize is
    // cut away again by the final resize.
    std::vector<std::pair<std::size_t, std::string>> patches;
    // Also the length of the result: the image is padded with zeros up to it or cut down to it.
    std::size_t fileSize = 0x1300;

    std::string Bytes() const {
        // Magic, class, byte order and version 1 fill bytes 0 to 6; the rest of the first 16
        // become zeros when Put grows the string.
        std::string bytes = "\177ELF";
        bytes += static_cast<char>(elfClass);
        bytes += static_cast<char>(byteOrder);
        bytes += '\1';
        Put(bytes, 16, type, 2);
        Put(bytes, 18, machine, 2);
        // Program headers start at offset 64, right after the 64-byte header, each 56 bytes long
        // (the size put at 54), with their count at 56.
        Put(bytes, 32, 64, 8);  // program headers right after the header
        Put(bytes, 54, 56, 2);
        Put(bytes, 56, segments.size(), 2);
        // The file offset where the dynamic entries are written; it stays 0 when no segment is
        // dynamic.
        std::size_t dynamicOffset = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Segment& segment = segments[i];
            const std::size_t entry = 64 + 56 * i;
            Put(bytes, entry, segment.type, 4);
            Put(bytes, entry + 4, segment.flags, 4);
            Put(bytes, entry + 8, segment.offset, 8);
            Put(bytes, entry + 16, segment.address.value_or(segment.offset), 8);
            Put(bytes, entry + 32, segment.size, 8);
            Put(bytes, entry + 40, segment.memorySize.value_or(segment.size), 8);
            // A later dynamic segment replaces an earlier one's offset, so the entries go to the
            // last dynamic segment in the list.
            dynamicOffset = segment.type == kDynamic ? segment.offset : dynamicOffset;
        }
        // The string must reach fileSize before the patches, because std::string::replace throws
        // std::out_of_range for an offset past the end.
        bytes.resize(fileSize, '\0');
        for (std::size_t i = 0; i < dynamic.size(); ++i) {
            // Each entry is 16 bytes, an 8-byte tag then an 8-byte value, so entry i of a dynamic
            // segment at 0x1100 lands at 0x1100 + 16i. An empty list leaves zeros, which the check
            // accepts as the entry that ends the table.
            Put(bytes, dynamicOffset + 16 * i, dynamic[i].first, 8);
            Put(bytes, dynamicOffset + 16 * i + 8, dynamic[i].second, 8);
        }
        for (const auto& [offset, patch] : patches) {
            bytes.replace(offset, patch.size(), patch);
        }
        // Cuts back whatever dynamic entries or patches wrote beyond fileSize, so the file always
        // has exactly the given size.
        bytes.resize(fileSize, '\0');
        return bytes;
    }
};

constexpr std::uint64_t kCodeSection = 0x60000020;  // code, readable and runnable
constexpr std::uint64_t kDataSection = 0x40000040;  // initialized data, readable

// rawOffset 0 with rawSize 0 gives a section without file bytes, as the case of a section without
// raw data uses.
struct Section {
    Section(std::uint64_t where, std::uint64_t fileOffset, std::uint64_t fileSize,
            std::uint64_t kind = kCodeSection)
        : address(where), rawOffset(fileOffset), rawSize(fileSize), characteristics(kind) {}

    std::uint64_t address;
    std::uint64_t rawOffset;
    std::uint64_t rawSize;  // in the file, and its size in memory
    std::uint64_t characteristics;
};

// A table of the data directory: its index, relative address and size.
struct Table {
    // Slot index i lies 8i bytes past the data directory's start at kOptionalHeader + 112, the
    // address first and the size 4 bytes after it.
    std::uint64_t index;
    std::uint64_t address;
    std::uint64_t size;
};

// A PE image: DOS header, signature, file header, 64-bit optional header and sections, further
// bytes at offsets, and a file of the given size.
struct PeImage {
    // Any other four bytes leave only a DOS program, as the DOS program case shows.
    std::string signature{"PE\0\0", 4};
    // 0x8664 is the AMD64 machine the check accepts; the cases give 0x14C as 32-bit and 0xAA64 as
    // another processor.
    std::uint64_t machine = 0x8664;
    // With 0x22, that is without 0x2000, the image is a program and not a library.
    std::uint64_t characteristics = 0x2022;  // a DLL
    // 0x20B marks the 64-bit optional header; one case pairs 0x10B, the 32-bit one, with the
    // 32-bit machine, and 0x107 is refused as unknown.
    std::uint64_t magic = 0x20B;
    // The headers take the first 0x400 bytes, up to where the code section's file bytes begin.
    // Headers longer than the file are Incomplete; headers that end before the section table ends
    // are Damaged.
    std::uint64_t headerSize = 0x400;
    // A multiple of 64 KiB in the lower half of the address space; the cases on placement break
    // each of the two.
    std::uint64_t imageBase = 0x180000000;
    // Must cover every section: with 0x2100 the data section, at 0x2000 with 0x200 bytes, reaches
    // past it.
    std::uint64_t imageSize = 0x4000;
    // 0 passes as it stands. A nonzero entry point must lie in code and, when there is an
    // exception table, at the start of one of its functions.
    std::uint64_t entryPoint = 0;
    // Code at 0x1000 from file offset 0x400 and data at 0x2000 from 0x600, each 0x200 bytes; the
    // 0x800-byte file ends where the data does.
    std::vector<Section> sections = {{0x1000, 0x400, 0x200}, {0x2000, 0x600, 0x200, kDataSection}};
    std::uint64_t importTable = 0;  // its relative address, 0 for none
    std::vector<Table> tables;
    std::vector<std::pair<std::size_t, std::string>> patches;
    std::size_t fileSize = 0x800;

    // The PE header lies at 64, the value put at 0x3C. The 4-byte signature and the 20-byte file
    // header follow it, so the optional header starts at 88.
    static constexpr std::size_t kOptionalHeader = 64 + 4 + 20;

    std::string Bytes() const {
        std::string bytes = "MZ";
        // The resize pads the DOS header to 64 bytes after the offset is put at 0x3C, so that the
        // signature lands at 64.
        Put(bytes, 0x3C, 64, 4);
        bytes.resize(64, '\0');
        bytes += signature;
        Put(bytes, 68, machine, 2);
        Put(bytes, 70, sections.size(), 2);
        // The 64-bit optional header's size, so the section table starts at 88 + 240 = 328
        // (0x148), with 40 bytes an entry; two sections end it at 0x198.
        Put(bytes, 84, 240, 2);
        Put(bytes, 86, characteristics, 2);
        Put(bytes, kOptionalHeader, magic, 2);
        Put(bytes, kOptionalHeader + 16, entryPoint, 4);
        Put(bytes, kOptionalHeader + 24, imageBase, 8);
        Put(bytes, kOptionalHeader + 56, imageSize, 4);
        Put(bytes, kOptionalHeader + 60, headerSize, 4);
        // Sixteen directory slots. Slot 1, at 120, takes importTable; a Table with index 1 is put
        // afterwards and would replace it.
        Put(bytes, kOptionalHeader + 108, 16, 4);
        Put(bytes, kOptionalHeader + 120, importTable, 4);
        for (const Table& table : tables) {
            Put(bytes, kOptionalHeader + 112 + 8 * table.index, table.address, 4);
            Put(bytes, kOptionalHeader + 116 + 8 * table.index, table.size, 4);
        }
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const std::size_t entry = kOptionalHeader + 240 + 40 * i;
            Put(bytes, entry + 8, sections[i].rawSize, 4);
            Put(bytes, entry + 12, sections[i].address, 4);
            Put(bytes, entry + 16, sections[i].rawSize, 4);
            Put(bytes, entry + 20, sections[i].rawOffset, 4);
            Put(bytes, entry + 36, sections[i].characteristics, 4);
        }
        // Padded once before the patches and never cut afterwards, so a patch that runs past
        // fileSize makes the result longer.
        bytes.resize(fileSize, '\0');
        for (const auto& [offset, patch] : patches) {
            bytes.replace(offset, patch.size(), patch);
        }
        return bytes;
    }
};

// The bytes of the complete image of a kind, with the change made to it.
template <typename Image>
std::string BytesWith(auto change) {
    Image image;
    change(image);
    return image.Bytes();
}

// One expectation: the name printed on failure, the bytes, the format asked for and the fault
// expected.
struct Case {
    const char* name;
    std::string bytes;
    ImageFormat format;
    LibraryFault fault;
};

// EXPECT_EQ, not ASSERT_EQ, so every case runs and each mismatch is reported under its own name.
void ExpectFaults(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(CheckLibraryImage(c.bytes, c.format), c.fault) << c.name;
    }
}

TEST(LibraryImageTest, ElfSharedObjects) {
    const std::string complete = ElfImage{}.Bytes();
    // The cuts are measured against the default layout. 0x12FF ends inside the last loadable
    // segment, 0x1000 just where it begins, 100 inside the first program header (64 to 120) and 40
    // inside the header. Five bytes ending in class 1 are already ThirtyTwoBit rather than
    // Incomplete, and four bytes of magic alone are Incomplete where an empty file is no library
    // at all.
    ExpectFaults({
        {"complete x86-64 shared object", complete, ImageFormat::Elf, LibraryFault::None},
        {"32-bit", BytesWith<ElfImage>([](ElfImage& e) { e.elfClass = 1; }), ImageFormat::Elf,
         LibraryFault::ThirtyTwoBit},
        {"32-bit header alone", complete.substr(0, 5).replace(4, 1, "\1"), ImageFormat::Elf,
         LibraryFault::ThirtyTwoBit},
        {"unknown class", BytesWith<ElfImage>([](ElfImage& e) { e.elfClass = 7; }),
         ImageFormat::Elf, LibraryFault::NotALibrary},
        {"AArch64", BytesWith<ElfImage>([](ElfImage& e) { e.machine = 183; }), ImageFormat::Elf,
         LibraryFault::OtherMachine},
        {"big-endian", BytesWith<ElfImage>([](ElfImage& e) { e.byteOrder = 2; }), ImageFormat::Elf,
         LibraryFault::OtherMachine},
        {"program", BytesWith<ElfImage>([](ElfImage& e) { e.type = 2; }), ImageFormat::Elf,
         LibraryFault::NotALibrary},
        {"object file", BytesWith<ElfImage>([](ElfImage& e) { e.type = 1; }), ImageFormat::Elf,
         LibraryFault::NotALibrary},
        {"no loadable segment", BytesWith<ElfImage>([](ElfImage& e) {
             // Type 2 is kDynamic: a dynamic segment but nothing to load.
             e.segments = {{2, 0x100, 0x10}};
         }),
         ImageFormat::Elf, LibraryFault::NotALibrary},
        {"no program headers", BytesWith<ElfImage>([](ElfImage& e) { e.segments = {}; }),
         ImageFormat::Elf, LibraryFault::NotALibrary},
        {"cut inside the last segment", complete.substr(0, 0x12FF), ImageFormat::Elf,
         LibraryFault::Incomplete},
        {"cut after the first page", complete.substr(0, 0x1000), ImageFormat::Elf,
         LibraryFault::Incomplete},
        {"cut inside the program headers", complete.substr(0, 100), ImageFormat::Elf,
         LibraryFault::Incomplete},
        {"cut inside the header", complete.substr(0, 40), ImageFormat::Elf,
         LibraryFault::Incomplete},
        {"magic alone", complete.substr(0, 4), ImageFormat::Elf, LibraryFault::Incomplete},
        {"segment size that wraps around", BytesWith<ElfImage>([](ElfImage& e) {
             // Offset 0x100 plus this size passes 2^64 and wraps to 0x7F, which lies inside the
             // 0x1300-byte file; the case expects Incomplete all the same.
             e.segments = {{1, 0x100, ~std::uint64_t{0} - 0x80}};
         }),
         ImageFormat::Elf, LibraryFault::Incomplete},
        {"unloaded segment beyond the end", BytesWith<ElfImage>([](ElfImage& e) {
             // Lies past the 0x1300-byte file, yet it passes, because a segment of this type is
             // not loaded.
             e.segments.push_back({kStack, 0x5000, 0x100});
         }),
         ImageFormat::Elf, LibraryFault::None},
    });
}

// Headers that would send the loader outside the library's memory, or have it run, write or
// read memory that does not allow it: the loader would crash on such a library.
TEST(LibraryImageTest, ElfHeadersThatSendTheLoaderElsewhere) {
    // A file of 0x3000 bytes holds the data segment withData adds (file bytes 0x2000 to 0x2800),
    // so these cases fail on their headers rather than as cut short.
    const auto image = [](auto change) {
        ElfImage elf;
        elf.fileSize = 0x3000;
        change(elf);
        return elf.Bytes();
    };
    // Adds a writable data segment with 0x800 file bytes, filled up with zeros to 0x1800 in memory
    // (0x2000 to 0x3800). It also adds a kRelocatedPart from 0x2000 of relocatedSize: 0x1000 ends
    // that part at 0x3000, inside the data's memory, and 0x2000 ends it at 0x4000, past it.
    const auto withData = [](ElfImage& e, std::uint64_t relocatedSize) {
        e.segments.push_back({1, 0x2000, 0x800, kReadable | kWritable, 0x2000, 0x1800});
        e.segments.push_back({kRelocatedPart, 0x2000, 0, kReadable, 0x2000, relocatedSize});
    };
    const LibraryFault damaged = LibraryFault::Damaged;
    const ImageFormat elf = ImageFormat::Elf;
    ExpectFaults({
        {"file bytes beyond the memory", image([](ElfImage& e) {
             // The second segment keeps 0x300 file bytes but has only 0x200 bytes of memory.
             e.segments[1].flags = kReadable;
             e.segments[1].memorySize = 0x200;
         }),
         elf, damaged},
        {"loadable segments out of order",
         image([](ElfImage& e) { std::swap(e.segments[0], e.segments[1]); }), elf, damaged},
        {"loadable segments in one page", image([](ElfImage& e) {
             // Moves the second segment to 0x300, just past the first's 0x200 bytes, while its
             // file bytes stay at 0x1000; the dynamic segment keeps its distance of 0x100 into it.
             e.segments[1].address = 0x300;
             e.segments[2].address = 0x400;
         }),
         elf, damaged},
        {"loadable segments over each other's file bytes", image([](ElfImage& e) {
             // The second segment's file bytes now start at 0x100, inside the first's 0 to 0x200,
             // and the dynamic segment moves along with them.
             e.segments[1].offset = 0x100;
             e.segments[1].address = 0x1100;
             e.segments[2].offset = 0x200;
             e.segments[2].address = 0x1200;
         }),
         elf, damaged},
        {"memory past the end of the address space",
         image([](ElfImage& e) { e.segments[1].address = ~std::uint64_t{0} - 0x100; }), elf,
         damaged},
        {"code filled up with zeros", image([](ElfImage& e) { e.segments[1].memorySize = 0x400; }),
         elf, damaged},
        {"no code", image([](ElfImage& e) {
             // Neither loadable segment may be run, so the library has no code.
             e.segments[0].flags = kReadable;
             e.segments[1].flags = kReadable;
         }),
         elf, damaged},
        {"dynamic section outside the loaded memory",
         image([](ElfImage& e) { e.segments[2].address = 0x5100; }), elf, damaged},
        {"dynamic section elsewhere in memory than in the file",
         image([](ElfImage& e) { e.segments[2].address = 0x1110; }), elf, damaged},
        {"dynamic section in memory that cannot be read",
         image([](ElfImage& e) { e.segments[1].flags = 1; }), elf, damaged},
        {"dynamic section without the entry that ends it", image([](ElfImage& e) {
             // Eight entries of 16 bytes fill the whole 0x80-byte dynamic segment, leaving no room
             // for the zero entry that ends it.
             e.dynamic = std::vector<std::pair<std::uint64_t, std::uint64_t>>(8, {1, 1});
         }),
         elf, damaged},
        {"string table outside the loaded memory", image([](ElfImage& e) {
             // The case names tag 5 the string table; 0x9000 lies past every loaded segment.
             e.dynamic = {{5, 0x9000}};
         }),
         elf, damaged},
        {"string table longer than its segment", image([](ElfImage& e) {
             // A string table of 0x200 bytes from 0x1200 ends at 0x1400, past the second segment's
             // end at 0x1300.
             e.dynamic = {{5, 0x1200}, {10, 0x200}};
         }),
         elf, damaged},
        {"initialization function in memory that cannot run", image([](ElfImage& e) {
             // 0x100 lies in the first segment, which is made read-only here.
             e.segments[0].flags = kReadable;
             e.dynamic = {{12, 0x100}};
         }),
         elf, damaged},
        {"symbol table that does not begin with an empty symbol", image([](ElfImage& e) {
             e.dynamic = {{6, 0x1200}};
             // The x at 0x1208 falls inside the first 24-byte symbol at 0x1200, so that symbol is
             // not empty.
             e.patches = {{0x1208, "x"}};
         }),
         elf, damaged},
        {"string table that does not begin with an empty text", image([](ElfImage& e) {
             e.dynamic = {{5, 0x1200}, {10, 0x20}};
             // The string table's first byte is x instead of zero.
             e.patches = {{0x1200, "x"}};
         }),
         elf, damaged},
        {"notes outside the loaded memory", image([](ElfImage& e) {
             // Its address 0x8100 lies past all loaded memory, though its file bytes at 0x100 lie
             // inside the first segment.
             e.segments.push_back({kNotes, 0x100, 0x20, kReadable, 0x8100});
         }),
         elf, damaged},
        {"part made read-only beyond its segment's file bytes",
         image([&withData](ElfImage& e) { withData(e, 0x2000); }), elf, damaged},
        {"part made read-only over all memory to write", image([&withData](ElfImage& e) {
             // The part still ends at 0x3000, but the data now has only 0x800 bytes of memory,
             // 0x2000 to 0x2800, so the part covers all of it.
             withData(e, 0x1000);
             e.segments[3].memorySize = 0x800;
         }),
         elf, damaged},
        {"part made read-only in memory that cannot be written", image([&withData](ElfImage& e) {
             // The data segment becomes read-only, so the part has no writable memory to make
             // read-only.
             withData(e, 0x1000);
             e.segments[3].flags = kReadable;
         }),
         elf, damaged},
    });
    // Relocations with addends at 0x1200, two of them counted as relative ones (type 8).
    const auto relocations = [](std::uint64_t counted, const std::string& secondType) {
        return [counted, secondType](ElfImage& e) {
            e.dynamic = {{7, 0x1200}, {8, 0x30}, {9, 24}, {0x6FFFFFF9, counted}};
            e.patches = {{0x1208, std::string("\x08\0\0\0", 4)}, {0x1220, secondType}};
        };
    };
    const std::string relative("\x08\0\0\0", 4);
    // A GNU hash table at 0x1200 whose filter has that many words.
    const auto hashFilter = [](char words) {
        return [words](ElfImage& e) {
            e.dynamic = {{0x6FFFFEF5, 0x1200}};
            e.patches = {{0x1200, std::string("\x01\0\0\0\x01\0\0\0", 8) + words}};
        };
    };
    // A string table at 0x1200 ("libc.so.6" at 1, "libx.so" at 11) whose libc.so.6 is needed,
    // and at 0x1240 the versions needed of the library named at the offset given.
    const auto versionsNeededOf = [](char nameOffset) {
        return [nameOffset](ElfImage& e) {
            e.dynamic = {{5, 0x1200}, {10, 0x20}, {1, 1}, {0x6FFFFFFE, 0x1240}};
            e.patches = {{0x1200, std::string("\0libc.so.6\0libx.so\0", 19)},
                         {0x1240, std::string("\x01\0\0\0", 4) + nameOffset}};
        };
    };
    ExpectFaults({
        {"versions needed of a library not named as needed", image(versionsNeededOf('\x0b')), elf,
         damaged},
        {"relative relocations counted beyond their table", image(relocations(3, relative)), elf,
         damaged},
        {"a relocation counted as relative of another type",
         image(relocations(2, std::string("\x01\0\0\0", 4))), elf, damaged},
        {"linkage relocations of a kind the machine has not", image([](ElfImage& e) {
             // Kind 17 is refused here, while kind 7, relocations with addends, passes below.
             e.dynamic = {{20, 17}};
         }),
         elf, damaged},
        {"relocations with addends of another size", image([](ElfImage& e) {
             // Entries said to be 16 bytes long instead of 24.
             e.dynamic = {{7, 0x1200}, {8, 0x30}, {9, 16}};
         }),
         elf, damaged},
        {"relocations with addends of no size", image([](ElfImage& e) {
             // No entry size is given at all.
             e.dynamic = {{7, 0x1200}, {8, 0x30}};
         }),
         elf, damaged},
        {"GNU hash filter of three words", image(hashFilter('\x03')), elf, damaged},
        {"GNU hash filter of no words", image(hashFilter('\0')), elf, damaged},
    });
    ExpectFaults({
        {"relative relocations as counted", image(relocations(2, relative)), elf,
         LibraryFault::None},
        {"a relocation of another type after the relative ones",
         image(relocations(1, std::string("\x01\0\0\0", 4))), elf, LibraryFault::None},
        {"linkage relocations with addends", image([](ElfImage& e) {
             e.dynamic = {{20, 7}};
         }),
         elf, LibraryFault::None},
        {"GNU hash filter of four words", image(hashFilter('\x04')), elf, LibraryFault::None},
        {"versions needed of a library named as needed", image(versionsNeededOf('\x01')), elf,
         LibraryFault::None},
        {"data filled up with zeros, part of it made read-only after relocation",
         image([&withData](ElfImage& e) { withData(e, 0x1000); }), elf, LibraryFault::None},
        {"dynamic entries inside the loaded memory", image([](ElfImage& e) {
             // All entries point inside the second segment: the string table from 0x1200 to
             // 0x1220, the symbols at 0x1280 and the initialization function at 0x1000.
             e.dynamic = {{5, 0x1200}, {10, 0x20}, {6, 0x1280}, {12, 0x1000}, {14, 1}};
         }),
         elf, LibraryFault::None},
        {"empty dynamic segment anywhere", image([](ElfImage& e) {
             // A second dynamic segment with no file bytes, at 0x9000 past the 0x3000-byte file
             // and all loaded memory. Being last it would receive the entries, but this case has
             // none.
             e.segments.push_back({kDynamic, 0x9000, 0, kReadable, 0x9000, 0x100});
             e.segments[2].offset = 0x1100;  // the entries stay where they are written
         }),
         elf, LibraryFault::None},
    });
}

TEST(LibraryImageTest, PeLibraries) {
    const std::string complete = PeImage{}.Bytes();
    // The cuts are measured against the default layout. 0x7FF ends inside the data section (0x600
    // to 0x800) and 0x400 where the code's bytes begin. 0x160 falls inside the section table
    // (0x148 to 0x198), 66 inside the signature at 64 to 68, and 30 before the PE offset at 0x3C.
    ExpectFaults({
        {"complete AMD64 DLL", complete, ImageFormat::Pe, LibraryFault::None},
        {"i386 DLL", BytesWith<PeImage>([](PeImage& p) { p.machine = 0x14C; }), ImageFormat::Pe,
         LibraryFault::ThirtyTwoBit},
        {"i386 DLL with a 32-bit header", BytesWith<PeImage>([](PeImage& p) {
             p.machine = 0x14C;
             p.magic = 0x10B;
         }),
         ImageFormat::Pe, LibraryFault::ThirtyTwoBit},
        {"ARM64 DLL", BytesWith<PeImage>([](PeImage& p) { p.machine = 0xAA64; }), ImageFormat::Pe,
         LibraryFault::OtherMachine},
        {"program", BytesWith<PeImage>([](PeImage& p) { p.characteristics = 0x22; }),
         ImageFormat::Pe, LibraryFault::NotALibrary},
        {"DOS program", BytesWith<PeImage>([](PeImage& p) { p.signature = std::string(4, '\0'); }),
         ImageFormat::Pe, LibraryFault::NotALibrary},
        {"unknown optional header", BytesWith<PeImage>([](PeImage& p) { p.magic = 0x107; }),
         ImageFormat::Pe, LibraryFault::NotALibrary},
        {"no sections", BytesWith<PeImage>([](PeImage& p) { p.sections = {}; }), ImageFormat::Pe,
         LibraryFault::NotALibrary},
        {"cut inside the last section", complete.substr(0, 0x7FF), ImageFormat::Pe,
         LibraryFault::Incomplete},
        {"cut after the headers", complete.substr(0, 0x400), ImageFormat::Pe,
         LibraryFault::Incomplete},
        {"cut inside the section table", complete.substr(0, 0x160), ImageFormat::Pe,
         LibraryFault::Incomplete},
        {"cut before the signature", complete.substr(0, 66), ImageFormat::Pe,
         LibraryFault::Incomplete},
        {"cut inside the DOS header", complete.substr(0, 30), ImageFormat::Pe,
         LibraryFault::Incomplete},
        {"headers longer than the file",
         BytesWith<PeImage>([](PeImage& p) { p.headerSize = 0x10000; }), ImageFormat::Pe,
         LibraryFault::Incomplete},
        {"section without raw data", BytesWith<PeImage>([](PeImage& p) {
             // A third section at 0x3000 with no file bytes, so nothing of it can lie beyond the
             // file's end.
             p.sections.push_back({0x3000, 0, 0});
         }),
         ImageFormat::Pe, LibraryFault::None},
    });
}

// Headers that would have the loader put sections elsewhere than the library's memory, or read
// its tables or run its entry point outside the sections.
TEST(LibraryImageTest, PeHeadersThatSendTheLoaderElsewhere) {
    // An import table in the second section (address 0x2000, file offset 0x600): one library
    // and the empty entry that ends the table.
    const auto withImports = [](PeImage& p, std::uint64_t name) {
        // One 20-byte descriptor at 0x600, with `name` at its offset 12 and 0x2100 at offset 16.
        // The zeros after it end the table, and the name's text sits at 0x680, which is address
        // 0x2080.
        p.importTable = 0x2000;
        std::string entry(20, '\0');
        Put(entry, 12, name, 4);
        Put(entry, 16, 0x2100, 4);
        p.patches = {{0x600, entry}, {0x680, std::string("KERNEL32.dll\0", 13)}};
    };
    const LibraryFault damaged = LibraryFault::Damaged;
    const ImageFormat pe = ImageFormat::Pe;
    // Headers of 0x100 bytes end before the section table's 0x198. A code section at 0x200
    // overlaps the headers, which take addresses below 0x400. An image size of 0x2100 leaves the
    // data section, ending at 0x2200, beyond it.
    ExpectFaults({
        {"section table beyond the headers",
         BytesWith<PeImage>([](PeImage& p) { p.headerSize = 0x100; }), pe, damaged},
        {"sections out of order",
         BytesWith<PeImage>([](PeImage& p) { std::swap(p.sections[0], p.sections[1]); }), pe,
         damaged},
        {"sections over each other",
         BytesWith<PeImage>([](PeImage& p) { p.sections[1].address = 0x1100; }), pe, damaged},
        {"section over the headers",
         BytesWith<PeImage>([](PeImage& p) { p.sections[0].address = 0x200; }), pe, damaged},
        {"section beyond the library's memory",
         BytesWith<PeImage>([](PeImage& p) { p.imageSize = 0x2100; }), pe, damaged},
        {"base relocations outside the sections", BytesWith<PeImage>([](PeImage& p) {
             // Slot 5, base relocations, at 0x5000 lies past both sections and past the 0x4000
             // image.
             p.tables = {{5, 0x5000, 0x10}};
         }),
         pe, damaged},
        {"exports longer than their section", BytesWith<PeImage>([](PeImage& p) {
             // Exports of 0x200 bytes from 0x2100 end at 0x2300, past the data section's end at
             // 0x2200.
             p.tables = {{0, 0x2100, 0x200}};
         }),
         pe, damaged},
        {"entry point outside code", BytesWith<PeImage>([](PeImage& p) { p.entryPoint = 0x2010; }),
         pe, damaged},
        {"import table without its empty entry", BytesWith<PeImage>([](PeImage& p) {
             // From 0x21F0 only 16 bytes remain before the section ends at 0x2200, less than one
             // 20-byte descriptor, and they are all ones rather than zeros.
             p.importTable = 0x21F0;
             p.patches = {{0x7F0, std::string(16, '\1')}};
         }),
         pe, damaged},
        {"imported library's name outside the sections",
         BytesWith<PeImage>([&withImports](PeImage& p) { withImports(p, 0x9000); }), pe, damaged},
    });
    ExpectFaults({
        {"import table with a library",
         BytesWith<PeImage>([&withImports](PeImage& p) { withImports(p, 0x2080); }), pe,
         LibraryFault::None},
        {"entry point in code, tables in their sections", BytesWith<PeImage>([](PeImage& p) {
             // The entry point 0x1010 lies in code. Exports of 0x40 bytes at 0x2100 and
             // relocations of 0x20 bytes at 0x2180 end inside the data section, and slot 9 with
             // address and size 0 is accepted.
             p.entryPoint = 0x1010;
             p.tables = {{0, 0x2100, 0x40}, {5, 0x2180, 0x20}, {9, 0, 0}};
             std::string relocations;  // a block for the page at 0x1000 that changes nothing
             // A block header of 8 bytes, page 0x1000 and block size 8, with no entries after it;
             // it is written at 0x780, address 0x2180.
             Put(relocations, 0, 0x1000, 4);
             Put(relocations, 4, 8, 4);
             p.patches = {{0x780, relocations}};
         }),
         pe, LibraryFault::None},
    });
}

// Bytes at the start of the second section (address 0x2000, file offset 0x600) and further
// ones at the given distance from it.
std::vector<std::pair<std::size_t, std::string>> InSecondSection(
    std::initializer_list<std::pair<std::size_t, std::vector<std::uint64_t>>> numbers) {
    // Each number takes 8 bytes in turn, and each pair becomes one patch at file offset 0x600 plus
    // its distance: {0x118, {1, 0x9000}} puts 1 at 0x718 and 0x9000 at 0x720.
    std::vector<std::pair<std::size_t, std::string>> patches;
    for (const auto& [distance, values] : numbers) {
        std::string bytes;
        for (const std::uint64_t value : values) {
            Put(bytes, bytes.size(), value, 8);
        }
        patches.emplace_back(0x600 + distance, bytes);
    }
    return patches;
}

// What else the loader relies on: where the library lies, what its sections are, and the
// addresses in its tables.
TEST(LibraryImageTest, PeTablesAndSectionsAsTheLoaderTakesThem) {
    // PeImage's default imageBase, so base + 0x2000 is the loaded address of the data section.
    constexpr std::uint64_t base = 0x180000000;
    // Two functions of the exception table: 0x1000 to 0x1050 and 0x1050 to 0x1100.
    const auto withFunctions = [](PeImage& p) {
        // Slot 3 at 0x2000 with 24 bytes holds two 12-byte entries, each a start, an end and a
        // third value of 0x2100.
        p.tables = {{3, 0x2000, 24}};
        std::string entries;
        for (const std::uint64_t value : {0x1000U, 0x1050U, 0x2100U, 0x1050U, 0x1100U, 0x2100U}) {
            Put(entries, entries.size(), value, 4);
        }
        p.patches = {{0x600, entries}};
    };
    // A block of base relocations for the page at 0x2000 that changes the address at 0x2010.
    const auto withRelocation = [](PeImage& p, std::uint64_t address, std::uint64_t blockSize) {
        // The directory's 12 bytes hold an 8-byte header and two 2-byte entries. The header packs
        // page 0x2000 low and blockSize high into one number at 0x2100. Its first entry, at
        // 0x2108, is 0xA010: top four bits 0xA and offset 0x010 into the page, the 8 bytes at
        // 0x2010 that hold `address`.
        p.tables = {{5, 0x2100, 12}};
        p.patches = InSecondSection({{0x10, {address}}, {0x100, {0x2000 | blockSize << 32}}});
        p.patches.emplace_back(0x708, std::string("\x10\xA0", 2));
    };
    const LibraryFault damaged = LibraryFault::Damaged;
    const ImageFormat pe = ImageFormat::Pe;
    // 0x180001000 lies 4 KiB past a 64 KiB boundary, and 0xFFFF800000000000 lies in the upper half
    // of the address space.
    ExpectFaults({
        {"library placed at no multiple of 64 KiB",
         BytesWith<PeImage>([](PeImage& p) { p.imageBase = 0x180001000; }), pe, damaged},
        {"library placed beyond the programs' address space",
         BytesWith<PeImage>([](PeImage& p) { p.imageBase = 0xFFFF800000000000; }), pe, damaged},
        {"sections' file bytes out of order", BytesWith<PeImage>([](PeImage& p) {
             // Code now takes file bytes from 0x600 and data from 0x400, so file order runs
             // against address order.
             std::swap(p.sections[0].rawOffset, p.sections[1].rawOffset);
         }),
         pe, damaged},
        {"section with what only object files have",
         BytesWith<PeImage>([](PeImage& p) { p.sections[1].characteristics |= 0x800; }), pe,
         damaged},
        {"zeros that cannot be written", BytesWith<PeImage>([](PeImage& p) {
             // A section with 0x80 set, zeros as the case names them, that may be read but not
             // written; 0xC0000080 below adds writing and passes.
             p.sections.push_back({0x3000, 0, 0, 0x40000080});
         }),
         pe, damaged},
        {"exception table in a section that goes once loaded",
         BytesWith<PeImage>([&withFunctions](PeImage& p) {
             withFunctions(p);
             // 0x02000000 marks a section that goes once loaded. The exception table may not lie
             // in one, while base relocations may, as a case below shows.
             p.sections[1].characteristics |= 0x02000000;
         }),
         pe, damaged},
        {"exception table in a section that cannot be read",
         BytesWith<PeImage>([&withFunctions](PeImage& p) {
             withFunctions(p);
             // Keeps the initialized-data bit 0x40 but drops the read bit 0x40000000.
             p.sections[1].characteristics = 0x40;
         }),
         pe, damaged},
        {"bound imports outside the headers", BytesWith<PeImage>([](PeImage& p) {
             // Slot 11 at 0x2000 lies in the data section, while 0x300 below, within the 0x400
             // bytes of headers, passes.
             p.tables = {{11, 0x2000, 0x10}};
         }),
         pe, damaged},
        {"entry point inside a function", BytesWith<PeImage>([&withFunctions](PeImage& p) {
             withFunctions(p);
             // 0x1010 lies inside the first function, 0x1000 to 0x1050; 0x1050 below starts the
             // second and passes.
             p.entryPoint = 0x1010;
         }),
         pe, damaged},
        {"export names outside the sections", BytesWith<PeImage>([](PeImage& p) {
             p.tables = {{0, 0x2100, 40}};
             // Export directory at 0x2100: one name, counted at 0x2118 (offset 24), and the name
             // table's address 0x9000 at 0x2120 (offset 32), outside both sections.
             p.patches = InSecondSection({{0x118, {1, 0x9000}}});
         }),
         pe, damaged},
        {"thread-local storage outside the library's memory", BytesWith<PeImage>([](PeImage& p) {
             p.tables = {{9, 0x2100, 40}};
             // The four 8-byte fields hold loaded addresses: data from base + 0x2000 to base +
             // 0x2008, then 0x7000 as the place of the index, far below base.
             p.patches = InSecondSection({{0x100, {base + 0x2000, base + 0x2008, 0x7000, 0}}});
         }),
         pe, damaged},
        {"thread-local storage without the place of its index", BytesWith<PeImage>([](PeImage& p) {
             p.tables = {{9, 0x2100, 40}};
             // The place of the index is 0 here; base + 0x2020, inside the data section, passes
             // below.
             p.patches = InSecondSection({{0x100, {base + 0x2000, base + 0x2008, 0, 0}}});
         }),
         pe, damaged},
        {"relocated address outside the library's memory",
         BytesWith<PeImage>([&withRelocation](PeImage& p) { withRelocation(p, 0x9999, 10); }), pe,
         damaged},
        {"block of relocations shorter than its header",
         BytesWith<PeImage>([&withRelocation](PeImage& p) { withRelocation(p, base + 0x1000, 4); }),
         pe, damaged},
    });
    ExpectFaults({
        {"zeros that can be written", BytesWith<PeImage>([](PeImage& p) {
             p.sections.push_back({0x3000, 0, 0, 0xC0000080});
         }),
         pe, LibraryFault::None},
        {"base relocations in a section that goes once loaded",
         BytesWith<PeImage>([&withRelocation](PeImage& p) {
             withRelocation(p, base + 0x1000, 10);
             p.sections[1].characteristics |= 0x02000000;
         }),
         pe, LibraryFault::None},
        {"bound imports in the headers", BytesWith<PeImage>([](PeImage& p) {
             p.tables = {{11, 0x300, 0x10}};
         }),
         pe, LibraryFault::None},
        {"entry point at the start of a function", BytesWith<PeImage>([&withFunctions](PeImage& p) {
             withFunctions(p);
             p.entryPoint = 0x1050;
         }),
         pe, LibraryFault::None},
        {"thread-local storage in the library's memory", BytesWith<PeImage>([](PeImage& p) {
             p.tables = {{9, 0x2100, 40}};
             p.patches =
                 InSecondSection({{0x100, {base + 0x2000, base + 0x2008, base + 0x2020, 0}}});
         }),
         pe, LibraryFault::None},
    });
}

TEST(LibraryImageTest, FilesThatAreNoLibraryOfThisSystem) {
    // A file that is empty or lacks either magic is no library for either format, while a library
    // of the other format is told by its magic and is OtherSystem.
    ExpectFaults({
        {"empty file for ELF", "", ImageFormat::Elf, LibraryFault::NotALibrary},
        {"empty file for PE", "", ImageFormat::Pe, LibraryFault::NotALibrary},
        {"text for ELF", "RfcLibrary=librfccm.so\n", ImageFormat::Elf, LibraryFault::NotALibrary},
        {"text for PE", "not a DLL\r\n", ImageFormat::Pe, LibraryFault::NotALibrary},
        {"PE where ELF is needed", PeImage{}.Bytes(), ImageFormat::Elf, LibraryFault::OtherSystem},
        {"ELF where PE is needed", ElfImage{}.Bytes(), ImageFormat::Pe, LibraryFault::OtherSystem},
    });
}

// The check reads the headers and the tables it needs, never the whole file: a library of
// 25 MB costs what one of a few KiB costs.
TEST(LibraryImageTest, ReadsTheHeadersAlone) {
    // 25 MB, almost all zero padding after the headers; the check must pass with at most two reads
    // of no more than 8192 bytes in all.
    constexpr std::size_t kLarge = 25 * 1024 * 1024;
    ElfImage elf;
    elf.fileSize = kLarge;
    PeImage pe;
    pe.fileSize = kLarge;
    const struct {
        const char* name;
        std::string bytes;
        ImageFormat format;
    } cases[] = {
        {"ELF", elf.Bytes(), ImageFormat::Elf},
        {"PE", pe.Bytes(), ImageFormat::Pe},
    };
    for (const auto& c : cases) {
        // reads and bytesRead count the reads CountingBytes serves and the bytes it hands out in
        // them.
        const CountingBytes file(c.bytes);
        EXPECT_EQ(CheckLibraryImage(file, c.format), LibraryFault::None) << c.name;
        EXPECT_LE(file.reads, 2) << c.name;
        EXPECT_LE(file.bytesRead, 8192U) << c.name;
    }
}

TEST(LibraryImageTest, AFileThatCannotBeReadWhereTheCheckLooks) {
    // The first and then the second read fail in turn; either way the result is Unreadable,
    // whatever fault the missing bytes might otherwise give.
    for (const int failingRead : {1, 2}) {
        ElfImage elf;
        // Empty entries make the table of program headers reach into a second block.
        elf.segments.insert(elf.segments.end(), 80, {0, 0, 0});
        // The 83 program headers end at byte 4712 (64 + 83 × 56), well inside a file of 0x8000
        // bytes.
        elf.fileSize = 0x8000;
        const CountingBytes file(elf.Bytes(), failingRead);
        EXPECT_EQ(CheckLibraryImage(file, ImageFormat::Elf), LibraryFault::Unreadable)
            << "read " << failingRead << " fails";
    }
}

TEST(LibraryImageTest, PeImportsInTableOrder) {
    // The import table lies in the second section (address 0x2000, file offset 0x600): two
    // descriptors, a terminating one, and the names they point at.
    PeImage pe;
    // Address 0x2000 is file offset 0x600, zeros in the default image; the descriptors are written
    // into the built bytes below.
    pe.importTable = 0x2000;
    std::string bytes = pe.Bytes();
    // The name fields, at offset 12 of the first two 20-byte descriptors, point at 0x2080 and
    // 0x2090, file offsets 0x680 and 0x690; the third descriptor stays zero and ends the table.
    Put(bytes, 0x600 + 12, 0x2080, 4);
    Put(bytes, 0x600 + 20 + 12, 0x2090, 4);
    bytes.replace(0x680, 15, std::string("libsapucum.dll\0", 15));
    bytes.replace(0x690, 13, std::string("KERNEL32.dll\0", 13));
    EXPECT_EQ(PeImportedLibraries(bytes),
              (std::vector<std::string>{"libsapucum.dll", "KERNEL32.dll"}));

    // The default image's import slot is 0, so there is no table.
    EXPECT_EQ(PeImportedLibraries(PeImage{}.Bytes()), std::vector<std::string>{})
        << "no import table";
    EXPECT_EQ(PeImportedLibraries(ElfImage{}.Bytes()), std::vector<std::string>{}) << "ELF";
    // 0x620 keeps only 0x20 bytes of the table, the first descriptor whole and the second cut; the
    // result is empty, not the first name alone.
    EXPECT_EQ(PeImportedLibraries(bytes.substr(0, 0x620)), std::vector<std::string>{})
        << "cut inside the import table";
}

TEST(LibraryImageTest, PeExportsByName) {
    // The export directory lies in the second section (address 0x2000, file offset 0x600); its
    // table of names at 0x2040 points at the sorted names from 0x2080 on.
    PeImage pe;
    // Slot 0, the export directory, at 0x2000 with 40 bytes.
    pe.tables = {{0, 0x2000, 40}};
    std::string bytes = pe.Bytes();
    const std::vector<std::string> names{"RfcCloseConnection", "RfcGetVersion", "RfcOpenConnection",
                                         "RfcPing"};
    // The number of names goes at offset 24 and the name table's address at offset 32.
    Put(bytes, 0x600 + 24, names.size(), 4);
    Put(bytes, 0x600 + 32, 0x2040, 4);
    // The names follow each other from 0x2080, each ended by a zero: the first, of 18 letters,
    // takes 19 bytes, so the second starts at 0x2093.
    std::uint64_t address = 0x2080;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Put(bytes, 0x640 + 4 * i, address, 4);
        bytes.replace(0x680 + (address - 0x2080), names[i].size() + 1, names[i] + '\0');
        address += names[i].size() + 1;
    }
    for (const std::string& name : names) {
        EXPECT_TRUE(PeExportsFunction(bytes, name)) << name;
    }
    // A prefix, a longer name, names sorting before the first and after the last, and the empty
    // name are all absent.
    for (const char* name : {"RfcOpen", "RfcOpenConnectionX", "A", "Z", ""}) {
        EXPECT_FALSE(PeExportsFunction(bytes, name)) << name;
    }
    EXPECT_FALSE(PeExportsFunction(PeImage{}.Bytes(), "RfcPing")) << "no export table";
    EXPECT_FALSE(PeExportsFunction(ElfImage{}.Bytes(), "RfcPing")) << "ELF";
    // 0x640 bytes end just where the name table at 0x2040 begins, so even a name that is there is
    // not found.
    EXPECT_FALSE(PeExportsFunction(bytes.substr(0, 0x640), "RfcPing"))
        << "cut inside the export table";
}

}  // namespace
}  // namespace trevalunda::platform
