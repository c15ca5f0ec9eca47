#include "tool/diagnose_report.h"

#include <utility>

#include "config/profile_location.h"
#include "config/prtg_credentials.h"
#include "config/sensor_listing.h"
#include "config/system_profile.h"
#include "measure/call_failure.h"
#include "output/form_writer.h"
#include "rfc/trace_scan.h"
#include "tool/listed_profiles.h"

namespace trevalunda::tool {
namespace {

constexpr std::size_t kLabelWidth = 15;

// Writes the report's lines, "Label..........: text", and keeps the first remedy.
class Report {
  public:
    Report(std::ostream& out, const RemedyContext& context, const RunEnd& end)
        : out_(out), context_(context), seen_(context.seen), end_(end) {}

    void Line(std::string_view label, std::string_view text) {
        std::string line(label);
        if (line.size() < kLabelWidth) {
            line.append(kLabelWidth - line.size(), '.');
        }
        // The texts quote names and lines from outside: a control character among them could
        // split the line or hide its start.
        out_ << line << ": " << WithoutControlCharacters(text) << '\n';
    }
    void Remedy(std::string remedy) {
        if (remedy_.empty()) {
            remedy_ = std::move(remedy);
        }
    }
    bool Failed() const { return !remedy_.empty(); }
    const std::string& RemedyText() const { return remedy_; }
    std::ostream& Out() { return out_; }
    const RemedyContext& Context() const { return context_; }
    const RunSeen& Seen() const { return seen_; }
    const RunEnd& End() const { return end_; }

