#pragma once

#include <string>

#include "config/profile_password.h"

namespace trevalunda::testing {

// The stored form of a password, as the profile tool writes it.
inline std::string StoredPassword(const std::string& password, std::size_t keyOffset = 3) {
    const std::string filler = std::string("Qz7Kx2Lm9Np4Rt6Vw8Yb").substr(0, 20 - password.size());
    return EncodeProfilePassword(password, filler, keyOffset, MakeProfileKey());
}

struct ProfileValues {
    std::string extcompany = "ACME Corp";
    std::string destination = "PRD";
    std::string client = "100";
    std::string user = "monitor";
    std::string password = "secret";
    std::string language = "E";
    std::string mode = "R/3";
    std::string hostname = "sapprd";
    std::string sysnr = "00";
    std::string gwhost = "gwprd";
    std::string gwservice = "sapgw00";
};

// A profile file in the sensor's label format, with CR LF line ends as on Windows.
inline std::string ProfileText(const ProfileValues& v = {}) {
    std::string text = "; system profile\r\n";
    const std::pair<const char*, std::string> lines[] = {
        {"Extcompany.:", v.extcompany},
        {"Destination:", v.destination},
        {"Client.....:", v.client},
        {"User.......:", v.user},
        {"Password...:", StoredPassword(v.password)},
        {"Language...:", v.language},
        {"Mode.......:", v.mode},
        {"Hostname...:", v.hostname},
        {"Sysnr......:", v.sysnr},
        {"Gwhost.....:", v.gwhost},
        {"Gwservice..:", v.gwservice},
    };
    for (const auto& [label, value] : lines) {
        text += std::string(label) + " " + value + "\r\n";
    }
    return text;
}

// The lines of a report of the profile tool that show the fields of ProfileText's profile with
// this destination and host.
inline std::string ReportedFieldLines(const std::string& destination = "PRD",
                                      const std::string& host = "sapprd") {
    return "Extcompany.....: ACME Corp\n"
           "Destination....: " +
           destination +
           "\n"
           "Client.........: 100\n"
           "User...........: MONITOR\n"
           "Password.......: set\n"
           "Language.......: E\n"
           "Mode...........: R/3\n"
           "Hostname.......: " +
           host +
           "\n"
           "Sysnr..........: 00\n"
           "Gwhost.........: gwprd\n"
           "Gwservice......: sapgw00\n";
}

// A profile text without its "User.......:" and "Password...:" lines, for logons with PRTG's
// credentials.
inline std::string WithoutCredentials(const std::string& profile) {
    std::string text;
    std::size_t start = 0;
    while (start < profile.size()) {
        const std::size_t end = profile.find('\n', start) + 1;
        const std::string line = profile.substr(start, end - start);
        if (!line.starts_with("User.......:") && !line.starts_with("Password...:")) {
            text += line;
        }
        start = end;
    }
    return text;
}

}  // namespace trevalunda::testing
