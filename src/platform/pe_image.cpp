#include "platform/pe_image.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace trevalunda::platform {
namespace {

constexpr std::string_view kDosMagic = "MZ";
constexpr std::string_view kPeSignature{"PE\0\0", 4};
constexpr std::uint64_t kDosHeaderSize = 64;
constexpr std::uint64_t kFileHeaderSize = 20;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint64_t kImportDescriptorSize = 20;
constexpr std::uint64_t kAmd64 = 0x8664;
constexpr std::uint64_t kI386 = 0x14C;
constexpr std::uint64_t kDll = 0x2000;
constexpr std::uint64_t kPe32 = 0x10B;
constexpr std::uint64_t kPe32Plus = 0x20B;
constexpr std::size_t kMaxImports = 4096;
constexpr std::size_t kMaxNameLength = 260;
// Section characteristics: code, or memory that may run; zeros rather than bytes of the file;
// memory that may be read; memory that may be written.
constexpr std::uint64_t kRunnable = 0x20 | 0x20000000;
constexpr std::uint64_t kUninitialized = 0x80;
constexpr std::uint64_t kReadableSection = 0x40000000;
constexpr std::uint64_t kWritableSection = 0x80000000;
constexpr std::uint64_t kDiscardableSection = 0x02000000;
// Characteristics that only object files have, or that are reserved: no linker gives them to a
// section of a library.
constexpr std::uint64_t kNeverInLibraries =
    0x1F | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x20000 | 0x40000 | 0x80000 | 0x1000000;

// The tables of the data directory that the loader reads while it loads a library: exports,
// imports, exception handling, base relocations, thread-local storage, load configuration, the
// import address table and delayed imports.
constexpr std::uint64_t kExportTable = 0;
constexpr std::uint64_t kImportTable = 1;
constexpr std::uint64_t kExceptionTable = 3;
constexpr std::uint64_t kRelocationTable = 5;
constexpr std::uint64_t kThreadLocalTable = 9;
constexpr std::uint64_t kBoundImportTable = 11;
constexpr std::uint64_t kLoaderTables[] = {
    kExportTable, kImportTable, kExceptionTable, kRelocationTable, kThreadLocalTable, 10, 12, 13};
constexpr std::uint64_t kExportDirectorySize = 40;
constexpr std::uint64_t kThreadLocalDirectorySize = 40;
constexpr std::uint64_t kFunctionEntrySize = 12;
// A relocation that changes a 64-bit address, and how many relocations are looked at.
constexpr std::uint64_t kAddress64 = 10;
constexpr std::uint64_t kMostRelocations = 4096;

// The headers of a PE image, as offsets into its file.
struct Layout {
    std::uint64_t fileHeader = 0;
    std::uint64_t optionalHeader = 0;
    std::uint64_t sections = 0;
    std::uint64_t sectionCount = 0;
};

// The layout when the headers and the section table lie inside the file, else the fault.
LibraryFault ReadLayout(const ByteReader& file, Layout& layout) {
    if (file.Size() < kDosHeaderSize) {
        return LibraryFault::Incomplete;
    }
    const std::uint64_t signature = file.U32(0x3C);
    if (!file.Holds(signature, kPeSignature.size() + kFileHeaderSize)) {
        return LibraryFault::Incomplete;
    }
    if (file.Text(signature, 2) != "PE" || file.U16(signature + 2) != 0) {
        return LibraryFault::NotALibrary;  // a DOS program
    }
    layout.fileHeader = signature + kPeSignature.size();
    layout.optionalHeader = layout.fileHeader + kFileHeaderSize;
    layout.sectionCount = file.U16(layout.fileHeader + 2);
    layout.sections = layout.optionalHeader + file.U16(layout.fileHeader + 16);
    if (!file.Holds(layout.sections, layout.sectionCount * kSectionHeaderSize)) {
        return LibraryFault::Incomplete;
    }
    return LibraryFault::None;
}

// A section as the loader puts it into the library's memory.
struct Section {
    std::uint64_t address = 0;  // relative to the library's start
    std::uint64_t memorySize = 0;
    std::uint64_t rawOffset = 0;
    std::uint64_t rawSize = 0;
    std::uint64_t characteristics = 0;

