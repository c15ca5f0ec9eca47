/*
 * Builds the --help texts. The tool's text lists the command table with its summaries in one
 * aligned column. Each field option line draws its label, length range and meaning from
 * FieldOptions and the profile fields, and the password rule comes from the same constants. The
 * remaining texts are fixed literals.
 */
#include "tool/help_text.h"

#include <algorithm>

#include "config/profile_password.h"
#include "config/system_profile.h"
#include "tool/command_table.h"
#include "tool/field_options.h"

namespace trevalunda::tool {
namespace {

// kOptionColumn holds the option name with " TEXT", kLabelColumn the profile label, and
// kLengthColumn the "min-max" range; each line starts with two blanks.
constexpr std::size_t kOptionColumn = 24;
constexpr std::size_t kLabelColumn = 14;
constexpr std::size_t kLengthColumn = 7;

// The text is padded to `width`, but it always keeps at least one trailing blank. "--client TEXT"
// (13 characters) at width 24 becomes 24 characters, while a 30-character text becomes 31,
// shifting later columns but keeping them apart.
std::string PaddedTo(std::string text, std::size_t width) {
    text.resize(std::max(text.size() + 1, width), ' ');
    return text;
}

std::string OptionLine(const FieldOption& option) {
    // The result is dereferenced without a check, so every option label must name a profile field.
    const ProfileField& field = *FindProfileField(option.label);
    // For a field with minimum 1 whose longest value has 3 characters, the column shows "1-3".
    const std::string length =
        std::to_string(field.minimum) + "-" + std::to_string(LongestValue(field));
    return "  " + PaddedTo(std::string(option.name) + " TEXT", kOptionColumn) +
           PaddedTo(std::string(option.label), kLabelColumn) + PaddedTo(length, kLengthColumn) +
           std::string(option.meaning) + "\n";
}

// The lower bound is read from the "Password...:" profile field and the upper from
// kPasswordBodyLength, so the text follows both constants.
std::string PasswordRule() {
    return std::to_string(FindProfileField("Password...:")->minimum) + " to " +
           std::to_string(kPasswordBodyLength) + " characters of printable ASCII (blank to ~)";
}

// One line for each command of the table, in its order: the name, then its summary in the
// column after the longest name.
std::string CommandLines() {
    // A first pass finds the longest name, so every summary starts one blank after it. With a
    // longest name of 8 characters, each name is padded to 9.
    std::size_t longest = 0;
    for (const ToolCommand& command : ToolCommands()) {
        longest = std::max(longest, command.name.size());
    }
    std::string lines;
    for (const ToolCommand& command : ToolCommands()) {
        lines += "  " + PaddedTo(std::string(command.name), longest + 1) +
                 std::string(command.summary) + "\n";
    }
    return lines;
}

}  // namespace

// The adjacent literals join into one, so `+ CommandLines()` adds a std::string to a const char*,
// and the literals after it are appended to that string.
std::string ToolHelp() {
    return "Usage: trevalunda-profile COMMAND [ARGUMENTS]\n"
           "\n"
           "Writes and checks the system profiles of the Trevalunda sensor and shows what\n"
           "it reads from its listings.\n"
           "\n"
           "Commands:\n" +
           CommandLines() +
           "\n"
           "trevalunda-profile COMMAND --help describes a command;\n"
           "trevalunda-profile --version prints the version.\n"
           "Exit codes: 0 done, 1 check or listing found a file that the sensor refuses\n"
           "or diagnose found that the scan fails, 2 the command failed (its message says\n"
           "why).\n";
}

// PasswordRule is spliced in, so the stated limits change with the constants, while the rest of
// the text is fixed.
std::string EncodeHelp() {
    return "Usage: trevalunda-profile encode\n"
           "\n"
           "Reads a password from standard input and prints the 24 characters that the\n"
           "\"Password...:\" line of a profile holds for it. At a terminal the password is\n"
           "asked for twice and not shown; from a pipe or a file the first line is the\n"
           "password. The password is never taken from the command line, where other\n"
           "users of the machine could read it.\n"
           "\n"
           "A password has " +
           PasswordRule() +
           ".\n"
           "Every run scrambles it another way, so the printed value changes from run to\n"
           "run; each of them gives the sensor the same password.\n"
           "\n"
           "A password that ends in blanks is stored with them, and a warning says so: in\n"
           "cmd.exe, echo secret | trevalunda-profile encode hands on the blank before the\n"
           "|, and the logon would send it. <nul set /p =secret| trevalunda-profile encode\n"
           "gives the password without a blank or a line end.\n";
}

std::string NewHelp() {
    std::string text =
        "Usage: trevalunda-profile new FILE OPTIONS [--replace] [--no-credentials]\n"
        "\n"
        "Writes the system profile FILE for the sensor, such as PRD.P00, which the sensor\n"
        "reads for the profile name PRD. Each option gives a field, with its label in\n"
        "the file and the length in characters that the sensor takes; every field is\n"
        "required, the user unless --no-credentials is given. The password comes from\n"
        "standard input as for encode:\n" +
        PasswordRule() +
        ".\n"
        "\n";
    // One line per field option, in the order FieldOptions gives them.
    for (const FieldOption& option : FieldOptions()) {
        text += OptionLine(option);
    }
    // These lines are spaced by hand to start their meaning at column 2 + kOptionColumn
    // ("--replace" plus 15 blanks makes 24), so a change to kOptionColumn needs them respaced.
    text +=
        "  --replace               replace FILE when it exists\n"
        "  --no-credentials        write neither user nor password (no --user, no password\n"
        "                          read): for an installation whose trevalunda.ini sets\n"
        "                          Credentials=PrtgWindows or PrtgLinux, where a single-\n"
        "                          system run takes them from PRTG\n"
        "\n"
        "An option takes its value as the next argument or after \"=\" (--client=100).\n"
        "A value that the sensor would refuse or cut is refused with the rule it breaks;\n"
        "no value may hold a control character. On POSIX only the owner may read FILE.\n";
    return text;
}

// Nothing in this text comes from the constants, so a change to the rules it lists must be made
// here by hand.
std::string CheckHelp() {
    return "Usage: trevalunda-profile check FILE...\n"
           "\n"
           "Reads each profile FILE as the sensor reads the profile of a single system and\n"
           "reports whether the sensor accepts it or the error it would give, then every\n"
           "field that breaks a rule, with its line; the verdict on the stored password\n"
           "(well formed, check digit, length), never the password itself; and warnings\n"
           "about what the sensor takes otherwise than it was probably meant: a value\n"
           "beyond 60 characters, a field given twice, a value not set off by a blank,\n"
           "blanks at the end of a logon value or of the password, a line that ends with\n"
           "CR CR LF, a file saved as UTF-16 without its byte-order mark, and on POSIX a\n"
           "file that other users may read.\n"
           "\n"
           "The settings file trevalunda.ini in the folder of FILE counts as the sensor's:\n"
           "when it sets Credentials=PrtgWindows or PrtgLinux, a profile needs no user and\n"
           "password, and check says that the sensor takes them from PRTG.\n"
           "\n"
           "A FILE named trevalunda.ini is read as the sensor reads its settings: check\n"
           "reports whether the sensor takes it or the error it would give, and warns\n"
           "about settings that work against each other (a SystemTimeout of 0 or not\n"
           "below Timeout), with the values to set.\n"
           "\n"
           "Exit code 0 when the sensor accepts every FILE, 1 when it refuses one.\n";
}

// The "ten sessions" in this text matches kWaitersShown, and the two must change together.
std::string DiagnoseHelp() {
    return "Usage: trevalunda-profile diagnose PROFILE [PARAMETERS]\n"
           "\n"
           "Runs the sensor beside the tool (trevalunda in the tool's folder) with the\n"
           "arguments that PRTG passes to it, in the current folder as its working folder,\n"
           "and watches its own code step by step. Each step gets a line: the settings\n"
           "file, every place the profile search looked and what it found there, the\n"
           "profile's fields as the sensor reads them (the password only as set or not\n"
           "set), the logon data (or the entry of sapnwrfc.ini that gives the address),\n"
           "the RFC library and its kind or why it cannot be loaded, the logon with the\n"
           "library's own reason when it fails, the reached system's database and host,\n"
           "and the lock-waiter count with the ten sessions that waited longest (object,\n"
           "waiter, holder, times), each remote step with the milliseconds it took. At\n"
           "the sensor's deadline the steps that finished stay and the one under way is\n"
           "named. Then the files that the run changed (the sensor's: \"SapRfc.ini\", its\n"
           "log with ,SYSLOG, the removed \"Dev_Rfc.Trc\"; and the library's trace file\n"
           "when the run wrote it), the sensor's exit code and the exact document it\n"
           "prints, and at the end what to do.\n"
           "\n"
           "A listing (GLOBAL, ITEM=) is diagnosed as the sensor serves it: the listing,\n"
           "how many channels a run writes (with a warning above PRTG's 50), every listed\n"
           "profile that the run cannot open, each listed system in turn (with its channel\n"
           "when the run renames it), and after the document one line per system.\n"
           "\n"
           "Parameters with #, @, $ or % add progress lines, which PRTG cannot read: such a\n"
           "scan fails, and the last line gives the parameters for PRTG.\n"
           "\n"
           "Exit code 0 when the scan succeeds as PRTG reads it, 1 when it fails, 2 for a\n"
           "wrong use.\n";
}

// The indented sub-entries are aligned by hand at column 21, independent of the option columns
// above.
std::string ListingHelp() {
    return "Usage: trevalunda-profile listing FILE [SENSOR-NAME] [--item ITEM]\n"
           "\n"
           "Reads the sensor listing FILE as a multi-system run reads it and shows whether\n"
           "the sensor takes it or the error it would give, with its cause and line; then\n"
           "each system entry that the sensor read, in the order the run serves them, with\n"
           "the line it comes from (an empty entry, an entry that runs on over a line end\n"
           "and a last entry without \"#\" are called out). For a listing that the sensor\n"
           "takes it shows the label of each system's channel, the item, the label kind\n"
           "and, for the global listing, the parameter text that replaces the command\n"
           "line's. A label taken from a profile (label kind Host or Sid) is named, not\n"
           "read. A listed profile that the run cannot open in the folder of FILE gets a\n"
           "warning: the run counts it in NoSystems only and reports no failure for it.\n"
           "Then each system whose channel the run renames, since its label is already a\n"
           "channel's name (PRTG keeps one channel per name), and how many channels a run\n"
           "writes, with the summary channels when the settings file beside the sensor\n"
           "switches them on; above PRTG's 50 channels a warning says how to spread the\n"
           "systems over several sensors.\n"
           "\n"
           "The file name decides how FILE is read, in any letter case:\n"
           "  SAP Vantorix.Gbl   the global listing, read for the sensor that SENSOR-NAME\n"
           "                     names: the sensor's parameter text as PRTG passes it as\n"
           "                     the second argument, such as \"LOCKS CH=1\"; its first\n"
           "                     word is the sensor's name\n"
           "  any other name     an item listing such as Vantorix.Prf, read as for the\n"
           "                     parameter \"ITEM=\"\n"
           "\n"
           "  --item ITEM        the value of the sensor's \"ITEM=\" parameter for an item\n"
           "                     listing (default No_of_Locks); as in the sensor it ends\n"
           "                     at a blank or \",\" and \":\" stands for a blank\n"
           "\n"
           "Exit code 0 when the sensor takes the listing, 1 when it refuses it.\n";
}

}  // namespace trevalunda::tool
