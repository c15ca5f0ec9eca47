#include "platform/elf_image.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trevalunda::platform {
namespace {

constexpr std::uint64_t kHeaderSize = 64;
constexpr std::uint64_t kProgramHeaderSize = 56;
constexpr std::uint64_t kClass32 = 1;
constexpr std::uint64_t kClass64 = 2;
constexpr std::uint64_t kLittleEndian = 1;
constexpr std::uint64_t kSharedObject = 3;
constexpr std::uint64_t kX86_64 = 62;
// The pages in which the loader maps the segments on x86-64.
constexpr std::uint64_t kPageSize = 4096;

// The kinds of segment that the loader maps or reads: a program header's type.
enum SegmentType : std::uint64_t {
    kLoadable = 1,
    kDynamic = 2,
    kNotes = 4,
    kProgramHeaders = 6,
    kThreadLocal = 7,
    kFrameTable = 0x6474E550,
    kReadOnlyAfterRelocation = 0x6474E552,
    kProperties = 0x6474E553,
};

// The permissions of a segment's memory: the bits of a program header's flags.
enum SegmentPermission : std::uint64_t { kExecutable = 1, kWritable = 2, kReadable = 4 };

constexpr std::uint64_t kDynamicEntrySize = 16;
// The most entries of the dynamic section that are read; libraries have a few dozen.
constexpr std::uint64_t kMostDynamicEntries = 4096;
constexpr std::uint64_t kSymbolSize = 24;

// A program header: a part of the file and where the loader puts it in the library's memory.
struct Segment {
    std::uint64_t type = 0;
    std::uint64_t flags = 0;  // kExecutable, kWritable, kReadable
    std::uint64_t offset = 0;
    std::uint64_t address = 0;
    std::uint64_t fileSize = 0;
    std::uint64_t memorySize = 0;
};

// The program headers, whose table lies inside the file.
std::vector<Segment> ReadSegments(const ByteReader& file, std::uint64_t table,
                                  std::uint64_t entrySize, std::uint64_t entries) {
    std::vector<Segment> segments;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = table + i * entrySize;
        segments.push_back({file.U32(entry), file.U32(entry + 4), file.U64(entry + 8),
                            file.U64(entry + 16), file.U64(entry + 32), file.U64(entry + 40)});
    }
    return segments;
}

// True when [start, start + length) lies inside [outer, outer + outerLength).
bool Inside(std::uint64_t start, std::uint64_t length, std::uint64_t outer,
            std::uint64_t outerLength) {
    return start >= outer && start - outer <= outerLength &&
           length <= outerLength - (start - outer);
}

std::uint64_t PageOf(std::uint64_t address) {
    return address - address % kPageSize;
}

// The loadable segment whose memory holds [address, address + length) with the permissions
// given, and with the file's bytes there when `fromFile` (not the part that the loader fills
// with zeros); null when none.
const Segment* LoadHolding(const std::vector<Segment>& loads, std::uint64_t address,
                           std::uint64_t length, bool fromFile, std::uint64_t permissions) {
    for (const Segment& load : loads) {
        if (Inside(address, length, load.address, fromFile ? load.fileSize : load.memorySize) &&
            (load.flags & permissions) == permissions) {
            return &load;
        }
    }
    return nullptr;
}

// The file offset of the bytes at an address of a segment's file bytes.
std::uint64_t FileOffsetOf(const Segment& load, std::uint64_t address) {
    return load.offset + (address - load.address);
}

// One loadable segment after the one before: in memory in pages above the pages of the one
// before, in the file after the file bytes of the one before. Each takes no more of the file
// than of memory, and code has no part that the loader fills with zeros.
bool LoadFollows(const Segment& load, std::uint64_t previousPagesEnd,
                 std::uint64_t previousFileEnd) {
    return load.fileSize <= load.memorySize && Inside(load.address, load.memorySize, 0, ~0ULL) &&
           PageOf(load.address) >= previousPagesEnd &&
           (load.fileSize == 0 || load.offset >= previousFileEnd) &&
           ((load.flags & kExecutable) == 0 || load.fileSize == load.memorySize);
}

