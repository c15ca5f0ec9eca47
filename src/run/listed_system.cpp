/*
 * Carries one listed system through its measurement as a pool job. Work measures the system with
 * the client and records the answer, while Cancel records a given-up answer and cancels the
 * connection. Release closes the connection, and Answer reads the recorded answer under the lock.
 * Only the first answer recorded stays, so whichever of Work and Cancel comes second changes
 * nothing.
 */
#include "run/listed_system.h"

#include <utility>

namespace trevalunda {

ListedSystem::ListedSystem(std::string listed, bool keepTrace)
    : entry(std::move(listed)), traceLog(keepTrace ? RunLog(trace) : RunLog()) {}

void ListedSystem::Work() {
    // The measurement runs outside the lock, so Answer and Cancel stay usable during the library
    // calls.
    Result<SystemMeasurement> measured = MeasureSystem(*client, logon, steps, readLines);
    const MutexLock guard(lock_);
    if (!answer_) {
        answer_ = SystemAnswer{std::move(measured), false, std::nullopt};
    }
}

// After a library error the connection stays open for the library's own report.
void ListedSystem::Release() {
    const std::optional<SystemAnswer> answer = Answer();
    if (answer && !answer->measured.ok() && answer->measured.fatal().libraryError) {
        return;
    }
    const WatchedLibraryCall closing(steps.Watch(), logon.destination, kCloseStep);
    client->Close();
}

void ListedSystem::Cancel() {
    {
        const MutexLock guard(lock_);
        if (!answer_) {
            answer_ = SystemAnswer{SystemMeasurement{}, true, steps.Current()};
        }
    }
    // The library's cancel closes the connection.
    const WatchedLibraryCall cancelling(steps.Watch(), logon.destination, kCloseStep);
    client->Cancel();
}

std::optional<SystemAnswer> ListedSystem::Answer() const {
    const MutexLock guard(lock_);
    return answer_;
}

}  // namespace trevalunda
