// The connect string of a logon through the classic library's configuration file: whatever
// the client, user, password and destination hold, the library reads back exactly these four
// values and the fixed language, or the logon is refused with a message that keeps the
// password to itself.

#include <sstream>

#include "fuzz_support.h"
#include "rfc/classic/connect_string.h"
#include "rfc/rfc_client.h"

namespace {

// The connect string as the library reads it: blank-separated KEY=value words.
std::vector<std::string> Words(const std::string& connect) {
    std::vector<std::string> words;
    std::istringstream in(connect);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// The refusal's message is made of a field's name, the destination and a character's name
// alone: so no password can stand in it.
bool IsRefusalOf(const std::string& message, const std::string& destination) {
    for (const char* field : {"Client", "User", "Password", "Destination"}) {
        for (const char* character :
             {"a blank", "a tab", "a carriage return", "a line feed",
              "a control character that separates", "a double quote", "a zero byte"}) {
            if (message == "Error 1054: " + std::string(field) + " for " + destination + " holds " +
                               character + ", which the logon through SapRfc.ini cannot pass...") {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trevalunda;
    const std::vector<std::string> fields = fuzz::Split(fuzz::AsText(data, size), '\0', 4);
    LogonData system;
    system.client = fields.size() > 0 ? fields[0] : "";
    system.user = fields.size() > 1 ? fields[1] : "";
    system.password = fields.size() > 2 ? fields[2] : "";
    system.destination = fields.size() > 3 ? fields[3] : "";
    const Result<std::string> connect = ClassicConnectString(system);
    if (!connect.ok()) {
        const std::string& message = connect.fatal().message;
        fuzz::Require(IsRefusalOf(message, system.destination),
                      "a refusal names a field, the destination and a character, and nothing else",
                      message);
        fuzz::RequireErrorDocumentParses(message);
        return 0;
    }
    const std::vector<std::string> expected = {
        "CLIENT=" + WithoutTrailingBlanks(system.client),
        "USER=" + WithoutTrailingBlanks(system.user),
        "PASSWD=" + system.password,
        "LANG=D",
        "DEST=" + WithoutTrailingBlanks(system.destination),
    };
    fuzz::Require(Words(connect.value()) == expected,
                  "the library reads the values that were given, and no more", connect.value());
    fuzz::Require(connect.value().find('\0') == std::string::npos,
                  "no value ends the connect string early", connect.value());
    return 0;
}
