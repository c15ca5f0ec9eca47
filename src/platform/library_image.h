#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/file_system.h"

namespace trevalunda::platform {

// What keeps a library from being loaded, as far as the sensor can tell.
enum class LibraryFault {
    None,
    NotFound,
    Unreadable,
    NotALibrary,        // not a shared library at all (a text, a program, a folder)
    Incomplete,         // a library cut short: a part the loader maps lies beyond its end
    Damaged,            // headers that send the loader outside the library's own memory
    ThirtyTwoBit,       // a library for 32-bit programs
    OtherMachine,       // a 64-bit library for another processor
    OtherSystem,        // a library of the other operating system (ELF on Windows, PE on Linux)
    MissingDependency,  // a library that it needs cannot be found
    Refused,            // the operating system refused it for a reason of its own
};

// The two file formats of shared libraries: ELF (Linux) and PE (Windows).
enum class ImageFormat { Elf, Pe };

// Checks a library file before it is handed to the system loader, which may crash on a file
// that ends early: only a complete 64-bit x86-64 shared library of the given format passes
// (ELF: a shared object whose loadable segments all lie inside the file; PE: an AMD64 DLL
// whose sections all lie inside the file). Only the headers and the tables the check needs are
// read, never the whole file; a file that cannot be read there cannot be read.
LibraryFault CheckLibraryImage(const ByteSource& file, ImageFormat format);
LibraryFault CheckLibraryImage(std::string_view bytes, ImageFormat format);

// The fault of a library file that could not be opened for reading: a missing file is not
// found, a folder is no library.
LibraryFault LibraryFaultOf(ReadStatus status);

// The names of the libraries that a PE library imports at load time, in the order of its
// import table; empty when the file is no PE image or it imports nothing.
std::vector<std::string> PeImportedLibraries(const ByteSource& file);
std::vector<std::string> PeImportedLibraries(std::string_view bytes);

// True when a 64-bit PE library exports a function of this name, told from its export table's
// names alone (a few small reads, as the loader looks them up); false for any other file.
bool PeExportsFunction(const ByteSource& file, std::string_view function);
bool PeExportsFunction(std::string_view bytes, std::string_view function);

}  // namespace trevalunda::platform
