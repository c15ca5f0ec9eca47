#pragma once

#include "base/exit_code.h"
#include "base/result.h"
#include "run/run_steps.h"

namespace trevalunda {

// Measures the one system whose profile the run located: logon, identity check, lock
// waiters, result document.
Result<ExitCode> SingleSystemRun(RunRecords& records, RunServices& services);

}  // namespace trevalunda
