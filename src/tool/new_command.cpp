/*
 * Carries out the new command. RunNew parses the arguments into a NewRequest, checks every field
 * value against what the sensor accepts, and then composes, verifies and privately writes the
 * profile text. Each stage stops the run with a message before the next one starts, so no password
 * is read while values are faulty or while the file exists without --replace. Options are matched
 * by name in FieldOptions, and each option's label leads through FindProfileField to the
 * SystemProfile member it fills.
 */
#include "tool/new_command.h"

#include "platform/file_system.h"
#include "tool/field_options.h"
#include "tool/password_input.h"
#include "tool/profile_writer.h"

namespace trevalunda::tool {
namespace {

// Searches the option table in order and returns a pointer into it, or nullptr for an unknown
// name, which ParseNewArguments reports.
const FieldOption* FindOption(std::string_view name) {
    for (const FieldOption& option : FieldOptions()) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Relies on every option label naming a profile field; --no-credentials uses this to find the one
// option that must then be absent.
bool IsUserOption(const FieldOption& option) {
    return FindProfileField(option.label)->member == &SystemProfile::User;
}

// Every value that is missing or that the sensor would not take, one message each.
std::vector<std::string> ValueProblems(const NewRequest& request) {
    std::vector<std::string> problems;
    // Walks all options instead of stopping at the first fault, so every problem is reported at
    // once, in table order.
    for (const FieldOption& option : FieldOptions()) {
        const std::string named = std::string(option.name) + " (" + std::string(option.label) + ")";
        const auto given = request.values.find(option.name);
        // With --no-credentials, the user option is exempt from the missing check and must be left
        // out instead.
        if (request.noCredentials && IsUserOption(option)) {
            if (given != request.values.end()) {
                problems.push_back(named +
                                   " cannot go with --no-credentials, which writes no user");
            }
        } else if (given == request.values.end()) {
            problems.push_back(named + " is missing; every field of a profile is required");
        } else if (const auto problem =
                       ValueProblem(*FindProfileField(option.label), given->second)) {
            problems.push_back(named + " " + *problem);
        }
    }
    return problems;
}

SystemProfile ValuesOf(const NewRequest& request) {
    SystemProfile values;
    for (const auto& [name, value] : request.values) {
        // Each key came from a FindOption match during parsing, so both lookups find their entry;
        // profile members not given keep their default-constructed values.
        values.*FindProfileField(FindOption(name)->label)->member = value;
    }
    return values;
}

// The profile as the sensor's single-system run reads it must give back what was asked for:
// the password given, or, without credentials, a profile that PRTG's credentials complete.
Status VerifyProfile(const std::string& text, const NewRequest& request,
                     const std::string& password, const ProfileKey& key) {
    // The sensor's reader gets only the file's name, not the path it was given.
    const std::string name(platform::FileNameOf(request.file));
    const ProfileCredentials credentials =
        request.noCredentials ? ProfileCredentials::FromElsewhere : ProfileCredentials::InProfile;
    const Result<SystemProfile> read =
        ReadSystemProfile(text, name, ReadPolicy::Strict, key, credentials);
    if (!read.ok()) {
        return Fatal{"the profile would not pass the sensor's reading: " + read.fatal().message};
    }
    // Comparing with the password the caller expects catches a stored form that would not
    // round-trip, before anything is written.
    if (read.value().Password != password) {
        return Fatal{"the stored password would not decode to the password given"};
    }
    return std::nullopt;
}

// The text of the profile, with the password read from standard input unless it has none.
Result<std::string> ComposeProfile(const NewRequest& request, ToolServices& services) {
    // Without credentials, no password is read; the text is still verified, with credentials
    // marked as coming from elsewhere.
    if (request.noCredentials) {
        std::string text = ProfileTextWithoutCredentials(ValuesOf(request));
        if (Status failed = VerifyProfile(text, request, "", services.key)) {
            return *failed;
        }
        return text;
    }
    // The command line given here is the one the warning about a trailing blank suggests
    // re-running.
    const Result<std::string> stored =
        ReadStoredPassword(services, "trevalunda-profile new ... --replace");
    if (!stored.ok()) {
        return stored.fatal();
    }
    std::string text = ProfileText(ValuesOf(request), stored.value());
    // Verification compares the reader's result with this decoding of the stored form, not with
    // the raw input.
    const DecodedPassword decoded = DecodeProfilePassword(stored.value(), services.key);
    if (Status failed = VerifyProfile(text, request, decoded.password, services.key)) {
        return *failed;
    }
    return text;
}

Status WriteProfile(const NewRequest& request, ToolServices& services) {
    // Any read status other than Missing counts as existing, so an unreadable file also blocks
    // writing without --replace.
    const bool exists = services.files.Read(request.file).status != platform::ReadStatus::Missing;
    const std::string existsMessage = request.file + " exists; give --replace to replace it";
    // Checked before ComposeProfile so that no password is asked for when the write would be
    // refused anyway.
    if (exists && !request.replace) {
        return Fatal{existsMessage};
    }
    const Result<std::string> composed = ComposeProfile(request, services);
    if (!composed.ok()) {
        return composed.fatal();
    }
    const std::string& text = composed.value();
    // WritePrivate also gets the replace flag; if it reports Exists itself, the message matches
    // the early check.
    switch (services.files.WritePrivate(request.file, text, request.replace)) {
        case platform::WriteStatus::Written:
            return std::nullopt;
        case platform::WriteStatus::Exists:
            return Fatal{existsMessage};
        case platform::WriteStatus::Failed:
            break;
    }
    // Failed and any status outside the listed cases end here.
    return Fatal{request.file + " cannot be written"};
}

}  // namespace

Result<NewRequest> ParseNewArguments(const std::vector<std::string>& arguments) {
    NewRequest request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // --help returns at once, ignores the remaining arguments and skips the FILE check.
        if (argument == "--help") {
            request.help = true;
            return request;
        }
        if (argument == "--replace") {
            request.replace = true;
            continue;
        }
        if (argument == "--no-credentials") {
            request.noCredentials = true;
            continue;
        }
        // Any argument not starting with two dashes, including one with a single dash, is taken as
        // the FILE.
        if (argument.rfind("--", 0) != 0) {
            if (!request.file.empty()) {
                return Fatal{"new writes one FILE; " + argument + " would be a second one"};
            }
            request.file = argument;
            continue;
        }
        // Without '=', find gives npos and substr takes the whole argument as the name; only the
        // first '=' splits, so --user=a=b gives the value a=b.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const FieldOption* option = FindOption(name);
        if (option == nullptr) {
            return Fatal{"new has no option " + name + " (see trevalunda-profile new --help)"};
        }
        // Keys are the table's option names, so --client 100 and --client=200 count as the same
        // option.
        if (request.values.count(option->name) != 0) {
            return Fatal{name + " is given twice"};
        }
        if (equals != std::string::npos) {
            request.values[option->name] = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value even if it starts with --, so --client --odd
            // sets the client to --odd.
            request.values[option->name] = arguments[++i];
        } else {
            return Fatal{name + " needs a value"};
        }
    }
    if (request.file.empty()) {
        return Fatal{"new needs the FILE to write (see trevalunda-profile new --help)"};
    }
    return request;
}

ToolExit RunNew(const std::vector<std::string>& arguments, ToolServices& services) {
    const Result<NewRequest> request = ParseNewArguments(arguments);
    if (!request.ok()) {
        WriteMessage(services, request.fatal().message);
        return ToolExit::Failure;
    }
    // All value problems are printed before the run fails, and nothing is read or written.
    const std::vector<std::string> problems = ValueProblems(request.value());
    for (const std::string& problem : problems) {
        WriteMessage(services, problem);
    }
    if (!problems.empty()) {
        return ToolExit::Failure;
    }
    if (const Status failed = WriteProfile(request.value(), services)) {
        WriteMessage(services, failed->message);
        return ToolExit::Failure;
    }
    // The success line names the file; with --no-credentials it adds where the user and password
    // come from.
    services.out << "profile " << request.value().file << " written";
    if (request.value().noCredentials) {
        services.out << ", without user and password: the sensor takes them from PRTG where "
                        "trevalunda.ini sets Credentials=PrtgWindows or PrtgLinux";
    }
    services.out << "\n";
    return ToolExit::Success;
}

}  // namespace trevalunda::tool