// The loader reserves the memory from the first loadable segment to the end of the last and
// maps each segment into pages of its own there, from its part of the file: segments out of
// order, in shared pages or over each other's file bytes would land outside that memory or
// take another segment's bytes.
bool LoadsFitTheirMemory(const std::vector<Segment>& loads) {
    std::uint64_t pagesEnd = 0;
    std::uint64_t fileEnd = 0;
    for (const Segment& load : loads) {
        if (!LoadFollows(load, pagesEnd, fileEnd)) {
            return false;
        }
        const std::uint64_t end = load.address + load.memorySize;
        pagesEnd = PageOf(end) + (end % kPageSize != 0 ? kPageSize : 0);
        if (pagesEnd < end) {
            return false;  // the last page reaches past the end of the address space
        }
        fileEnd = load.fileSize != 0 ? load.offset + load.fileSize : fileEnd;
    }
    return true;
}

// The part that the loader makes read-only after relocation begins in a segment it may write,
// where its file offset puts it, and ends by the end of the page where that segment's file
// bytes end (it holds what relocation fills in of them). The pages it protects (from the page
// of the part's start to the page of its end, that one left out) lie in the pages of such a
// segment and leave some memory to write: the loader and the library's code write there
// afterwards.
bool RelocatedPartFitsTheLoads(const Segment& part, const std::vector<Segment>& loads) {
    const Segment* start = LoadHolding(loads, part.address, 0, false, kWritable);
    if (start == nullptr || part.offset != FileOffsetOf(*start, part.address) ||
        !Inside(part.address, part.memorySize, 0,
                PageOf(start->address + start->fileSize + kPageSize - 1))) {
        return false;
    }
    const std::uint64_t first = PageOf(part.address);
    const std::uint64_t end = PageOf(part.address + part.memorySize);
    if (end == first) {
        return true;  // no page to protect
    }
    bool inWritablePages = false;
    bool writableLeft = false;
    for (const Segment& load : loads) {
        if ((load.flags & kWritable) == 0) {
            continue;
        }
        const std::uint64_t loadFirst = PageOf(load.address);
        const std::uint64_t loadEnd = PageOf(load.address + load.memorySize + kPageSize - 1);
        inWritablePages =
            inWritablePages || Inside(first, end - first, loadFirst, loadEnd - loadFirst);
        writableLeft = writableLeft || load.address < first || load.address + load.memorySize > end;
    }
    return inWritablePages && writableLeft;
}

// A segment that the loader reads in the library's memory (the dynamic section, the program
// headers, the notes, the properties, the frame table, the initial thread-local data) lies in
// the readable file bytes of a mapped segment, where its file offset puts it.
bool ReadPartLiesInLoads(const Segment& part, const std::vector<Segment>& loads) {
    const bool fileBytes = part.type == kThreadLocal || part.type == kDynamic;
    const std::uint64_t length = fileBytes ? part.fileSize : part.memorySize;
    if (length == 0) {
        return true;  // nothing is read: the loader passes over an empty dynamic segment too
    }
    const Segment* load = LoadHolding(loads, part.address, length, true, kReadable);
    return load != nullptr && part.offset == FileOffsetOf(*load, part.address);
}

