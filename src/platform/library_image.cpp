/*
 * Sorts a library file into ELF or PE by its first bytes and passes it to that format's own check.
 * Any read failure seen along the way becomes Unreadable. The public overloads wrap raw bytes or a
 * ByteSource in a ByteReader and share one check. LibraryFaultOf turns a read status into a fault,
 * and the PE import and export queries hand a reader to PeImports and PeExportsName.
 */
#include "platform/library_image.h"

#include "platform/elf_image.h"
#include "platform/pe_image.h"

namespace trevalunda::platform {
namespace {

constexpr std::string_view kElfMagic = "\177ELF";
constexpr std::string_view kDosMagic = "MZ";

LibraryFault CheckLibraryImage(const ByteReader& file, ImageFormat format) {
    const bool elf = file.StartsWith(kElfMagic);
    const bool pe = file.StartsWith(kDosMagic);
    // An empty file or a text matches neither magic, so it is NotALibrary unless the reader itself
    // failed.
    if (!elf && !pe) {
        return file.Failed() ? LibraryFault::Unreadable : LibraryFault::NotALibrary;
    }
    // PE bytes checked as ELF, or ELF bytes checked as PE, are OtherSystem before any further
    // header is read.
    if (elf != (format == ImageFormat::Elf)) {
        return LibraryFault::OtherSystem;
    }
    const LibraryFault fault = elf ? CheckElfImage(file) : CheckPeImage(file);
    // The reader's failure is tested after the format's check, so a read that failed anywhere in
    // it wins over the fault the check returned from bytes it never got.
    return file.Failed() ? LibraryFault::Unreadable : fault;
}

}  // namespace

LibraryFault CheckLibraryImage(std::string_view bytes, ImageFormat format) {
    return CheckLibraryImage(ByteReader(bytes), format);
}

LibraryFault CheckLibraryImage(const ByteSource& file, ImageFormat format) {
    return CheckLibraryImage(ByteReader(file), format);
}

LibraryFault LibraryFaultOf(ReadStatus status) {
    switch (status) {
        case ReadStatus::Missing:
            return LibraryFault::NotFound;
        case ReadStatus::Unreadable:
            return LibraryFault::Unreadable;
        case ReadStatus::NotAFile:
            return LibraryFault::NotALibrary;
        case ReadStatus::Ok:
            break;
    }
    return LibraryFault::None;
}

std::vector<std::string> PeImportedLibraries(std::string_view bytes) {
    return PeImports(ByteReader(bytes));
}

std::vector<std::string> PeImportedLibraries(const ByteSource& file) {
    return PeImports(ByteReader(file));
}

bool PeExportsFunction(std::string_view bytes, std::string_view function) {
    return PeExportsName(ByteReader(bytes), function);
}

bool PeExportsFunction(const ByteSource& file, std::string_view function) {
    return PeExportsName(ByteReader(file), function);
}

}  // namespace trevalunda::platform
