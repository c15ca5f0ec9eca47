// Loads the libraries named on the lines of standard input one after another, as the sensor
// loads its RFC library, and prints a line for each at once: "<path>: loaded" or
// "<path>: <why not>". A crash while loading leaves the lines of the libraries before it.
//   trevalunda_load_libraries < LIST

#include <cstdio>
#include <string>

#include "platform/process.h"
#include "platform/standard_input.h"

int main() {
    using namespace trevalunda::platform;
    PrepareProcess();
    while (const std::optional<std::string> path = ReadInputLine()) {
        const LoadedLibrary loaded = LoadSharedLibrary(*path);
        // The sensor looks up its functions next; a library that loaded answers the lookups.
        if (loaded.library) {
            loaded.library->Resolve("trevalunda_probe_answer");
        }
        const std::string outcome = loaded.library ? "loaded" : LoadFailureInWords(loaded);
        std::printf("%s: %s\n", path->c_str(), outcome.c_str());
        std::fflush(stdout);
    }
    return 0;
}