  private:
    std::ostream& out_;
    const RemedyContext& context_;
    const RunSeen& seen_;
    const RunEnd& end_;
    std::string remedy_;
};

std::string Ms(Milliseconds took) {
    return std::to_string(took.count()) + " ms";
}

// A fixed-width field of the system's answer without its padding blanks.
std::string WithoutPadding(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A path as the report shows it: one without a folder lies in the working folder.
std::string Shown(const std::string& path) {
    return platform::FolderOf(path).empty() ? path + " in the working folder" : path;
}

const InstallationSettings* Settings(const RunSeen& seen) {
    return seen.settings && seen.settings->ok() ? &seen.settings->value() : nullptr;
}

// The run ended without its deadline, or the library's handler ended it.
bool RunHasEnded(const RunSeen& seen) {
    return seen.ended.has_value() || seen.libraryReported;
}

// ---- The preparation: settings, search, listing, library ----

bool ReportSettings(Report& report) {
    const RunSeen& seen = report.Seen();
    if (!seen.settings) {
        return false;
    }
    if (!seen.settings->ok()) {
        const Fatal& failure = seen.settings->fatal();
        report.Line("Settings", seen.settingsPath + ": " + failure.message);
        report.Remedy(SettingsRemedy(failure, seen.settingsPath));
        return false;
    }
    report.Line("Settings", seen.settingsThere
                                ? seen.settingsPath
                                : "no " + seen.settingsPath + ", so the defaults apply");
    return true;
}

bool ReportSearch(Report& report) {
    const RunSeen& seen = report.Seen();
    for (const SearchedPlace& place : seen.trail) {
        report.Line("Profile search", Shown(place.path) + ": " + place.finding);
    }
    if (!seen.location) {
        return false;
    }
    const std::string label = seen.MultiSystemRun() ? "Listing" : "Profile";
    if (!seen.location->ok()) {
        report.Line(label, seen.location->fatal().message);
        report.Remedy(SearchRemedy(report.Context(), seen.location->fatal()));
        return false;
    }
    report.Line(label, Shown(seen.location->value().ProfilePath));
    return true;
}

void ReportLibrary(Report& report) {
    const LibrarySeen& library = report.Seen().library;
    if (!library.opening) {
        return;
    }
    if (library.failure) {
        report.Line("Library", library.failure->message);
        report.Remedy(LibraryRemedy(*library.failure));
        return;
    }
    report.Line("Library", library.name + ", " + std::string(RfcLibraryKindWords(library.kind)) +
                               ", loaded in " + Ms(library.took));
}

// ---- One system ----

void ReportFields(Report& report, const ProfileSeen& profile) {
    const CredentialSource source =
        Settings(report.Seen()) != nullptr && !report.Seen().MultiSystemRun()
            ? Settings(report.Seen())->credentials
            : CredentialSource::Profile;
    for (const ProfileField& field : ProfileFields()) {
        const std::string label(field.label.substr(0, field.label.find_first_of(".:")));
        std::string value = profile.profile.*field.member;
        if (field.member == &SystemProfile::Password) {
            value = value.empty() ? "not set" : "set";
        }
        if (source != CredentialSource::Profile &&
            (field.member == &SystemProfile::User || field.member == &SystemProfile::Password)) {
            const PrtgVariables variables = PrtgVariablesFor(source);
            value += " (from " +
                     std::string(field.member == &SystemProfile::User ? variables.user
                                                                      : variables.password) +
                     ")";
        }
        report.Line(label, value);
    }
}

// Where the logon goes: by the profile's host and system number (or gateway), or by the entry
// of the library's configuration file, whose lines follow.
void ReportLogonData(Report& report, const SystemSeen& system) {
    const LogonData& logon = system.profile->logon;
    std::string text = logon.destination + ", client " + logon.client + ", ";
    const std::optional<ConfigurationEntry>* configuration =
        system.logon ? &system.logon->outcome.configuration : nullptr;
    if (configuration != nullptr && configuration->has_value()) {
        const ConfigurationEntry& entry = **configuration;
        report.Line("Logon data", text + "the address from the entry for " + logon.destination +
                                      " in " + entry.file +
                                      ", not the profile's host and system number");
        for (const std::string& line : entry.lines) {
            report.Line(platform::FileNameOf(entry.file), line);
        }
        return;
    }
    if (logon.mode == "R/2") {
        text += "gateway " + logon.gatewayHost + " service " + logon.gatewayService;
    } else {
        text += "host " + logon.host + ", system number " + logon.systemNumber;
    }
    report.Line("Logon data", text);
}

// The order of the remote steps, for those before the one a system was given up in.
int StepOrder(std::string_view step) {
    if (step == kLogonStep) {
        return 0;
    }
    return step == kSystemInfoStep ? 1 : 2;
}

bool Shows(const SystemSeen& system, std::string_view step) {
    if (!system.answer || !system.answer->givenUp || !system.answer->givenUpIn) {
        return true;
    }
    return StepOrder(step) < StepOrder(system.answer->givenUpIn->step);
}

// The failure that ended the run at this system, if one did.
const Fatal* SystemFailure(const Report& report, const SystemSeen& system, bool multi) {
    if (multi) {
        return system.answer && !system.answer->measured.ok() ? &system.answer->measured.fatal()
                                                              : nullptr;
    }
    return report.Seen().failure ? &*report.Seen().failure : nullptr;
}

// False when the logon did not open a connection.
bool ReportLogon(Report& report, const SystemSeen& system) {
    if (!system.logon || !Shows(system, kLogonStep)) {
        return false;
    }
    const LogonOutcome& logon = system.logon->outcome;
    if (logon.refusal != LogonRefusal::None) {
        report.Line("Logon", "not tried: " + logon.reason);
        report.Remedy(LogonRefusalRemedy(logon.refusal));
        return false;
    }
    if (!logon.opened) {
        report.Line("Logon",
                    "failed after " + Ms(system.logon->took) + ": " + system.failureDescription);
        report.Remedy(LogonRemedy(report.Seen(), logon, system.failureDescription));
        return false;
    }
    report.Line("Logon", "done in " + Ms(system.logon->took));
    return true;
}

std::string InStep(std::string_view step, Milliseconds took) {
    return " (" + std::string(step) + " in " + Ms(took) + ")";
}

bool ReportIdentity(Report& report, const SystemSeen& system, const Fatal* failure) {
    if (!system.identity || !Shows(system, kSystemInfoStep)) {
        return false;
    }
    const IdentityOutcome& identity = system.identity->outcome;
    const std::string step = InStep(kSystemInfoStep, system.identity->took);
    if (identity.ending != CallEnding::Answered) {
        report.Line("System info", CallFailureText(identity.ending, identity.exception) + step +
                                       ": " + system.failureDescription);
        report.Remedy(RemoteCallRemedy(kSystemInfoStep));
        return false;
    }
    const std::string database = WithoutPadding(identity.databaseSystem) + " on host " +
                                 WithoutPadding(identity.hostName) + step;
    if (failure != nullptr && failure->number == 1018) {
        report.Line("Database", database + ": not Oracle, which the sensor measures alone");
        report.Remedy(NotOracleRemedy());
        return false;
    }
    report.Line("Database", database);
    return true;
}

void ReportLockWaiters(Report& report, const SystemSeen& system) {
    if (!system.locks || !Shows(system, kLockWaitersStep)) {
        return;
    }
    const LockWaitersOutcome& locks = system.locks->outcome;
    const std::string step = InStep(kLockWaitersStep, system.locks->took);
    if (locks.ending != CallEnding::Answered) {
        report.Line("Lock waiters", CallFailureText(locks.ending, locks.exception) + step + ": " +
                                        system.failureDescription);
        report.Remedy(RemoteCallRemedy(kLockWaitersStep));
        return;
    }
    report.Line("Lock waiters", std::to_string(locks.count) + step);
}

// What kept the system from an answer: the library's own failure, its time limit in a
// multi-system run, or the run's deadline.
void ReportInterruption(Report& report, const SystemSeen& system) {
    const RunSeen& seen = report.Seen();
    if (seen.libraryReported && system.inCall) {
        report.Line("Library error",
                    "the library reported a failure to the sensor's error handler during the "
                    "step " +
                        system.stepUnderWay);
        report.Remedy(HandlerReportRemedy());
        return;
    }
    if (system.libraryError) {
        report.Line("Library error", *system.libraryError + " failed inside the library");
        report.Remedy(LibraryErrorRemedy());
        return;
    }
    if (system.answer && system.answer->givenUp) {
        const int seconds = Settings(seen) != nullptr ? Settings(seen)->systemTimeoutSeconds : 0;
        std::string text = "after " + std::to_string(seconds) +
                           " s (SystemTimeout=" + std::to_string(seconds) + ")";
        if (system.answer->givenUpIn) {
            text += ", in the step " + system.answer->givenUpIn->step;
        }
        report.Line("Given up", text + "; the system counts as failed");
        report.Remedy(GivenUpRemedy());
        return;
    }
    if (!RunHasEnded(seen) && !system.stepUnderWay.empty()) {
        const int seconds = Settings(seen) != nullptr ? Settings(seen)->timeoutSeconds : 0;
        report.Line("Deadline",
                    "the library had not finished the step " + system.stepUnderWay + " after " +
                        Ms(std::chrono::duration_cast<Milliseconds>(report.End().now -
                                                                    system.underWaySince)) +
                        " (Timeout=" + std::to_string(seconds) + ")");
        report.Remedy(DeadlineRemedy());
    }
}

void ReportSteps(Report& report, const SystemSeen& system, bool multi) {
    const Fatal* failure = SystemFailure(report, system, multi);
    if (ReportLogon(report, system) && ReportIdentity(report, system, failure)) {
        ReportLockWaiters(report, system);
    }
    ReportInterruption(report, system);
}

// The system's profile: its fields, or its first fault, which ends a single-system run.
// False when nothing more follows.
bool ReportProfile(Report& report, const SystemSeen& system, bool multi, int firstReadAs) {
    const ProfileSeen& profile = *system.profile;
    if (multi) {
        if (profile.file != platform::ReadStatus::Ok) {
            report.Line("Profile", profile.path + ": " + ReadFinding(profile.file) +
                                       "; the run counts it in NoSystems only");
            report.Remedy(UnopenedProfileRemedy({profile.entry, profile.path, profile.file},
                                                report.Seen().location->value().ProfilePath));
            return false;
        }
        if (firstReadAs > 0) {
            report.Line("Profile",
                        profile.path + ", read as for system " + std::to_string(firstReadAs));
        } else {
            report.Line("Profile", profile.path);
        }
    }
    if (profile.fault && !multi) {
        report.Line("Profile fields", profile.fault->message);
        report.Remedy(ProfileFaultRemedy(report.Seen(), *profile.fault, profile.path));
        return false;
    }
    if (firstReadAs == 0) {
        ReportFields(report, profile);
    }
    if (profile.fault) {
        report.Line("Profile fields",
                    profile.fault->message +
                        "; the run serves the system all the same and counts it as failed");
        report.Remedy(ProfileFaultRemedy(report.Seen(), *profile.fault, profile.path));
    }
    ReportLogonData(report, system);
    return true;
}

// The place of the first earlier system that read the same profile file, counted from 1; 0
// for none.
int FirstReadOf(const RunSeen& seen, std::size_t index) {
    const std::string& path = seen.systems[index].profile->path;
    for (std::size_t i = 0; i < index; ++i) {
        const SystemSeen& earlier = seen.systems[i];
        if (earlier.profile && earlier.profile->path == path &&
            earlier.profile->file == platform::ReadStatus::Ok) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void ReportSingleSystem(Report& report) {
    const RunSeen& seen = report.Seen();
    if (seen.systems.empty() || !seen.systems.front().profile) {
        return;
    }
    const SystemSeen& system = seen.systems.front();
    if (!ReportProfile(report, system, false, 0)) {
        return;
    }
    ReportLibrary(report);
    if (system.started) {
        ReportSteps(report, system, false);
    }
}

// ---- A listing ----

std::vector<std::string> ListedEntries(const RunSeen& seen) {
    std::vector<std::string> entries;
    for (SystemListEntry& listed : SystemListEntries(seen.listing->value().SystemList)) {
        entries.push_back(std::move(listed.entry));
    }
    return entries;
}

void ReportListingLines(Report& report, const std::vector<std::string>& entries) {
    const RunSeen& seen = report.Seen();
    const SensorListing& listing = seen.listing->value();
    const RunContext& run = seen.commandLine->value();
    const std::string which = run.itemRun
                                  ? "the item listing"
                                  : "the global listing for the sensor " +
                                        WithoutPadding(SensorNameOf(run.ParameterString.Upper()));
    report.Line("Listing", which + ": " + std::to_string(entries.size()) + " systems, item " +
                               listing.ItemName);
    if (listing.ParameterString) {
        report.Line("Parameters", "\"" + *listing.ParameterString +
                                      "\" from the listing's parameter line replaces the command "
                                      "line's");
    }
    const std::string folder = seen.location->value().InstallationFolder;
    for (const UnopenedProfile& profile :
         UnopenedListedProfiles(folder, listing.SystemList, report.Context().files)) {
        report.Line("Listed profile", profile.path + ": " + ReadFinding(profile.status) +
                                          "; the run counts it in NoSystems only and reports no "
                                          "failure");
    }
}

void ReportServing(Report& report) {
    const RunSeen& seen = report.Seen();
    const InstallationSettings* settings = Settings(seen);
    if (!seen.library.opening || seen.library.failure || settings == nullptr) {
        return;
    }
    if (!seen.library.sideBySide) {
        report.Line("Served", "one after another (" +
                                  std::string(RfcLibraryKindWords(seen.library.kind)) +
                                  " serves one system at a time)");
        return;
    }
    const std::string limit =
        settings->systemTimeoutSeconds == 0
            ? "never given up"
            : "given up after " + std::to_string(settings->systemTimeoutSeconds) + " s";
    const std::string settingWords =
        "(Parallel=" + std::to_string(settings->parallelSystems) +
        ", SystemTimeout=" + std::to_string(settings->systemTimeoutSeconds) + ")";
    if (settings->parallelSystems == 1) {
        report.Line("Served",
                    "one at a time, each on a thread of its own and " + limit + " " + settingWords);
        return;
    }
    report.Line("Served", "side by side, up to " + std::to_string(settings->parallelSystems) +
                              " at once, each " + limit + " " + settingWords);
}

void ReportListedSystem(Report& report, std::size_t index,
                        const std::vector<std::string>& entries) {
    const RunSeen& seen = report.Seen();
    const std::string place =
        std::to_string(index + 1) + " of " + std::to_string(entries.size()) + ", ";
    const std::string& entry = entries[index];
    if (entry.empty()) {
        report.Line("System", place + "an empty entry, counted in NoSystems only");
        return;
    }
    if (index >= seen.systems.size() || !seen.systems[index].profile) {
        report.Line("System", place + entry + ": the run ended before its turn");
        return;
    }
    report.Line("System", place + entry);
    const SystemSeen& system = seen.systems[index];
    if (ReportProfile(report, system, true, FirstReadOf(seen, index)) && system.started) {
        ReportSteps(report, system, true);
    }
}

// How a listed system ended, in a few words.
std::string SystemVerdict(const RunSeen& seen, std::size_t index) {
    if (index >= seen.systems.size() || !seen.systems[index].profile) {
        return "not served: the run ended before its turn";
    }
    const SystemSeen& system = seen.systems[index];
    if (system.profile->file != platform::ReadStatus::Ok) {
        return "not served: its profile is " + ReadFinding(system.profile->file);
    }
    if (!system.written) {
        return system.stepUnderWay.empty()
                   ? "not served: the run ended before its answer"
                   : "under way in the step " + system.stepUnderWay + " when the run ended";
    }
    const SystemAnswer& answer = *system.answer;
    if (!answer.measured.ok()) {
        // At the deadline a failure of a system behind the one still under way ends nothing.
        return RunHasEnded(seen) ? "ended the run: " + answer.measured.fatal().message
                                 : "answered " + answer.measured.fatal().message +
                                       ", but the deadline ended the run first";
    }
    if (answer.givenUp) {
        return "failed: given up" +
               (answer.givenUpIn ? " in the step " + answer.givenUpIn->step : std::string());
    }
    switch (answer.measured.value().ending) {
        case SystemEnding::LogonFailed:
            return "failed in the step " + std::string(kLogonStep);
        case SystemEnding::LogonRefused:
            return "failed: the sensor did not hand its logon to the library";
        case SystemEnding::LockWaitersFailed:
            return "failed in the step " + std::string(kLockWaitersStep);
        case SystemEnding::Measured:
            break;
    }
    return system.processed ? "measured"
                            : "measured, but counted as failed: " + system.profile->fault->message;
}

void ReportSystemVerdicts(Report& report, const std::vector<std::string>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].empty()) {
            report.Line("Systems", entries[i] + ": " + SystemVerdict(report.Seen(), i));
        }
    }
}

// The listing's lines and one block per listed system; the entries for the verdicts.
std::vector<std::string> ReportListing(Report& report) {
    const RunSeen& seen = report.Seen();
    if (!seen.listing) {
        return {};
    }
    if (!seen.listing->ok()) {
        report.Line("Listing", seen.listing->fatal().message);
        report.Remedy(ListingRemedy(seen, seen.listing->fatal()));
        return {};
    }
    const std::vector<std::string> entries = ListedEntries(seen);
    ReportListingLines(report, entries);
    ReportLibrary(report);
    ReportServing(report);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ReportListedSystem(report, i, entries);
    }
    return entries;
}

// ---- The end ----

std::string FilesText(const RunEnd& end) {
    std::string text;
    for (const FileChange& change : end.changes) {
        text.append(text.empty() ? "" : "; ").append(change.path).append(" ").append(change.how);
    }
    if (end.traceThere) {
        text.append(text.empty() ? "" : "; ")
            .append(kRfcTraceFile)
            .append(end.traceWritten ? " written by the library, its own trace file"
                                     : " is there from before the run, which did not write it");
    }
    return text.empty() ? "the sensor changed none" : text;
}

void ReportDocument(Report& report) {
    const RunEnd& end = report.End();
    if (end.crash) {
        report.Line("Library crash", end.crash->message);
        report.Remedy(LibraryCrashRemedy(*end.crash));
    }
    report.Line("Files", FilesText(end));
    report.Line("Exit code", std::to_string(end.exitCode));
    report.Line("Document", "what the sensor prints follows");
    report.Out() << end.output;
    if (!end.output.empty() && end.output.back() != '\n') {
        report.Out() << '\n';
    }
}

// The switches of the progress lines in the parameters, as the monitoring host reads the
// document they go into.
void ReportProgressLines(Report& report) {
    const RunSeen& seen = report.Seen();
    if (!seen.commandLine || !seen.commandLine->ok() || !seen.commandLine->value().VerboseConsole) {
        return;
    }
    report.Line("Progress lines", "the parameters ask for them, for a person at a console; " +
                                      FrontEndName(seen) + " cannot read the document with them");
    report.Remedy(ProgressLinesRemedy(seen));
}

ToolExit Conclude(Report& report) {
    if (report.End().exitCode != 0) {
        report.Remedy(UnexplainedRemedy());
    }
    if (!report.Failed()) {
        report.Line("Result", "the scan succeeds");
        report.Out().flush();
        return ToolExit::Success;
    }
    report.Line("What to do", report.RemedyText());
    report.Out().flush();
    return ToolExit::Refused;
}

// The run's steps as far as it took them; the entries of a listing, for their verdicts.
std::vector<std::string> ReportRun(Report& report) {
    const RunSeen& seen = report.Seen();
    report.Line("Sensor", seen.sensorPath.empty() ? "its path cannot be found" : seen.sensorPath);
    if (seen.commandLine && !seen.commandLine->ok()) {
        report.Line("Command line", seen.commandLine->fatal().message);
        report.Remedy(CommandLineRemedy(seen));
        return {};
    }
    if (seen.sensorPath.empty()) {
        report.Remedy(SensorPathRemedy());
        return {};
    }
    if (!ReportSettings(report) || !ReportSearch(report)) {
        return {};
    }
    if (seen.MultiSystemRun()) {
        return ReportListing(report);
    }
    ReportSingleSystem(report);
    return {};
}

}  // namespace

ToolExit WriteDiagnoseReport(std::ostream& out, const RemedyContext& context, const RunEnd& end) {
    Report report(out, context, end);
    const std::vector<std::string> entries = ReportRun(report);
    ReportDocument(report);
    ReportSystemVerdicts(report, entries);
    ReportProgressLines(report);
    return Conclude(report);
}

}  // namespace trevalunda::tool
