/*
 * Turns what a diagnosis saw of one sensor run (RunSeen) and how the run ended (RunEnd) into a
 * text report of padded "Label....: text" lines, and picks what the administrator should do.
 * WriteDiagnoseReport drives it: ReportRun walks the run's steps in their order (sensor path,
 * command line, settings, profile search, then a listing with one block per listed system or the
 * single system) and stops at the first failure of the preparation. Then the sensor's own
 * document, the listed systems' verdicts and a progress-line warning follow. Every report function
 * writes through one Report, which also collects a remedy with a Weight for each failure. Conclude
 * then names the weightiest remedy and one more for each other failed listed system.
 */
#include "tool/diagnose_report.h"

#include <algorithm>
#include <set>
#include <utility>

#include "config/profile_location.h"
#include "config/prtg_credentials.h"
#include "config/sensor_listing.h"
#include "config/system_profile.h"
#include "measure/measure_system.h"
#include "output/form_writer.h"
#include "rfc/trace_scan.h"
#include "tool/channel_report.h"
#include "tool/listed_profiles.h"
#include "tool/listing_report.h"
#include "tool/settings_warnings.h"

namespace trevalunda::tool {
namespace {

// Labels shorter than this are padded with dots, so "Logon" (5 characters) gets 10 dots and
// becomes "Logon..........: ". Longer labels are left whole.
constexpr std::size_t kLabelWidth = 15;

// How much a failure decides of the document that the monitoring host gets: first a failure
// that ends the run with its error document, then the deadline, then a listed system that got
// no value while the run went on, then the rest.
enum class Weight { Ending, Deadline, Unmeasured, Other };

// A failure's remedy, with the listed system it is about (empty: the run's own).
struct FoundRemedy {
    // Weights compare by their order in the enum, so Ending is the smallest. Both AnyAtLeast and
    // Conclude's min_element treat a smaller weight as the weightier one.
    Weight weight = Weight::Other;
    // The listed entry the remedy is named by. It is empty for the run's own remedies, which
    // Conclude shows only when they are the weightiest.
    std::string system;
    std::string text;

    // With system "PRD" and text "Raise the limit", this gives "PRD: Raise the limit". With no
    // system it gives the text alone.
    std::string Named() const { return system.empty() ? text : system + ": " + text; }
};

// Writes the report's lines, "Label..........: text", and keeps the remedies.
class Report {
  public:
    // Keeps references only, so the stream, the context (and the RunSeen inside it) and the RunEnd
    // must outlive the Report. seen_ is context.seen under a shorter name.
    Report(std::ostream& out, const RemedyContext& context, const RunEnd& end)
        : out_(out), context_(context), seen_(context.seen), end_(end) {}

    // Pads the label with dots up to kLabelWidth and then writes the text. The text is filtered,
    // but the label is not, so labels must be plain.
    void Line(std::string_view label, std::string_view text) {
        std::string line(label);
        if (line.size() < kLabelWidth) {
            line.append(kLabelWidth - line.size(), '.');
        }
        // The texts quote names and lines from outside: a control character among them could
        // split the line or hide its start.
        out_ << line << ": " << WithoutControlCharacters(text) << '\n';
    }
    // Remedies are appended in the order the report meets them. This order decides ties: among
    // several remedies of the lowest weight, Conclude picks the earliest.
    void Remedy(Weight weight, std::string remedy, std::string system = "") {
        remedies_.push_back({weight, std::move(system), std::move(remedy)});
    }
    // A listed system's failure: it ends nothing in a single-system run.
    void SystemRemedy(const SystemSeen& system, bool multi, std::string remedy) {
        // In a listing the failure only costs this system its value, so it is Unmeasured and named
        // by the profile's entry. This dereferences system.profile, which callers have already
        // checked.
        Remedy(multi ? Weight::Unmeasured : Weight::Ending, std::move(remedy),
               multi ? system.profile->entry : "");
    }
    // True for any remedy, even a Weight::Other one such as the progress-lines remedy, so that
    // remedy alone already turns the result into Refused.
    bool Failed() const { return !remedies_.empty(); }
    // "At least" means as weighty or weightier, that is, an enum value not above the given one.
    // AnyAtLeast(Weight::Deadline) is true for an Ending or a Deadline remedy.
    bool AnyAtLeast(Weight weight) const {
        return std::any_of(remedies_.begin(), remedies_.end(),
                           [&](const FoundRemedy& found) { return found.weight <= weight; });
    }
    const std::vector<FoundRemedy>& Remedies() const { return remedies_; }
    std::ostream& Out() { return out_; }
    const RemedyContext& Context() const { return context_; }
    const RunSeen& Seen() const { return seen_; }
    const RunEnd& End() const { return end_; }

