// A library whose loading crashes, as a damaged library's may: its initialization accesses
// memory that no program maps, inside the system's loader.

#include <cstdint>

namespace {

// An address that no program maps, read from memory so that the compiler cannot tell it.
volatile std::uintptr_t unmapped = 8;

struct CrashesWhenLoaded {
    CrashesWhenLoaded() { *reinterpret_cast<volatile int*>(unmapped) = 1; }
};

const CrashesWhenLoaded crashes;

}  // namespace
