/*
 * Grows the run's per-system records on demand and applies each system's pending step outcome once
 * the run has gone on or ended.
 */
#include "tool/diagnose_seen.h"

#include <utility>

namespace trevalunda::tool {

void SystemSeen::FinishStep() {
    if (finishing) {
        // Clearing the callback before calling it makes a second call do nothing.
        std::exchange(finishing, nullptr)();
    }
}

SystemSeen& RunSeen::System(std::size_t index) {
    while (systems.size() <= index) {
        systems.emplace_back();
    }
    return systems[index];
}

bool RunSeen::MultiSystemRun() const {
    if (!commandLine || !commandLine->ok()) {
        return false;
    }
    const RunContext& run = commandLine->value();
    return NameProfile(run.ProfileName, run.itemRun).MultiSystemRun;
}

void RunSeen::FinishSteps() {
    for (SystemSeen& system : systems) {
        system.FinishStep();
    }
}

}  // namespace trevalunda::tool
