#include "tool/diagnose_command.h"

#include <functional>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/output_sink.h"
#include "rfc/trace_scan.h"
#include "run/sensor_run.h"
#include "tool/diagnose_files.h"
#include "tool/diagnose_observer.h"
#include "tool/diagnose_report.h"
#include "tool/diagnose_watch.h"

namespace trevalunda::tool {
namespace {

// The sensor's output, kept for the report. The classic library's error handler prints its
// report from inside a library call and ends the process at once: a flush from the run's own
// thread while the library is inside a step of that thread is that report, and the diagnosis
// is finished then. The run flushes under its output's hold.
class CapturedOutput final : public platform::OutputSink {
  public:
    explicit CapturedOutput(RunSeen& seen) : seen_(seen) {}

    void Write(std::string_view text) override { text_ += text; }
    void Flush() override {
        if (onLibraryReport_ && InLibraryCallOfThisThread()) {
            seen_.libraryReported = true;
            const auto finish = std::move(onLibraryReport_);
            onLibraryReport_ = nullptr;
            finish(text_);
        }
    }
    const std::string& Text() const { return text_; }
    void OnLibraryReport(std::function<void(const std::string&)> finish) {
        onLibraryReport_ = std::move(finish);
    }

  private:
    bool InLibraryCallOfThisThread() const {
        const std::thread::id thread = std::this_thread::get_id();
        if (thread != runThread_) {
            return false;
        }
        for (const SystemSeen& system : seen_.systems) {
            if (system.inCall && system.callThread == thread) {
                return true;
            }
        }
        return false;
    }

    RunSeen& seen_;
    std::thread::id runThread_ = std::this_thread::get_id();
    std::function<void(const std::string&)> onLibraryReport_;
    std::string text_;
};

}  // namespace

std::string SensorBesideTool(const std::string& toolPath) {
    const std::string_view name = platform::FileNameOf(toolPath);
    const std::size_t dot = name.rfind('.');
    const std::string_view extension =
        dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
    return std::string(platform::FolderOf(toolPath)) + "trevalunda" + std::string(extension);
}

ToolExit RunDiagnose(const std::vector<std::string>& arguments, ToolServices& services) {
    if (!services.sensorServices) {
        WriteMessage(services, "diagnose cannot run the sensor here");
        return ToolExit::Failure;
    }
    WatchedFileSystem files(services.files);
    RunSeen seen;
    CapturedOutput captured(seen);
    RunServices sensor = services.sensorServices(files, captured);
    seen.toolPath = sensor.executablePath;
    seen.sensorPath = seen.toolPath.empty() ? "" : SensorBesideTool(seen.toolPath);
    seen.arguments = arguments;
    sensor.executablePath = seen.sensorPath;
    std::vector<std::string> sensorArguments{seen.sensorPath};
    sensorArguments.insert(sensorArguments.end(), arguments.begin(), arguments.end());

    // The library's trace file as it was before the run: whether the run wrote it shows after.
    const std::string traceFile(kRfcTraceFile);
    const FileMark traceBefore = MarkOf(files, traceFile);
    const RemedyContext context{seen, files, services.isWorkingFolder};
    const auto endOf = [&](const std::string& output, int exitCode) {
        const FileMark traceAfter = MarkOf(files, traceFile);
        return RunEnd{output,
                      exitCode,
                      files.Changes(),
                      traceAfter.status == platform::ReadStatus::Ok,
                      traceAfter != traceBefore,
                      services.clock()};
    };
    const auto finish = [&](const std::string& output, int exitCode) {
        return WriteDiagnoseReport(services.out, context, endOf(output, exitCode));
    };

    DiagnoseObserver observer(seen);
    sensor.observer = &observer;
    platform::OutputSink* runOutput = nullptr;
    sensor.rfcClients = std::make_unique<WatchedRfcClients>(std::move(sensor.rfcClients), seen,
                                                            services.clock, runOutput);
    // The deadline's thread, not the alarm, answers at the deadline, so that the run ends the
    // process through endProcess there (and at its end when it left threads behind): the
    // report is finished first, and its exit code is the process's.
    sensor.answerByAlarm = false;
    std::function<void(int)> endProcess = std::move(sensor.endProcess);
    sensor.endProcess = [&](int code) {
        const platform::OutputHold hold =
            runOutput != nullptr ? runOutput->Hold() : platform::OutputHold();
        endProcess(static_cast<int>(finish(captured.Text(), code)));
    };
    captured.OnLibraryReport(
        [&](const std::string& output) { finish(output, ExitStatus(ExitCode::RfcError)); });
    // When the library crashes inside a call, the report goes out as the run's answer would: it
    // is prepared, as that answer is, before each call.
    sensor.crashReport = [&](const std::string& answer, const Fatal& crash) {
        const platform::OutputHold hold =
            runOutput != nullptr ? runOutput->Hold() : platform::OutputHold();
        RunEnd end = endOf(captured.Text() + answer, ExitStatus(ExitCode::Fatal));
        end.crash = crash;
        std::ostringstream report;
        const ToolExit exit = WriteDiagnoseReport(report, context, end);
        return CrashOutcome{report.str(), static_cast<int>(exit)};
    };
    SensorRun run(std::move(sensor), sensorArguments);
    const ExitCode code = run.Execute();
    const platform::OutputHold hold =
        runOutput != nullptr ? runOutput->Hold() : platform::OutputHold();
    seen.FinishSteps();  // the run has ended: its last step too
    return finish(captured.Text(), ExitStatus(code));
}

}  // namespace trevalunda::tool