    // The memory that the section takes: its size there, or else its size in the file.
    std::uint64_t Extent() const { return memorySize != 0 ? memorySize : rawSize; }
    // The part of that memory that holds the file's bytes.
    std::uint64_t FileBytes() const { return std::min(Extent(), rawSize); }
};

std::vector<Section> ReadSections(const ByteReader& file, const Layout& layout) {
    std::vector<Section> sections;
    for (std::uint64_t i = 0; i < layout.sectionCount; ++i) {
        const std::uint64_t entry = layout.sections + i * kSectionHeaderSize;
        sections.push_back({file.U32(entry + 12), file.U32(entry + 8), file.U32(entry + 20),
                            file.U32(entry + 16), file.U32(entry + 36)});
    }
    return sections;
}

// True when [start, start + length) lies inside [outer, outer + outerLength).
bool Inside(std::uint64_t start, std::uint64_t length, std::uint64_t outer,
            std::uint64_t outerLength) {
    return start >= outer && start - outer <= outerLength &&
           length <= outerLength - (start - outer);
}

// The section whose bytes from the file hold [address, address + length), with one of the
// characteristics asked for (none asked: any); null when none.
const Section* SectionHolding(const std::vector<Section>& sections, std::uint64_t address,
                              std::uint64_t length, std::uint64_t characteristics = 0) {
    for (const Section& section : sections) {
        if (Inside(address, length, section.address, section.FileBytes()) &&
            (characteristics == 0 || (section.characteristics & characteristics) != 0)) {
            return &section;
        }
    }
    return nullptr;
}

// The file offset of a relative virtual address, nothing when no section holds it.
std::optional<std::uint64_t> FileOffset(const std::vector<Section>& sections,
                                        std::uint64_t address) {
    for (const Section& section : sections) {
        if (address >= section.address &&
            address - section.address < std::max(section.memorySize, section.rawSize)) {
            return address - section.address + section.rawOffset;
        }
    }
    return std::nullopt;
}

// The library's memory as its headers give it: where the library wants to lie, and its size.
struct Image {
    std::uint64_t base = 0;
    std::uint64_t size = 0;

