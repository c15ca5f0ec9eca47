#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/library_image.h"

namespace trevalunda::platform {

// The check of CheckLibraryImage for a file that begins as a DOS program does.
LibraryFault CheckPeImage(const ByteReader& file);

// PeImportedLibraries over a reader.
std::vector<std::string> PeImports(const ByteReader& file);

// PeExportsFunction over a reader.
bool PeExportsName(const ByteReader& file, std::string_view function);

}  // namespace trevalunda::platform
