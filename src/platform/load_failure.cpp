/*
 * Turns the outcome of loading a library into a short phrase for messages. Most faults map to
 * fixed wording; only a missing dependency and a refusal use the error text the loader recorded.
 */
#include "platform/process.h"

namespace trevalunda::platform {

std::string LoadFailureInWords(const LoadedLibrary& loaded) {
    switch (loaded.fault) {
        case LibraryFault::None:
            return "loaded";
        case LibraryFault::NotFound:
            return "not found";
        case LibraryFault::Unreadable:
            return "cannot be read";
        case LibraryFault::NotALibrary:
            return "not a library";
        case LibraryFault::Incomplete:
            return "not a complete library";
        case LibraryFault::Damaged:
            return "a damaged library";
        case LibraryFault::ThirtyTwoBit:
            return "a 32-bit library; the sensor needs a 64-bit one";
        case LibraryFault::OtherMachine:
            return "a library for another machine type";
        case LibraryFault::OtherSystem:
            return "a library for another operating system";
        case LibraryFault::MissingDependency:
            // When the loader recorded the missing library's name, it goes into the phrase: error
            // "libz.so" gives "needs libz.so, which is missing".
            return loaded.error.empty() ? "a library it needs is missing"
                                        : "needs " + loaded.error + ", which is missing";
        case LibraryFault::Refused:
            // Refused leaves the switch, as does any value that has no case, and ends below with
            // the system's own words or a fixed phrase when it gave none.
            break;
    }
    return loaded.error.empty() ? "refused by the system" : loaded.error;
}

}  // namespace trevalunda::platform
