#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/output_sink.h"
#include "platform/process.h"
#include "run/sensor_run.h"

int main(int argc, char** argv) {
    trevalunda::platform::PrepareProcess();
    const auto files = trevalunda::platform::MakeNativeFileSystem();
    trevalunda::platform::StandardOutputSink out;
    trevalunda::SensorRun run(trevalunda::NativeRunServices(*files, out),
                              std::vector<std::string>(argv, argv + argc));
    // The process ends without taking the run apart: the RFC library that it loaded stays
    // loaded until the end, which spares unloading it.
    std::exit(trevalunda::ExitStatus(run.Execute()));
}