bool SegmentsLieInLoads(const std::vector<Segment>& segments, const std::vector<Segment>& loads) {
    for (const Segment& segment : segments) {
        switch (segment.type) {
            case kReadOnlyAfterRelocation:
                if (!RelocatedPartFitsTheLoads(segment, loads)) {
                    return false;
                }
                break;
            case kDynamic:
            case kNotes:
            case kProgramHeaders:
            case kThreadLocal:
            case kProperties:
            case kFrameTable:
                if (!ReadPartLiesInLoads(segment, loads)) {
                    return false;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

// Entries of the dynamic section that hold an address in the library's memory, with the entry
// that holds the size of what lies there (0: none) and the permissions that memory needs.
struct AddressEntry {
    std::uint64_t tag;
    std::uint64_t sizeTag;
    std::uint64_t permissions;
};
constexpr std::uint64_t kStringTable = 5;
constexpr std::uint64_t kSymbolTable = 6;
constexpr std::uint64_t kRelocationTable = 7;
constexpr std::uint64_t kRelocationTableSize = 8;
constexpr std::uint64_t kRelativeRelocationCount = 0x6FFFFFF9;
constexpr std::uint64_t kRelocationSize = 24;  // offset, type and symbol, addend
constexpr std::uint32_t kRelativeRelocation = 8;
constexpr std::uint64_t kLinkageRelocationKind = 20;
constexpr std::uint64_t kGnuHashTable = 0x6FFFFEF5;
// The tables of relocations, the entry that gives the size of one, and that size on x86-64:
// with addends, without, and the compact relative ones.
struct RelocationEntrySize {
    std::uint64_t table;
    std::uint64_t entrySize;
    std::uint64_t size;
};
constexpr RelocationEntrySize kRelocationEntrySizes[] = {
    {kRelocationTable, 9, kRelocationSize}, {17, 19, 16}, {36, 37, 8}};
constexpr AddressEntry kAddressEntries[] = {
    {3, 0, kReadable | kWritable},  // the global offset table, which relocation fills
    {4, 0, kReadable},              // the symbol hash table
    {kStringTable, 10, kReadable},  // the string table and its size
    {kSymbolTable, 0, kReadable},   // the symbol table
    {7, 8, kReadable},              // relocations with addends
    {12, 0, kExecutable},           // the initialization function
    {13, 0, kExecutable},           // the termination function
    {17, 18, kReadable},            // relocations without addends
    {23, 2, kReadable},             // the relocations of the procedure linkage table
    {25, 27, kReadable},            // the initialization functions
    {26, 28, kReadable},            // the termination functions
    {32, 33, kReadable},            // the functions that run before initialization
    {36, 35, kReadable},            // relative relocations in their compact form
    {0x6FFFFEF5, 0, kReadable},     // the GNU symbol hash table
    {0x6FFFFFF0, 0, kReadable},     // the symbol versions
    {0x6FFFFFFC, 0, kReadable},     // the version definitions
    {0x6FFFFFFE, 0, kReadable},     // the versions needed
};

struct DynamicEntry {
    std::uint64_t tag;
    std::uint64_t value;
};

// The entries of the dynamic section that the loader reads: the last dynamic segment that has
// any, up to the entry that ends them; nothing when that entry does not lie inside it (the
// loader would read on beyond it). No entries without a dynamic segment, which the loader
// refuses with a message of its own.
std::optional<std::vector<DynamicEntry>> ReadDynamicEntries(const ByteReader& file,
                                                            const std::vector<Segment>& segments) {
    const Segment* dynamic = nullptr;
    for (const Segment& segment : segments) {
        if (segment.type == kDynamic && segment.fileSize != 0) {
            dynamic = &segment;
        }
    }
    std::vector<DynamicEntry> entries;
    for (std::uint64_t i = 0; dynamic != nullptr && i < kMostDynamicEntries; ++i) {
        const std::uint64_t entry = dynamic->offset + i * kDynamicEntrySize;
        if (!Inside(entry, kDynamicEntrySize, dynamic->offset, dynamic->fileSize)) {
            return std::nullopt;
        }
        if (file.U64(entry) == 0) {
            break;
        }
        entries.push_back({file.U64(entry), file.U64(entry + 8)});
    }
    return entries;
}

std::optional<std::uint64_t> ValueOf(const std::vector<DynamicEntry>& entries, std::uint64_t tag) {
    for (const DynamicEntry& entry : entries) {
        if (entry.tag == tag) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// Every address of the dynamic section, with the size of what lies there where the section
// gives one, lies in the file bytes of a mapped segment with the permissions it needs: the
// loader follows them.
bool AddressesLieInLoads(const std::vector<DynamicEntry>& entries,
                         const std::vector<Segment>& loads) {
    for (const DynamicEntry& entry : entries) {
        for (const AddressEntry& known : kAddressEntries) {
            if (known.tag != entry.tag) {
                continue;
            }
            const std::uint64_t size =
                known.sizeTag != 0 ? ValueOf(entries, known.sizeTag).value_or(0) : 1;
            if (LoadHolding(loads, entry.value, size, true, known.permissions) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

// The bytes that a table of the dynamic section begins with, as the loader finds them in the
// segment that holds them: the symbol table begins with an empty symbol, the string table with
// an empty text. A segment mapped from the wrong part of the file shows there.
bool TablesBeginAsTheyMust(const ByteReader& file, const std::vector<DynamicEntry>& entries,
                           const std::vector<Segment>& loads) {
    const std::pair<std::uint64_t, std::uint64_t> tables[] = {{kSymbolTable, kSymbolSize},
                                                              {kStringTable, 1}};
    for (const auto& [tag, zeros] : tables) {
        const std::optional<std::uint64_t> address = ValueOf(entries, tag);
        const Segment* load =
            address ? LoadHolding(loads, *address, zeros, true, kReadable) : nullptr;
        for (std::uint64_t i = 0; load != nullptr && i < zeros; ++i) {
            if (file.U8(FileOffsetOf(*load, *address) + i) != 0) {
                return false;
            }
        }
    }
    return true;
}

// The relocations with addends that the dynamic section counts as relative ones come first in
// their table and are relative ones: the loader applies them without looking at their type,
// and on finding another type there ends the process at once, with no error a caller could
// answer.
bool RelativeRelocationsAreRelative(const ByteReader& file,
                                    const std::vector<DynamicEntry>& entries,
                                    const std::vector<Segment>& loads) {
    const std::uint64_t counted = ValueOf(entries, kRelativeRelocationCount).value_or(0);
    const std::optional<std::uint64_t> table = ValueOf(entries, kRelocationTable);
    if (counted == 0 || !table) {
        return true;
    }
    const std::uint64_t size = ValueOf(entries, kRelocationTableSize).value_or(0);
    if (counted > size / kRelocationSize) {
        return false;
    }
    const Segment* load = LoadHolding(loads, *table, size, true, kReadable);
    if (load == nullptr) {
        return false;
    }
    const std::uint64_t first = FileOffsetOf(*load, *table);
    for (std::uint64_t i = 0; i < counted; ++i) {
        if (file.U32(first + i * kRelocationSize + 8) != kRelativeRelocation) {
            return false;
        }
    }
    return true;
}

// The values of the dynamic section that the loader takes for granted, checking them only with
// assertions that end the process: the kind of the procedure linkage table's relocations, the
// size of a relocation of each kind, and the words of the GNU hash table's filter (a power of
// two).
bool ValuesAsTheLoaderAssumes(const ByteReader& file, const std::vector<DynamicEntry>& entries,
                              const std::vector<Segment>& loads) {
    const std::optional<std::uint64_t> linkageKind = ValueOf(entries, kLinkageRelocationKind);
    if (linkageKind && *linkageKind != kRelocationTable) {
        return false;
    }
    for (const auto& [table, entrySize, size] : kRelocationEntrySizes) {
        if (ValueOf(entries, table) && ValueOf(entries, entrySize).value_or(0) != size) {
            return false;
        }
    }
    const std::optional<std::uint64_t> hash = ValueOf(entries, kGnuHashTable);
    const Segment* load = hash ? LoadHolding(loads, *hash, 16, true, kReadable) : nullptr;
    if (hash && load == nullptr) {
        return false;
    }
    const std::uint64_t filterWords =
        load != nullptr ? file.U32(FileOffsetOf(*load, *hash) + 8) : 1;
    return filterWords != 0 && (filterWords & (filterWords - 1)) == 0;
}

constexpr std::uint64_t kNeededLibrary = 1;
constexpr std::uint64_t kStringTableSize = 10;
constexpr std::uint64_t kVersionsNeeded = 0x6FFFFFFE;
constexpr std::uint64_t kVersionNeededSize = 16;  // version, count, file, auxiliary, next
// Texts longer than this are no library's name; reading stops there.
constexpr std::uint64_t kLongestName = 4096;

// The text at an offset of the string table, up to its zero byte; nothing when it does not end
// inside the table.
std::optional<std::string> StringAt(const ByteReader& file,
                                    const std::vector<DynamicEntry>& entries,
                                    const std::vector<Segment>& loads, std::uint64_t offset) {
    const std::optional<std::uint64_t> table = ValueOf(entries, kStringTable);
    const std::uint64_t size = ValueOf(entries, kStringTableSize).value_or(0);
    const Segment* load = table ? LoadHolding(loads, *table, size, true, kReadable) : nullptr;
    if (load == nullptr || offset >= size) {
        return std::nullopt;
    }
    std::string text;
    for (std::uint64_t i = offset; i < size && text.size() < kLongestName; ++i) {
        const auto byte = static_cast<char>(file.U8(FileOffsetOf(*load, *table) + i));
        if (byte == '\0') {
            return text;
        }
        text += byte;
    }
    return std::nullopt;
}

// Every library whose versions the library needs is one that it names as needed: the loader
// looks for it among the libraries loaded and, not finding it, ends the process at once with an
// assertion. A library whose entry of a needed library was changed into another shows there.
bool VersionsNeededNameNeededLibraries(const ByteReader& file,
                                       const std::vector<DynamicEntry>& entries,
                                       const std::vector<Segment>& loads) {
    const std::optional<std::uint64_t> table = ValueOf(entries, kVersionsNeeded);
    if (!table) {
        return true;
    }
    std::vector<std::string> needed;
    for (const DynamicEntry& entry : entries) {
        if (entry.tag == kNeededLibrary) {
            const std::optional<std::string> name = StringAt(file, entries, loads, entry.value);
            if (!name) {
                return false;
            }
            needed.push_back(*name);
        }
    }
    std::uint64_t address = *table;
    // The loader walks the entries by their links, whatever their count says.
    for (std::uint64_t i = 0; i < kMostDynamicEntries; ++i) {
        const Segment* load = LoadHolding(loads, address, kVersionNeededSize, true, kReadable);
        if (load == nullptr) {
            return false;
        }
        const std::uint64_t entry = FileOffsetOf(*load, address);
        const std::optional<std::string> name = StringAt(file, entries, loads, file.U32(entry + 4));
        if (!name || std::find(needed.begin(), needed.end(), *name) == needed.end()) {
            return false;
        }
        const std::uint64_t next = file.U32(entry + 12);
        if (next == 0) {
            break;
        }
        address += next;
    }
    return true;
}

bool DynamicSectionFitsTheLoads(const ByteReader& file, const std::vector<Segment>& segments,
                                const std::vector<Segment>& loads) {
    const std::optional<std::vector<DynamicEntry>> entries = ReadDynamicEntries(file, segments);
    return entries && AddressesLieInLoads(*entries, loads) &&
           TablesBeginAsTheyMust(file, *entries, loads) &&
           RelativeRelocationsAreRelative(file, *entries, loads) &&
           ValuesAsTheLoaderAssumes(file, *entries, loads) &&
           VersionsNeededNameNeededLibraries(file, *entries, loads);
}

// What the loader maps, reads and runs lies where it must: the loader would crash on a library
// whose headers send it elsewhere.
LibraryFault CheckLayout(const ByteReader& file, const std::vector<Segment>& segments) {
    std::vector<Segment> loads;
    for (const Segment& segment : segments) {
        if (segment.type == kLoadable) {
            loads.push_back(segment);
        }
    }
    if (loads.empty()) {
        return LibraryFault::NotALibrary;
    }
    for (const Segment& load : loads) {
        if (!file.Holds(load.offset, load.fileSize)) {
            return LibraryFault::Incomplete;
        }
    }
    const bool hasCode = std::any_of(loads.begin(), loads.end(), [](const Segment& load) {
        return (load.flags & kExecutable) != 0;
    });
    if (!hasCode || !LoadsFitTheirMemory(loads) || !SegmentsLieInLoads(segments, loads) ||
        !DynamicSectionFitsTheLoads(file, segments, loads)) {
        return LibraryFault::Damaged;
    }
    return LibraryFault::None;
}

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
    return CheckLayout(file, ReadSegments(file, tableOffset, entrySize, entries));
}

}  // namespace trevalunda::platform
