/*
 * Builds the connect string for a logon through the library's configuration file from the client,
 * user, password and destination, always in that order. Each value passes SafeValue, which drops
 * trailing blanks where they only separate and refuses any character that would split or end the
 * string. The first refused field ends the build with error 1054.
 */
#include "rfc/classic/connect_string.h"

#include <string_view>

#include "rfc/rfc_client.h"

namespace trevalunda {
namespace {

// What a character that the connect string cannot carry is called in the message; nothing for
// a character that it carries.
const char* UnsafeCharacter(char c) {
    switch (c) {
        case ' ':
            return "a blank";
        case '\t':
            return "a tab";
        case '\r':
            return "a carriage return";
        case '\n':
            return "a line feed";
        case '\v':
        case '\f':
            return "a control character that separates";
        case '"':
            return "a double quote";
        case '\0':
            return "a zero byte";
        default:
            return nullptr;
    }
}

// find_last_not_of gives npos for an empty or all-blank value, which yields an empty view. For
// "ABC  " the last non-blank is at 2, giving "ABC".
std::string_view WithoutTrailingBlanks(std::string_view value) {
    const std::size_t end = value.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1);
}

// The value as it goes into the connect string, or the message that refuses it.
Result<std::string> SafeValue(std::string_view field, std::string_view value,
                              const std::string& destination, bool trailingBlanksSeparate) {
    // The password keeps its trailing blanks, so they are checked and refused: "secret " fails on
    // its blank, while a user "ABC " becomes "ABC".
    const std::string_view carried = trailingBlanksSeparate ? WithoutTrailingBlanks(value) : value;
    for (const char c : carried) {
        if (const char* character = UnsafeCharacter(c)) {
            // The message names the field, the destination and the character, never the value, so
            // a refused password does not show in it.
            return Fatal::Numbered(1054, std::string(field) + " for " + destination + " holds " +
                                             character +
                                             ", which the logon through SapRfc.ini cannot pass...");
        }
    }
    return std::string(carried);
}

}  // namespace

Result<std::string> ClassicConnectString(const LogonData& system) {
    struct Field {
        std::string_view name;
        std::string_view keyword;
        const std::string& value;
        bool trailingBlanksSeparate;
    };
    const Field fields[] = {
        {"Client", "CLIENT=", system.client, true},
        {"User", " USER=", system.user, true},
        {"Password", " PASSWD=", system.password, false},
        {"Destination", " LANG=D DEST=", system.destination, true},
    };
    std::string connect;
    for (const Field& field : fields) {
        Result<std::string> value =
            SafeValue(field.name, field.value, system.destination, field.trailingBlanksSeparate);
        if (!value.ok()) {
            return value.fatal();
        }
        // Each keyword carries the blank that separates it from the previous value and the first
        // carries none, giving "CLIENT=100 USER=ABC PASSWD=pw LANG=D DEST=C11".
        connect.append(field.keyword).append(value.value());
    }
    return connect;
}

}  // namespace trevalunda