  private:
    std::ostream& out_;
    const RemedyContext& context_;
    const RunSeen& seen_;
    const RunEnd& end_;
    std::vector<FoundRemedy> remedies_;  // in the order of the report
};

// 1250 ms of duration becomes "1250 ms".
std::string Ms(Milliseconds took) {
    return std::to_string(took.count()) + " ms";
}

// A fixed-width field of the system's answer without its padding blanks.
std::string WithoutPadding(std::string text) {
    // For an all-blank or empty field, find_last_not_of returns npos and npos + 1 wraps to 0, so
    // erase(0) leaves an empty string. "ORACLE  " becomes "ORACLE".
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A path as the report shows it: one without a folder lies in the working folder.
std::string Shown(const std::string& path) {
    // "prd.txt" becomes "prd.txt in the working folder", while a path with a folder is shown
    // unchanged.
    return platform::FolderOf(path).empty() ? path + " in the working folder" : path;
}

const InstallationSettings* Settings(const RunSeen& seen) {
    // Null both when the settings were never read and when reading them failed. Callers then fall
    // back to 0 seconds or to the profile's credentials.
    return seen.settings && seen.settings->ok() ? &seen.settings->value() : nullptr;
}

// The run ended without its deadline, or the library's handler ended it.
bool RunHasEnded(const RunSeen& seen) {
    // When neither holds, the run's deadline is taken to have ended it. Verdicts and weights then
    // say that the deadline came first.
    return seen.ended.has_value() || seen.libraryReported;
}

// A failure that ends a multi-system run decides its document, unless the deadline ended the
// run first.
Weight EndingUnlessTheDeadlineCameFirst(const RunSeen& seen) {
    // Unmeasured rather than Deadline: the deadline's own remedy, from ReportInterruption, is the
    // one that carries Weight::Deadline.
    return RunHasEnded(seen) ? Weight::Ending : Weight::Unmeasured;
}

// ---- The preparation: settings, search, listing, library ----

bool ReportSettings(Report& report) {
    const RunSeen& seen = report.Seen();
    // The run never got as far as the settings, so nothing after them was seen either, and the
    // report stops here.
    if (!seen.settings) {
        return false;
    }
    // A settings failure ends the run before any system is tried. Its remedy is Ending and the
    // report goes no further.
    if (!seen.settings->ok()) {
        const Fatal& failure = seen.settings->fatal();
        report.Line("Settings", seen.settingsPath + ": " + failure.message);
        report.Remedy(Weight::Ending, SettingsRemedy(failure, seen.settingsPath));
        return false;
    }
    report.Line("Settings", seen.settingsThere
                                ? seen.settingsPath
                                : "no " + seen.settingsPath + ", so the defaults apply");
    // The time limits of the systems of a listing.
    if (seen.MultiSystemRun()) {
        // The warnings about the systems' time limits only matter when a listing serves several
        // systems.
        for (const std::string& warning : SettingsWarnings(seen.settings->value())) {
            report.Line("Settings", warning);
        }
    }
    return true;
}

bool ReportSearch(Report& report) {
    const RunSeen& seen = report.Seen();
    // The places searched are listed before the verdict, even when the search failed, so the
    // administrator sees every place the sensor looked.
    for (const SearchedPlace& place : seen.trail) {
        report.Line("Profile search", Shown(place.path) + ": " + place.finding);
    }
    if (!seen.location) {
        return false;
    }
    // The search finds a listing in a multi-system run and a profile otherwise, and the label
    // follows that.
    const std::string label = seen.MultiSystemRun() ? "Listing" : "Profile";
    if (!seen.location->ok()) {
        report.Line(label, seen.location->fatal().message);
        report.Remedy(Weight::Ending, SearchRemedy(report.Context(), seen.location->fatal()));
        return false;
    }
    report.Line(label, Shown(seen.location->value().ProfilePath));
    return true;
}

void ReportLibrary(Report& report) {
    const LibrarySeen& library = report.Seen().library;
    // The library was never opened, for example when the run ended before it, so there is nothing
    // to report.
    if (!library.opening) {
        return;
    }
    if (library.failure) {
        report.Line("Library", library.failure->message);
    } else {
        report.Line("Library", library.name + ", " +
                                   std::string(RfcLibraryKindWords(library.kind)) + ", loaded in " +
                                   Ms(library.took));
    }
    // The choice between the two default libraries is shown whether the library loaded or failed,
    // since it may explain the failure.
    if (const auto choice = LibraryChoiceText(report.Context())) {
        report.Line("Library", *choice);
    }
    // After a failed opening there is nothing more about the library to report, and the failure
    // ends the run.
    if (library.failure) {
        report.Remedy(Weight::Ending, LibraryRemedy(report.Context(), *library.failure));
        return;
    }
    // A library that cannot read the lock waiters' lines ends a run that asks for them.
    const Status& failure = report.Seen().failure;
    // Only the run's failure with number 1057 is taken up here, as a library failure that ends the
    // run.
    if (failure && failure->number == 1057) {
        report.Line("Library", failure->message);
        report.Remedy(Weight::Ending, LibraryRemedy(report.Context(), *failure));
    }
}

// ---- One system ----

void ReportFields(Report& report, const ProfileSeen& profile) {
    // The PRTG variables replace the profile's user and password only in a single-system run with
    // usable settings. A listing always takes its credentials from the profiles.
    const CredentialSource source =
        Settings(report.Seen()) != nullptr && !report.Seen().MultiSystemRun()
            ? Settings(report.Seen())->credentials
            : CredentialSource::Profile;
    for (const ProfileField& field : ProfileFields()) {
        // The label stops before the field label's first '.' or ':', so a label like "Client....:"
        // becomes "Client". With neither character, find_first_of gives npos and the whole label
        // is kept.
        const std::string label(field.label.substr(0, field.label.find_first_of(".:")));
        std::string value = profile.profile.*field.member;
        // The password itself is never written, only whether it is set.
        if (field.member == &SystemProfile::Password) {
            value = value.empty() ? "not set" : "set";
        }
        // A user or password taken from the PRTG variables gets the variable's name added, such as
        // "set (from <variable>)".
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
    // Null when the run recorded no logon for this system. Then only the profile's own logon data
    // can be shown.
    const std::optional<ConfigurationEntry>* configuration =
        system.logon ? &system.logon->outcome.configuration : nullptr;
    // An entry from the library's configuration file decides the address over the profile's host
    // and system number. Its lines follow, each labelled by the file's name.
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
    // An "R/2" logon goes through a gateway host and service. Every other mode goes to a host and
    // system number.
    if (logon.mode == "R/2") {
        text += "gateway " + logon.gatewayHost + " service " + logon.gatewayService;
    } else {
        text += "host " + logon.host + ", system number " + logon.systemNumber;
    }
    report.Line("Logon data", text);
}

// The order of the remote steps, for those before the one a system was given up in.
int StepOrder(std::string_view step) {
    // Logon is 0, the system info step is 1, and any other step, such as the lock waiters, is 2.
    if (step == kLogonStep) {
        return 0;
    }
    return step == kSystemInfoStep ? 1 : 2;
}

bool Shows(const SystemSeen& system, std::string_view step) {
    // Without a recorded step where the system was given up, every step that ran is shown.
    if (!system.answer || !system.answer->givenUp || !system.answer->givenUpIn) {
        return true;
    }
    // Only steps strictly before the one where the system was given up show. If it was given up in
    // the system info step, the logon shows (0 < 1) but neither the system info (1 < 1) nor the
    // lock waiters do; ReportInterruption reports that step.
    return StepOrder(step) < StepOrder(system.answer->givenUpIn->step);
}

// False when the logon did not open a connection.
bool ReportLogon(Report& report, const SystemSeen& system, bool multi) {
    // A false return here also skips the identity and lock-waiter steps in ReportSteps.
    if (!system.logon || !Shows(system, kLogonStep)) {
        return false;
    }
    const LogonOutcome& logon = system.logon->outcome;
    // The sensor itself refused to hand the logon to the library, so the library's time is not
    // shown.
    if (logon.refusal != LogonRefusal::None) {
        report.Line("Logon", "not tried: " + logon.reason);
        report.SystemRemedy(system, multi, LogonRefusalRemedy(logon.refusal));
        return false;
    }
    // The library tried and failed. Its own words, in failureDescription, feed the remedy.
    if (!logon.opened) {
        report.Line("Logon",
                    "failed after " + Ms(system.logon->took) + ": " + system.failureDescription);
        report.SystemRemedy(system, multi,
                            LogonRemedy(report.Seen(), logon, system.failureDescription));
        return false;
    }
    report.Line("Logon", "done in " + Ms(system.logon->took));
    return true;
}

// Step "X" taking 40 ms gives " (X in 40 ms)".
std::string InStep(std::string_view step, Milliseconds took) {
    return " (" + std::string(step) + " in " + Ms(took) + ")";
}

bool ReportIdentity(Report& report, const SystemSeen& system, bool multi) {
    if (!system.identity || !Shows(system, kSystemInfoStep)) {
        return false;
    }
    const IdentityOutcome& identity = system.identity->outcome;
    const std::string step = InStep(kSystemInfoStep, system.identity->took);
    // The remedy's weight depends on whether the run had ended, not on multi. Only the name
    // depends on multi.
    if (identity.ending != CallEnding::Answered) {
        report.Line("System info", CallFailureText(identity.ending, identity.exception) + step +
                                       ": " + system.failureDescription);
        // A failed identity call ends a multi-system run too, unless the deadline came first.
        report.Remedy(EndingUnlessTheDeadlineCameFirst(report.Seen()),
                      RemoteCallRemedy(kSystemInfoStep), multi ? system.profile->entry : "");
        return false;
    }
    const std::string database = WithoutPadding(identity.databaseSystem) + " on host " +
                                 WithoutPadding(identity.hostName) + step;
    // In a single-system run a database other than Oracle ends the run. In a listing,
    // OtherDatabase=Skip lets the run go on and the system stays unmeasured; otherwise the run
    // ends unless the deadline came first.
    if (!RunsOnOracle(identity.databaseSystem)) {
        report.Line("Database", database + ": not Oracle, which the sensor measures alone");
        if (!multi) {
            report.Remedy(Weight::Ending, NotOracleRemedy());
            return false;
        }
        const InstallationSettings* settings = Settings(report.Seen());
        const bool skip = settings != nullptr && settings->otherDatabase == OtherDatabase::Skip;
        report.Remedy(skip ? Weight::Unmeasured : EndingUnlessTheDeadlineCameFirst(report.Seen()),
                      ListedNotOracleRemedy(report.Seen(), WithoutPadding(identity.databaseSystem)),
                      system.profile->entry);
        return false;
    }
    report.Line("Database", database);
    return true;
}

// The lines that waited longest, and what brings their figures to PRTG.
void ReportWaiters(Report& report, const SystemSeen& system, std::uint32_t count) {
    // With no lock waiters counted, there are no lines to show.
    if (!system.waiters || count == 0) {
        return;
    }
    const WaitersSeen& waiters = *system.waiters;
    // A text saying why the lines could not be read takes the place of the lines themselves.
    if (!waiters.unread.empty()) {
        report.Line("Waiters", waiters.unread);
        return;
    }
    if (waiters.lines == 0) {
        return;  // the library handed none over
    }
    for (const LockWaiter& line : waiters.longest) {
        report.Line("Waiter", WaiterText(line));
    }
    // With 12 lines handed over and the 5 longest shown, this writes "... and 7 more".
    if (waiters.lines > waiters.longest.size()) {
        report.Line("Waiters",
                    "... and " + std::to_string(waiters.lines - waiters.longest.size()) + " more");
    }
    // The hint is given whenever at least one waiter line was shown.
    report.Line("Waiters",
                ",DETAIL in the parameters brings the longest wait, the oldest lock and the "
                "blockers to PRTG as channels, and so do the items Longest_Wait, Oldest_Lock and "
                "Blockers of a listing");
}

void ReportLockWaiters(Report& report, const SystemSeen& system, bool multi) {
    // Skipped when the step did not run or lies at or after the step where the system was given
    // up.
    if (!system.locks || !Shows(system, kLockWaitersStep)) {
        return;
    }
    const LockWaitersOutcome& locks = system.locks->outcome;
    const std::string step = InStep(kLockWaitersStep, system.locks->took);
    if (locks.ending != CallEnding::Answered) {
        report.Line("Lock waiters", CallFailureText(locks.ending, locks.exception) + step + ": " +
                                        system.failureDescription);
        report.SystemRemedy(system, multi, RemoteCallRemedy(kLockWaitersStep));
        return;
    }
    report.Line("Lock waiters", std::to_string(locks.count) + step);
    // The waiters' lines follow only after an answered call, and use the count the call returned.
    ReportWaiters(report, system, locks.count);
}

// What kept the system from an answer: the library's own failure, its time limit in a
// multi-system run, or the run's deadline.
void ReportInterruption(Report& report, const SystemSeen& system, bool multi) {
    // Only the first matching cause is reported, in this order: the library's handler, a library
    // error, being given up by SystemTimeout, and the run's deadline.
    const RunSeen& seen = report.Seen();
    const std::string entry = multi ? system.profile->entry : "";
    // The handler's report ends the run, but it is pinned on this system only if the system was
    // inside a call when it came.
    if (seen.libraryReported && system.inCall) {
        report.Line("Library error",
                    "the library reported a failure to the sensor's error handler during the "
                    "step " +
                        system.stepUnderWay);
        report.Remedy(Weight::Ending, HandlerReportRemedy(), entry);
        return;
    }
    if (system.libraryError) {
        report.Line("Library error", *system.libraryError + " failed inside the library");
        report.Remedy(Weight::Ending, LibraryErrorRemedy(), entry);
        return;
    }
    if (system.answer && system.answer->givenUp) {
        // 0 seconds when the settings are unusable, since the limit then cannot be shown.
        const int seconds = Settings(seen) != nullptr ? Settings(seen)->systemTimeoutSeconds : 0;
        std::string text = "after " + std::to_string(seconds) +
                           " s (SystemTimeout=" + std::to_string(seconds) + ")";
        const std::string step =
            system.answer->givenUpIn ? system.answer->givenUpIn->step : std::string();
        if (!step.empty()) {
            text += ", in the step " + step;
        }
        report.Line("Given up", text + "; the system counts as failed");
        // Milliseconds(0) tells NoAnswerRemedy that the waiting time is unknown. Being given up
        // only costs this system its value, so the weight is Unmeasured.
        report.Remedy(Weight::Unmeasured,
                      NoAnswerRemedy(report.Context(), system, step, {"SystemTimeout", seconds},
                                     Milliseconds(0)),
                      entry);
        return;
    }
    // Neither an end nor the handler ended the run, so the deadline did. The system then still had
    // a step under way.
    if (!RunHasEnded(seen) && !system.stepUnderWay.empty()) {
        const int seconds = Settings(seen) != nullptr ? Settings(seen)->timeoutSeconds : 0;
        // The time from the start of the step to the end of the run. For example, a step under way
        // since 2 s before RunEnd::now gives 2000 ms.
        const Milliseconds waited =
            std::chrono::duration_cast<Milliseconds>(report.End().now - system.underWaySince);
        report.Line("Deadline", "the library had not finished the step " + system.stepUnderWay +
                                    " after " + Ms(waited) +
                                    " (Timeout=" + std::to_string(seconds) + ")");
        report.Remedy(Weight::Deadline,
                      NoAnswerRemedy(report.Context(), system, system.stepUnderWay,
                                     {"Timeout", seconds}, waited),
                      entry);
    }
}

void ReportSteps(Report& report, const SystemSeen& system, bool multi) {
    // The lock waiters are asked only after both the logon and the identity succeeded and showed.
    if (ReportLogon(report, system, multi) && ReportIdentity(report, system, multi)) {
        ReportLockWaiters(report, system, multi);
    }
    // Runs even after a failed step, because being given up or the deadline is what stopped the
    // later steps from showing.
    ReportInterruption(report, system, multi);
}

// The system's profile: its fields, or its first fault, which ends a single-system run.
// False when nothing more follows.
bool ReportProfile(Report& report, const SystemSeen& system, bool multi, int firstReadAs,
                   int cutAtLine) {
    // Requires a profile. Both callers check system.profile before calling this.
    const ProfileSeen& profile = *system.profile;
    if (multi) {
        // An unreadable profile in a listing costs only this system. A cut systems line explains
        // it better than the missing file does, so its remedy is preferred.
        if (profile.file != platform::ReadStatus::Ok) {
            report.Line("Profile", profile.path + ": " + ReadFinding(profile.file) +
                                       "; the run counts it in NoSystems only");
            report.SystemRemedy(
                system, multi,
                cutAtLine > 0 ? CutEntryRemedy(cutAtLine)
                              : UnopenedProfileRemedy({profile.entry, profile.path, profile.file},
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
    // In a single-system run the profile's first fault ends the run before the library is even
    // reported.
    if (profile.fault && !multi) {
        report.Line("Profile fields", profile.fault->message);
        report.Remedy(Weight::Ending,
                      ProfileFaultRemedy(report.Seen(), *profile.fault, profile.path));
        return false;
    }
    // A profile that an earlier listed system already read had its fields shown there, so they are
    // not repeated.
    if (firstReadAs == 0) {
        ReportFields(report, profile);
    }
    // Only a listing reaches this with a fault. The system is served, but the fault's remedy still
    // counts it as failed.
    if (profile.fault) {
        report.Line("Profile fields",
                    profile.fault->message +
                        "; the run serves the system all the same and counts it as failed");
        report.SystemRemedy(system, multi,
                            ProfileFaultRemedy(report.Seen(), *profile.fault, profile.path));
    }
    ReportLogonData(report, system);
    return true;
}

// The place of the first earlier system that read the same profile file, counted from 1; 0
// for none.
int FirstReadOf(const RunSeen& seen, std::size_t index) {
    // If systems 1 and 3 (indexes 0 and 2) name the same readable file, index 2 returns 1. Earlier
    // systems whose file could not be read do not count.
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
    // No system means the run ended before it read the profile.
    if (seen.systems.empty() || !seen.systems.front().profile) {
        return;
    }
    const SystemSeen& system = seen.systems.front();
    // The library is reported only after a profile that allows the run to go on, so ReportLibrary
    // follows the profile's lines.
    if (!ReportProfile(report, system, false, 0, 0)) {
        return;
    }
    ReportLibrary(report);
    if (system.started) {
        ReportSteps(report, system, false);
    }
}

// ---- A listing ----

std::vector<std::string> ListedEntries(const RunSeen& seen) {
    // One string per listed entry, empty ones included, so that indexes match seen.systems and
    // listing.systems.
    std::vector<std::string> entries;
    for (const SystemListEntry& listed : seen.listing->value().systems) {
        entries.push_back(listed.entry);
    }
    return entries;
}

void ReportListingLines(Report& report, const std::vector<std::string>& entries) {
    const RunSeen& seen = report.Seen();
    const SensorListing& listing = seen.listing->value();
    const RunContext& run = seen.commandLine->value();
    // A global listing is named by the sensor name taken from the upper-cased parameter string.
    const std::string which = run.itemRun
                                  ? "the item listing"
                                  : "the global listing for the sensor " +
                                        WithoutPadding(SensorNameOf(run.ParameterString.Upper()));
    report.Line("Listing", which + ": " + std::to_string(entries.size()) + " systems, item " +
                               listing.ItemName);
    // The listing's parameter line overrides the command line's parameters for the whole run.
    if (listing.ParameterString) {
        report.Line("Parameters", "\"" + *listing.ParameterString +
                                      "\" from the listing's parameter line replaces the command "
                                      "line's");
    }
    const InstallationSettings* settings = Settings(seen);
    const bool summaryChannels = settings != nullptr && settings->summaryChannels;
    // Empty entries get no channels, so only non-empty entries count toward the channel total and
    // its warning.
    const std::size_t systems = static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const std::string& entry) { return !entry.empty(); }));
    report.Line("Channels", ChannelCountText(systems, listing.ItemName, summaryChannels));
    if (const auto warning =
            ChannelCountWarning(MostChannels(systems, listing.ItemName, summaryChannels))) {
        report.Line("Channels", *warning);
    }
    for (const CutSystemsLine& cut : listing.cutLines) {
        report.Line("Listing", "line " + std::to_string(cut.lineNumber) + ": " +
                                   std::string(kCutSystemsLineWarning));
        // Has no system name, so Conclude shows it only if it is the weightiest remedy. The cut
        // entry's own remedy comes from ReportProfile.
        report.Remedy(Weight::Unmeasured,
                      CutSystemsLineRemedy(cut.lineNumber, seen.location->value().ProfilePath));
    }
    const std::string folder = seen.location->value().InstallationFolder;
    // Only a line here. The remedy for each unopened profile comes from that system's block.
    for (const UnopenedProfile& profile :
         UnopenedListedProfiles(folder, listing.systems, report.Context().files)) {
        report.Line("Listed profile", profile.path + ": " + ReadFinding(profile.status) +
                                          "; the run counts it in NoSystems only and reports no "
                                          "failure");
    }
}

void ReportServing(Report& report) {
    const RunSeen& seen = report.Seen();
    const InstallationSettings* settings = Settings(seen);
    // Without an opened library or usable settings, there is no serving mode to describe.
    if (!seen.library.opening || seen.library.failure || settings == nullptr) {
        return;
    }
    if (!seen.library.sideBySide) {
        report.Line("Served", "one after another (" +
                                  std::string(RfcLibraryKindWords(seen.library.kind)) +
                                  " serves one system at a time)");
        return;
    }
    // SystemTimeout=0 means a system is never given up.
    const std::string limit =
        settings->systemTimeoutSeconds == 0
            ? "never given up"
            : "given up after " + std::to_string(settings->systemTimeoutSeconds) + " s";
    const std::string settingWords =
        "(Parallel=" + std::to_string(settings->parallelSystems) +
        ", SystemTimeout=" + std::to_string(settings->systemTimeoutSeconds) + ")";
    // Parallel=1 still runs each system on its own thread, so SystemTimeout can give it up. With
    // Parallel=4 and SystemTimeout=30, the line reads "side by side, up to 4 at once, each given
    // up after 30 s (Parallel=4, SystemTimeout=30)".
    if (settings->parallelSystems == 1) {
        report.Line("Served",
                    "one at a time, each on a thread of its own and " + limit + " " + settingWords);
        return;
    }
    report.Line("Served", "side by side, up to " + std::to_string(settings->parallelSystems) +
                              " at once, each " + limit + " " + settingWords);
}

// The line whose cut left the entry at the place: the entry runs across the end of what the
// sensor read of that line. 0 for an entry that no cut touches.
int CutAtLine(const RunSeen& seen, std::size_t index) {
    const SensorListing& listing = seen.listing->value();
    const std::vector<SystemListEntry>& entries = listing.systems;
    // seen.systems may be longer than the listing, and such places have no listed entry.
    if (index >= entries.size()) {
        return 0;
    }
    const SystemListEntry& entry = entries[index];
    for (const CutSystemsLine& cut : listing.cutLines) {
        // The cut must fall after the entry's first character and no later than its end. An entry
        // at position 100 with 8 characters matches cut.end 105 or 108, but not 100.
        if (entry.position < cut.end && cut.end <= entry.position + entry.entry.size()) {
            return cut.lineNumber;
        }
    }
    return 0;
}

void ReportListedSystem(Report& report, std::size_t index,
                        const std::vector<std::string>& entries) {
    const RunSeen& seen = report.Seen();
    // The third of five entries gives "3 of 5, ".
    const std::string place =
        std::to_string(index + 1) + " of " + std::to_string(entries.size()) + ", ";
    const std::string& entry = entries[index];
    if (entry.empty()) {
        report.Line("System", place + "an empty entry, counted in NoSystems only");
        return;
    }
    // The run never built this system's profile, so it ended before the system's turn.
    if (index >= seen.systems.size() || !seen.systems[index].profile) {
        report.Line("System", place + entry + ": the run ended before its turn");
        return;
    }
    report.Line("System", place + entry);
    const SystemSeen& system = seen.systems[index];
    const ChannelName& channel = system.profile->channel;
    // holder is a 0-based index into entries, shown counted from 1.
    if (channel.clash != ChannelName::Clash::None) {
        report.Line("Channel",
                    RenamedChannelText(channel, channel.holder + 1, entries[channel.holder]));
    }
    if (ReportProfile(report, system, true, FirstReadOf(seen, index), CutAtLine(seen, index)) &&
        system.started) {
        ReportSteps(report, system, true);
    }
}

// A listed system that does not run on Oracle, with its database, as the setting
// OtherDatabase made the run take it.
std::string NotOracleVerdict(const RunSeen& seen, const SystemMeasurement& measurement) {
    const std::string database =
        "its database is " + WithoutPadding(measurement.databaseSystem) + ", not Oracle";
    const InstallationSettings* settings = Settings(seen);
    if (settings != nullptr && settings->otherDatabase == OtherDatabase::Skip) {
        // With Skip the run went on without this system. Otherwise the mismatch ended the run
        // unless the deadline came first.
        return "failed: " + database + " (OtherDatabase=Skip: the run went on)";
    }
    const std::string mismatch = DatabaseMismatch().message;
    return RunHasEnded(seen)
               ? "ended the run with " + mismatch + ": " + database
               : "answered that " + database + ", but the deadline ended the run first";
}

// How a listed system ended, in a few words.
std::string SystemVerdict(const RunSeen& seen, std::size_t index) {
    // The checks go from the earliest point the system could have stopped to the latest, so the
    // first match describes where it ended.
    if (index >= seen.systems.size() || !seen.systems[index].profile) {
        return "not served: the run ended before its turn";
    }
    const SystemSeen& system = seen.systems[index];
    if (system.profile->file != platform::ReadStatus::Ok) {
        return "not served: its profile is " + ReadFinding(system.profile->file);
    }
    // No answer was written. A step still under way means the run ended during it.
    if (!system.written) {
        return system.stepUnderWay.empty()
                   ? "not served: the run ended before its answer"
                   : "under way in the step " + system.stepUnderWay + " when the run ended";
    }
    const SystemAnswer& answer = *system.answer;
    // A failed measurement ends the run, unless the deadline came first.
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
        case SystemEnding::NotOracle:
            return NotOracleVerdict(seen, answer.measured.value());
        case SystemEnding::LockWaitersFailed:
            return "failed in the step " + std::string(kLockWaitersStep);
        case SystemEnding::Measured:
            break;
    }
    // Reaching here with processed false relies on the profile fault that counted the measured
    // system as failed.
    return system.processed ? "measured"
                            : "measured, but counted as failed: " + system.profile->fault->message;
}

void ReportSystemVerdicts(Report& report, const std::vector<std::string>& entries) {
    // Empty entries get no verdict. A single-system run passes no entries, so it gets none at all.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].empty()) {
            report.Line("Systems", entries[i] + ": " + SystemVerdict(report.Seen(), i));
        }
    }
}

// The listing's lines and one block per listed system; the entries for the verdicts.
std::vector<std::string> ReportListing(Report& report) {
    const RunSeen& seen = report.Seen();
    // No listing was seen, so the run stopped before reading it.
    if (!seen.listing) {
        return {};
    }
    if (!seen.listing->ok()) {
        report.Line("Listing", seen.listing->fatal().message);
        report.Remedy(Weight::Ending, ListingRemedy(seen, seen.listing->fatal()));
        return {};
    }
    const std::vector<std::string> entries = ListedEntries(seen);
    // The order is the listing's lines, the library, how the systems are served, and then one
    // block per entry.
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
        // Changes are joined with "; ". The separator is skipped before the first one.
        text.append(text.empty() ? "" : "; ").append(change.path).append(" ").append(change.how);
    }
    // The trace file is mentioned whether or not this run wrote it, so an old trace is not taken
    // for this run's.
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
    // A crash inside the library ends the run, and it is reported before the files and the
    // document.
    if (end.crash) {
        report.Line("Library crash", end.crash->message);
        report.Remedy(Weight::Ending, LibraryCrashRemedy(*end.crash));
    }
    report.Line("Files", FilesText(end));
    report.Line("Exit code", std::to_string(end.exitCode));
    report.Line("Document", "what the sensor prints follows");
    // The sensor's document is written as it is, not through Line, so it is neither padded nor
    // filtered.
    report.Out() << end.output;
    // A missing final newline is added so the report's next line starts on a line of its own.
    if (!end.output.empty() && end.output.back() != '\n') {
        report.Out() << '\n';
    }
}

// The switches of the progress lines in the parameters, as the monitoring host reads the
// document they go into.
void ReportProgressLines(Report& report) {
    const RunSeen& seen = report.Seen();
    // Without a command line that parsed, there are no parameters to check.
    if (!seen.commandLine || !seen.commandLine->ok() || !seen.commandLine->value().VerboseConsole) {
        return;
    }
    report.Line("Progress lines", "the parameters ask for them, for a person at a console; " +
                                      FrontEndName(seen) + " cannot read the document with them");
    // Weight::Other never decides the document over a real failure, but it still makes the result
    // Refused.
    report.Remedy(Weight::Other, ProgressLinesRemedy(seen));
}

// The remedy of the failure that decides the document the monitoring host gets, then one line
// for each other listed system that failed, with its own.
ToolExit Conclude(Report& report) {
    // A nonzero exit code that no Ending or Deadline remedy explains gets an unexplained-failure
    // remedy as Ending.
    if (report.End().exitCode != 0 && !report.AnyAtLeast(Weight::Deadline)) {
        report.Remedy(Weight::Ending, UnexplainedRemedy());
    }
    if (!report.Failed()) {
        report.Line("Result", "the scan succeeds");
        report.Out().flush();
        return ToolExit::Success;
    }
    const std::vector<FoundRemedy>& remedies = report.Remedies();
    // min_element returns the first of equal weights, so the earliest reported among the
    // weightiest remedies is named.
    const auto first = std::min_element(
        remedies.begin(), remedies.end(),
        [](const FoundRemedy& a, const FoundRemedy& b) { return a.weight < b.weight; });
    report.Line("What to do", first->Named());
    // Seeded with the first remedy's system, so that system, or the empty name, is not named
    // again.
    std::set<std::string> named{first->system};
    for (const FoundRemedy& remedy : remedies) {
        // Each other listed system gets one line, with its earliest remedy. Remedies without a
        // system never appear here. For [Unmeasured A, Ending run, Unmeasured A, Unmeasured B],
        // the Ending one is named first, then "A: ..." once and "B: ..." once.
        if (&remedy != &*first && !remedy.system.empty() && named.insert(remedy.system).second) {
            report.Line("Also to do", remedy.Named());
        }
    }
    report.Out().flush();
    return ToolExit::Refused;
}

// The run's steps as far as it took them; the entries of a listing, for their verdicts.
std::vector<std::string> ReportRun(Report& report) {
    const RunSeen& seen = report.Seen();
    // Always the first line, even when the rest fails.
    report.Line("Sensor", seen.sensorPath.empty() ? "its path cannot be found" : seen.sensorPath);
    // Checked before the sensor path, so a failed command line gets only its own remedy.
    if (seen.commandLine && !seen.commandLine->ok()) {
        report.Line("Command line", seen.commandLine->fatal().message);
        report.Remedy(Weight::Ending, CommandLineRemedy(seen));
        return {};
    }
    if (seen.sensorPath.empty()) {
        report.Remedy(Weight::Ending, SensorPathRemedy());
        return {};
    }
    // Short-circuits: a failed settings step skips the search, and either failure stops the run's
    // report.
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

// The document and the verdicts are written even after a failed preparation. The return is Success
// only when no remedy at all was found.
ToolExit WriteDiagnoseReport(std::ostream& out, const RemedyContext& context, const RunEnd& end) {
    Report report(out, context, end);
    const std::vector<std::string> entries = ReportRun(report);
    ReportDocument(report);
    ReportSystemVerdicts(report, entries);
    ReportProgressLines(report);
    return Conclude(report);
}

}  // namespace trevalunda::tool