    // True when an address in the library's memory (not relative to its start) lies inside it.
    bool Holds(std::uint64_t address) const { return address >= base && address - base < size; }
};

// The library lies in the address space of programs, at a multiple of 64 KiB as the loader
// places libraries.
bool ImageFitsTheAddressSpace(const Image& image) {
    constexpr std::uint64_t kGranularity = 0x10000;
    constexpr std::uint64_t kUserSpaceEnd = std::uint64_t{1} << 47;
    return image.base % kGranularity == 0 && Inside(image.base, image.size, 0, kUserSpaceEnd);
}

// The sections follow the headers and each other in the library's memory, which holds them
// all, and take their bytes from the file in the same order, after the headers. A section of
// data without bytes in the file (zeros) can be written, and none has characteristics that no
// library has.
bool SectionsFitTheImage(const ByteReader& file, const Layout& layout,
                         const std::vector<Section>& sections) {
    const std::uint64_t imageSize = file.U32(layout.optionalHeader + 56);
    const std::uint64_t headersSize = file.U32(layout.optionalHeader + 60);
    if (layout.sections + layout.sectionCount * kSectionHeaderSize > headersSize) {
        return false;  // the section table lies beyond the headers that the loader maps
    }
    std::uint64_t memoryEnd = headersSize;
    std::uint64_t fileEnd = headersSize;
    for (const Section& section : sections) {
        const bool fromFile = section.rawSize != 0;
        const bool zerosToWrite = (section.characteristics & kUninitialized) == 0 ||
                                  (section.characteristics & kWritableSection) != 0;
        if ((section.characteristics & kNeverInLibraries) != 0) {
            return false;
        }
        if (section.address < memoryEnd ||
            !Inside(section.address, section.Extent(), 0, imageSize) ||
            (fromFile ? section.rawOffset < fileEnd : section.rawOffset != 0) || !zerosToWrite) {
            return false;
        }
        memoryEnd = section.address + section.Extent();
        fileEnd = fromFile ? section.rawOffset + section.rawSize : fileEnd;
    }
    return true;
}

// A table of the data directory: its relative address and size; nothing beyond the directory.
std::optional<std::pair<std::uint64_t, std::uint64_t>> DirectoryTable(const ByteReader& file,
                                                                      const Layout& layout,
                                                                      std::uint64_t index) {
    const std::uint64_t directory = layout.optionalHeader + 112;
    if (index >= file.U32(directory - 4)) {
        return std::nullopt;
    }
    return std::pair{file.U32(directory + 8 * index), file.U32(directory + 8 * index + 4)};
}

// The tables of the data directory that the loader reads lie in the file bytes of readable
// sections that stay, and the entry point in a section of code.
bool TablesLieInSections(const ByteReader& file, const Layout& layout,
                         const std::vector<Section>& sections) {
    for (const std::uint64_t index : kLoaderTables) {
        const auto table = DirectoryTable(file, layout, index);
        if (!table || (table->first == 0 && table->second == 0)) {
            continue;
        }
        const Section* section =
            SectionHolding(sections, table->first, table->second, kReadableSection);
        // Only the base relocations may go once the library is loaded.
        if (section == nullptr ||
            (index != kRelocationTable && (section->characteristics & kDiscardableSection) != 0)) {
            return false;
        }
    }
    // The bound imports lie in the headers, where the tool that binds them puts them.
    const auto bound = DirectoryTable(file, layout, kBoundImportTable);
    if (bound && bound->first != 0 &&
        !Inside(bound->first, bound->second, 0, file.U32(layout.optionalHeader + 60))) {
        return false;
    }
    const std::uint64_t entryPoint = file.U32(layout.optionalHeader + 16);
    return entryPoint == 0 || SectionHolding(sections, entryPoint, 1, kRunnable) != nullptr;
}

// The file offset of a relative address in the file bytes of a section; nothing when none
// holds [address, address + length).
std::optional<std::uint64_t> FileBytesAt(const std::vector<Section>& sections,
                                         std::uint64_t address, std::uint64_t length) {
    const Section* section = SectionHolding(sections, address, length);
    if (section == nullptr) {
        return std::nullopt;
    }
    return address - section->address + section->rawOffset;
}

// Whether a table of `entries` entries, sorted by their keys, holds the wanted key: looked up by
// halving, as the loader does, so that a table of any size costs a few reads.
template <typename Key, typename KeyAt>
bool SortedTableHolds(std::uint64_t entries, const Key& wanted, KeyAt keyAt) {
    std::uint64_t low = 0;
    std::uint64_t high = entries;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        const auto key = keyAt(middle);
        if (key == wanted) {
            return true;
        }
        if (key < wanted) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return false;
}

// The entry point, which the loader calls, begins a function that the exception table lists
// (sorted by their start), where the library has that table.
bool EntryPointBeginsAFunction(const ByteReader& file, const Layout& layout,
                               const std::vector<Section>& sections) {
    const std::uint64_t entryPoint = file.U32(layout.optionalHeader + 16);
    const auto table = DirectoryTable(file, layout, kExceptionTable);
    if (entryPoint == 0 || !table || table->second < kFunctionEntrySize) {
        return true;
    }
    const auto offset = FileBytesAt(sections, table->first, table->second);
    return offset &&
           SortedTableHolds(table->second / kFunctionEntrySize, entryPoint, [&](std::uint64_t i) {
               return file.U32(*offset + i * kFunctionEntrySize);
           });
}

// The loader reads the import table up to its empty entry, and each library's name and its
// tables of functions where the entries say.
bool ImportsLieInSections(const ByteReader& file, const Layout& layout,
                          const std::vector<Section>& sections) {
    const auto table = DirectoryTable(file, layout, kImportTable);
    if (!table || table->first == 0) {
        return true;
    }
    for (std::uint64_t entry = table->first;; entry += kImportDescriptorSize) {
        const auto offset = FileBytesAt(sections, entry, kImportDescriptorSize);
        if (!offset) {
            return false;  // no empty entry before the end of the section
        }
        const std::uint64_t names = file.U32(*offset);
        const std::uint64_t name = file.U32(*offset + 12);
        const std::uint64_t functions = file.U32(*offset + 16);
        if (name == 0 && functions == 0) {
            return true;
        }
        if (!FileBytesAt(sections, name, 1) || !FileBytesAt(sections, functions, 8) ||
            (names != 0 && !FileBytesAt(sections, names, 8))) {
            return false;
        }
    }
}

// The loader looks up functions in the export table's tables of names, their numbers and the
// functions' addresses.
bool ExportsLieInSections(const ByteReader& file, const Layout& layout,
                          const std::vector<Section>& sections) {
    const auto table = DirectoryTable(file, layout, kExportTable);
    if (!table || table->first == 0) {
        return true;
    }
    const auto offset = FileBytesAt(sections, table->first, kExportDirectorySize);
    if (!offset) {
        return false;
    }
    const std::uint64_t functions = file.U32(*offset + 20);
    const std::uint64_t names = file.U32(*offset + 24);
    return (functions == 0 || FileBytesAt(sections, file.U32(*offset + 28), 4 * functions)) &&
           (names == 0 || (FileBytesAt(sections, file.U32(*offset + 32), 4 * names) &&
                           FileBytesAt(sections, file.U32(*offset + 36), 2 * names)));
}

// The addresses that the thread-local storage table gives (its initial data, the place of its
// index, its callbacks) lie in the library's memory where the headers place it.
bool ThreadLocalStorageFitsTheImage(const ByteReader& file, const Layout& layout,
                                    const std::vector<Section>& sections, const Image& image) {
    const auto table = DirectoryTable(file, layout, kThreadLocalTable);
    if (!table || table->first == 0) {
        return true;
    }
    const auto offset = FileBytesAt(sections, table->first, kThreadLocalDirectorySize);
    if (!offset) {
        return false;
    }
    for (std::uint64_t field = 0; field < 32; field += 8) {
        const std::uint64_t address = file.U64(*offset + field);
        if (address != 0 && !image.Holds(address)) {
            return false;
        }
    }
    // The loader writes the storage's index where the table says.
    constexpr std::uint64_t kIndexField = 16;
    return file.U64(*offset) <= file.U64(*offset + 8) && file.U64(*offset + kIndexField) != 0;
}

// One block of base relocations: the page it changes and the block's size.
struct RelocationBlock {
    std::uint64_t page;
    std::uint64_t size;
};

// The addresses that base relocations change hold addresses in the library's memory where the
// headers place it: the loader moves them by the distance between that place and the one it
// takes, and a library placed elsewhere by its headers would run astray. The blocks lie in
// their table, each at least its own header, as the loader walks them up to an empty one; the
// addresses of the first kMostRelocations relocations are looked at.
bool RelocatedAddressesFitTheImage(const ByteReader& file, const Layout& layout,
                                   const std::vector<Section>& sections, const Image& image) {
    const auto table = DirectoryTable(file, layout, kRelocationTable);
    if (!table || table->second == 0) {
        return true;
    }
    const auto offset = FileBytesAt(sections, table->first, table->second);
    if (!offset) {
        return false;
    }
    std::uint64_t looked = 0;
    for (std::uint64_t at = 0; at < table->second;) {
        const RelocationBlock block{file.U32(*offset + at), file.U32(*offset + at + 4)};
        if (block.page == 0 && block.size == 0) {
            return true;  // an empty block ends the table early
        }
        if (block.size < 8 || block.size % 2 != 0 || !Inside(at, block.size, 0, table->second)) {
            return false;
        }
        for (std::uint64_t i = 8; i < block.size && looked < kMostRelocations; i += 2, ++looked) {
            const std::uint64_t entry = file.U16(*offset + at + i);
            const auto target = entry >> 12 == kAddress64
                                    ? FileBytesAt(sections, block.page + (entry & 0xFFF), 8)
                                    : std::nullopt;
            if (target && !image.Holds(file.U64(*target))) {
                return false;
            }
        }
        at += block.size;
    }
    return true;
}

bool LayoutFitsTheLoader(const ByteReader& file, const Layout& layout,
                         const std::vector<Section>& sections) {
    const Image image{file.U64(layout.optionalHeader + 24), file.U32(layout.optionalHeader + 56)};
    return ImageFitsTheAddressSpace(image) && SectionsFitTheImage(file, layout, sections) &&
           TablesLieInSections(file, layout, sections) &&
           EntryPointBeginsAFunction(file, layout, sections) &&
           ImportsLieInSections(file, layout, sections) &&
           ExportsLieInSections(file, layout, sections) &&
           ThreadLocalStorageFitsTheImage(file, layout, sections, image) &&
           RelocatedAddressesFitTheImage(file, layout, sections, image);
}

}  // namespace

