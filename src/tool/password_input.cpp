/*
 * Turns a password read from standard input into the value stored in a profile. ReadStoredPassword
 * gets the text from ReadPassword, which asks twice at a terminal and reads one line from a pipe
 * or file. It then checks the text with PasswordProblem, warns of blanks at its end, and scrambles
 * it with StorePassword using the services' key and random source. Each failure comes back as a
 * Fatal carrying a sentence for the user. TrailingBlanks, BlanksInWords and
 * PasswordWithoutBlankFor are also used by the profile report, so both word the blank warning
 * alike.
 */
#include "tool/password_input.h"

#include "tool/stored_password.h"

namespace trevalunda::tool {
namespace {

std::string Ask(ToolServices& services, const char* prompt) {
    // The prompt is flushed so that it shows before the read waits. A read that yields nothing
    // becomes an empty string, which is left for the checks that follow.
    services.err << prompt << std::flush;
    std::string line = services.readSecretLine().value_or("");
    // The line end that the person typed was not shown either.
    services.err << '\n';
    return line;
}

Result<std::string> ReadPassword(ToolServices& services) {
    if (!services.inputIsTerminal()) {
        // A pipe or file gets no prompt and no second reading: its first line is the whole answer.
        return services.readSecretLine().value_or("");
    }
    std::string password = Ask(services, "Password: ");
    // A password that already fails the check is handed back unconfirmed, so nobody retypes a
    // password that ReadStoredPassword will refuse anyway.
    if (PasswordProblem(password)) {
        return password;
    }
    // The comparison is exact, so a blank typed at the end of only one of the two entries counts
    // as a difference.
    if (Ask(services, "Password again: ") != password) {
        return Fatal{"the two passwords differ"};
    }
    return password;
}

// Blanks at the end of a password are rarely meant: from a pipe they are mostly what cmd.exe's
// echo leaves before the "|".
void WarnAboutTrailingBlanks(ToolServices& services, std::string_view password,
                             std::string_view command) {
    // A password of "pass  " gives 2, and the warning then reads "ends with 2 blanks".
    const std::size_t blanks = TrailingBlanks(password);
    if (blanks == 0) {
        return;
    }
    const std::string kept = BlanksInWords(blanks) +
                             ", which the stored value keeps and the logon sends as part of the "
                             "password";
    // At a terminal the cure is to type the password again. From a pipe, the message adds the
    // cmd.exe line that passes the password without a blank.
    if (services.inputIsTerminal()) {
        WriteMessage(services, "warning: the password typed ends with " + kept +
                                   "; if they are no part of it, run " + std::string(command) +
                                   " again and type it without them");
        return;
    }
    WriteMessage(services, "warning: the password read ends with " + kept +
                               " (cmd.exe's echo PASSWORD | ... hands on the blank before the "
                               "|); if they are no part of it, give it again without them: " +
                               PasswordWithoutBlankFor(command) + ", or type it at the prompt");
}

}  // namespace

std::size_t TrailingBlanks(std::string_view password) {
    const std::size_t last = password.find_last_not_of(' ');
    // Only ' ' counts, not tabs. A password made only of blanks returns its whole size: "   "
    // gives 3, "" gives 0 and "a b " gives 1.
    return password.size() - (last == std::string_view::npos ? 0 : last + 1);
}

std::string BlanksInWords(std::size_t count) {
    return count == 1 ? "a blank" : std::to_string(count) + " blanks";
}

std::string PasswordWithoutBlankFor(std::string_view command) {
    return "<nul set /p =PASSWORD| " + std::string(command);
}

Result<std::string> ReadStoredPassword(ToolServices& services, std::string_view command) {
    const Result<std::string> password = ReadPassword(services);
    if (!password.ok()) {
        return password.fatal();
    }
    // The check runs here as well, because text from a pipe reaches this point with no check at
    // all.
    if (const auto problem = PasswordProblem(password.value())) {
        return Fatal{*problem};
    }
    WarnAboutTrailingBlanks(services, password.value(), command);
    // An empty result from StorePassword is answered with the message below.
    if (auto stored = StorePassword(password.value(), services.key, services.random)) {
        return std::move(*stored);
    }
    return Fatal{
        "this password cannot be stored: whichever way it is scrambled, one of its characters "
        "turns into a control character; change a character"};
}

}  // namespace trevalunda::tool
