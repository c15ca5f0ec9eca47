// A library whose loading crashes, as a damaged library's may: its initialization accesses
// memory that no program maps, inside the system's loader.

#include <cstdint>

namespace {

struct CrashesWhenLoaded {
    CrashesWhenLoaded() { *reinterpret_cast<volatile int*>(std::uintptr_t{8}) = 1; }
};

const CrashesWhenLoaded crashes;

}  // namespace