LibraryFault CheckPeImage(const ByteReader& file) {
    Layout layout;
    if (const LibraryFault fault = ReadLayout(file, layout); fault != LibraryFault::None) {
        return fault;
    }
    const std::uint64_t machine = file.U16(layout.fileHeader);
    const std::uint64_t magic = file.U16(layout.optionalHeader);
    if (machine == kI386 || magic == kPe32) {
        return LibraryFault::ThirtyTwoBit;
    }
    if (machine != kAmd64) {
        return LibraryFault::OtherMachine;
    }
    if (magic != kPe32Plus || (file.U16(layout.fileHeader + 18) & kDll) == 0 ||
        layout.sectionCount == 0) {
        return LibraryFault::NotALibrary;
    }
    if (file.U32(layout.optionalHeader + 60) > file.Size()) {  // SizeOfHeaders
        return LibraryFault::Incomplete;
    }
    const std::vector<Section> sections = ReadSections(file, layout);
    for (const Section& section : sections) {
        if (section.rawSize != 0 && !file.Holds(section.rawOffset, section.rawSize)) {
            return LibraryFault::Incomplete;
        }
    }
    if (!LayoutFitsTheLoader(file, layout, sections)) {
        return LibraryFault::Damaged;
    }
    return LibraryFault::None;
}

