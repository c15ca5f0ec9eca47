#pragma once

#include "platform/byte_reader.h"
#include "platform/library_image.h"

namespace trevalunda::platform {

// The check of CheckLibraryImage for a file that begins as an ELF file does.
LibraryFault CheckElfImage(const ByteReader& file);

}  // namespace trevalunda::platform