std::vector<std::string> PeImports(const ByteReader& file) {
    if (!file.StartsWith(kDosMagic)) {
        return {};
    }
    Layout layout;
    if (ReadLayout(file, layout) != LibraryFault::None) {
        return {};
    }
    // The import table is the second data directory, which begins at a different place in
    // the 32-bit and the 64-bit optional header.
    const std::uint64_t magic = file.U16(layout.optionalHeader);
    const std::uint64_t directories = layout.optionalHeader + (magic == kPe32Plus ? 112 : 96);
    const std::uint64_t directoryCount = file.U32(directories - 4);
    if (directoryCount < 2) {
        return {};
    }
    const std::vector<Section> sections = ReadSections(file, layout);
    const std::optional<std::uint64_t> table = FileOffset(sections, file.U32(directories + 8));
    std::vector<std::string> names;
    for (std::uint64_t entry = table.value_or(file.Size());
         file.Holds(entry, kImportDescriptorSize) && names.size() < kMaxImports;
         entry += kImportDescriptorSize) {
        const std::uint64_t nameAddress = file.U32(entry + 12);
        if (nameAddress == 0) {
            break;
        }
        const auto name = FileOffset(sections, nameAddress);
        std::string text = name ? file.Text(*name, kMaxNameLength) : std::string();
        if (!text.empty()) {
            names.push_back(std::move(text));
        }
    }
    return names;
}

bool PeExportsName(const ByteReader& file, std::string_view function) {
    if (!file.StartsWith(kDosMagic)) {
        return false;
    }
    Layout layout;
    if (ReadLayout(file, layout) != LibraryFault::None ||
        file.U16(layout.optionalHeader) != kPe32Plus) {
        return false;
    }
    const std::vector<Section> sections = ReadSections(file, layout);
    const auto table = DirectoryTable(file, layout, kExportTable);
    const auto directory =
        table ? FileBytesAt(sections, table->first, kExportDirectorySize) : std::nullopt;
    if (!directory) {
        return false;
    }
    // The loader finds a name by halving the table of names, which the linker sorts: so does
    // this look.
    const std::uint64_t names = file.U32(*directory + 24);
    const auto nameTable = FileBytesAt(sections, file.U32(*directory + 32), 4 * names);
    if (!nameTable) {
        return false;
    }
    return SortedTableHolds(names, function, [&](std::uint64_t i) {
        const auto name = FileOffset(sections, file.U32(*nameTable + 4 * i));
        return name ? file.Text(*name, kMaxNameLength) : std::string();
    });
}

}  // namespace trevalunda::platform
