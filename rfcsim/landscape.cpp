/*
 * Parses an INI-like landscape text into a list of simulated systems and an index of them by
 * application server. ParseLandscape walks the lines once: a bracketed header starts a new system.
 * Each key=value line after it goes through a table of setters keyed by upper-cased name, which
 * write texts, range-checked numbers, flags or parsed records into the latest system. A second
 * pass fills in defaults and builds the index. LandscapeFile reads the file from its folder on
 * first use and keeps the result, including its absence, for later calls.
 */
#include "rfcsim/landscape.h"

#include <functional>
#include <limits>
#include <map>

#include "rfcsim/text.h"

namespace trevalunda::rfcsim {
namespace {

using Setter = std::function<void(SapSystem&, std::string_view)>;

template <typename Number>
void SetNumber(Number& field, std::string_view value) {
    // A value that cannot be read or does not fit the field's type leaves the field unchanged,
    // e.g. 40000 for a 16-bit field keeps its old value.
    const std::optional<std::int64_t> number = ParseNumber(value);
    if (number && *number >= static_cast<std::int64_t>(std::numeric_limits<Number>::min()) &&
        *number <= static_cast<std::int64_t>(std::numeric_limits<Number>::max())) {
        field = static_cast<Number>(*number);
    }
}

bool IsYes(std::string_view value) {
    // The comparison ignores case, so yes or On count; any other text, including an empty one, is
    // false.
    for (std::string_view yes : {"YES", "TRUE", "ON", "1"}) {
        if (EqualsIgnoringCase(value, yes)) {
            return true;
        }
    }
    return false;
}

ErrorTexts ParseErrorTexts(std::string_view value) {
    // The value is split on | and then padded or cut to four texts: "a|b" gives a, b and two empty
    // texts, and a fifth field is dropped.
    std::vector<std::string> fields = Split(value, '|');
    fields.resize(4);
    return ErrorTexts{fields[0], fields[1], fields[2], fields[3]};
}

// The character that a backslash and this letter stand for in a message, if any; "\0" only
// where a zero byte may stand.
std::optional<char> Escaped(char letter, bool zeroByte) {
    if (letter == '0' && zeroByte) {
        return '\0';
    }
    switch (letter) {
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case '\\':
            return '\\';
        default:
            // An unknown letter yields nothing, so the caller keeps the backslash and the letter
            // as they are.
            return std::nullopt;
    }
}

// A message of one line that stands for several: \n, \r and \t become a line feed, a
// carriage return and a tab, \\ one backslash, and with `zeroByte` \0 a zero byte; any other
// backslash stays.
std::string ResolveEscapes(std::string_view value, bool zeroByte = false) {
    std::string resolved;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash as the last character has no letter after it and is copied as it is.
        const std::optional<char> escaped = value[i] == '\\' && i + 1 < value.size()
                                                ? Escaped(value[i + 1], zeroByte)
                                                : std::nullopt;
        if (escaped) {
            resolved += *escaped;
            // Skips the letter consumed with the backslash, e.g. the four characters a\nb become
            // a, a line feed and b.
            ++i;
        } else {
            resolved += value[i];
        }
    }
    return resolved;
}

// A waiter line from its fields in the order of EXCLLCKWTS, separated by "|": object, holder
// session, host and process, waiter session, host and process, seconds held and waited, lock
// level and additional text. A missing field is empty or 0, and so is a number that cannot be
// read; texts may hold the escapes of a message and \0.
WaiterLine ParseWaiterLine(std::string_view value) {
    std::vector<std::string> fields = Split(value, '|');
    // Padding to eleven fields makes every index below valid; fields past the eleventh are
    // ignored.
    fields.resize(11);
    // Text fields are not trimmed, so blanks inside a field are kept; number fields are trimmed
    // before they are read.
    const auto text = [&](std::size_t index) { return ResolveEscapes(fields[index], true); };
    const auto number = [&](std::size_t index) {
        std::int32_t parsed = 0;
        SetNumber(parsed, Trim(fields[index]));
        return parsed;
    };
    // The lock level is the only 16-bit field, so it is read against its own range.
    std::int16_t level = 0;
    SetNumber(level, Trim(fields[9]));
    return WaiterLine{text(0),   number(1), text(2),   number(3), number(4), text(5),
                      number(6), number(7), number(8), level,     text(10)};
}

// Turns a member pointer into a setter, so the table below needs one entry per key.
Setter Text(std::string SapSystem::*field) {
    return [field](SapSystem& system, std::string_view value) { system.*field = value; };
}

Setter FaultText(std::string Faults::*field) {
    return [field](SapSystem& system, std::string_view value) { system.faults.*field = value; };
}

Setter FaultCode(int Faults::*field) {
    return [field](SapSystem& system, std::string_view value) {
        SetNumber(system.faults.*field, value);
    };
}

Setter FaultFlag(bool Faults::*field) {
    return
        [field](SapSystem& system, std::string_view value) { system.faults.*field = IsYes(value); };
}

// The keys of a section, upper-cased, and what each sets.
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> setters{
        {"DESTINATION", Text(&SapSystem::destination)},
        {"HOST", Text(&SapSystem::host)},
        {"SYSTEMNUMBER", [](SapSystem& s, std::string_view v) { SetNumber(s.systemNumber, v); }},
        {"GATEWAYHOST", Text(&SapSystem::gatewayHost)},
        {"GATEWAYSERVICE", Text(&SapSystem::gatewayService)},
        {"MESSAGESERVER", Text(&SapSystem::messageServer)},
        {"LOGONGROUP", Text(&SapSystem::logonGroup)},
        {"CLIENT", Text(&SapSystem::client)},
        {"USER", Text(&SapSystem::user)},
        {"PASSWORD", Text(&SapSystem::password)},
        {"DATABASESYSTEM", Text(&SapSystem::databaseSystem)},
        {"HOSTNAME", Text(&SapSystem::hostName)},
        {"LOCKWAITERS", [](SapSystem& s, std::string_view v) { SetNumber(s.lockWaiters, v); }},
        {"SYSTEMINFOCALLCODE", FaultCode(&Faults::systemInfoCallCode)},
        {"SYSTEMINFORECEIVECODE", FaultCode(&Faults::systemInfoReceiveCode)},
        {"LOCKWAITERSCALLCODE", FaultCode(&Faults::lockWaitersCallCode)},
        {"LOCKWAITERSRECEIVECODE", FaultCode(&Faults::lockWaitersReceiveCode)},
        {"SYSTEMINFOINVOKECODE", FaultCode(&Faults::systemInfoInvokeCode)},
        {"LOCKWAITERSINVOKECODE", FaultCode(&Faults::lockWaitersInvokeCode)},
        {"ERRORMESSAGE",
         [](SapSystem& s, std::string_view v) { s.faults.errorMessage = ResolveEscapes(v); }},
        {"HANG", FaultText(&Faults::hang)},
        {"CRASH", FaultText(&Faults::crash)},
        {"HANGSECONDS",
         [](SapSystem& s, std::string_view v) { SetNumber(s.faults.hangSeconds, v); }},
        {"LOGONMILLISECONDS",
         [](SapSystem& s, std::string_view v) { SetNumber(s.faults.logonMilliseconds, v); }},
        {"CALLMILLISECONDS",
         [](SapSystem& s, std::string_view v) { SetNumber(s.faults.callMilliseconds, v); }},
        {"CLOSEMILLISECONDS",
         [](SapSystem& s, std::string_view v) { SetNumber(s.faults.closeMilliseconds, v); }},
        {"CREATEFUNCTIONMILLISECONDS",
         [](SapSystem& s, std::string_view v) {
             SetNumber(s.faults.createFunctionMilliseconds, v);
         }},
        {"EXCEPTION", FaultText(&Faults::exception)},
        {"HANDLERERROR", FaultText(&Faults::handlerError)},
        {"LASTERROR",
         [](SapSystem& s, std::string_view v) { s.faults.lastError = ParseErrorTexts(v); }},
        {"FAILINSTALLSTRUCTURE", FaultText(&Faults::failInstallStructure)},
        {"FAILITCREATE", FaultFlag(&Faults::failItCreate)},
        {"FAILITGETLINE",
         [](SapSystem& s, std::string_view v) { SetNumber(s.faults.failItGetLine, v); }},
        {"FAILITDELETE", FaultFlag(&Faults::failItDelete)},
        {"TRACELINE",
         [](SapSystem& s, std::string_view v) { s.faults.traceLines.emplace_back(v); }},
        {"WAITER",
         [](SapSystem& s, std::string_view v) { s.waiterLines.push_back(ParseWaiterLine(v)); }},
        {"FAILROWREAD", FaultText(&Faults::failRowRead)},
        {"FAILROWREADAT",
         [](SapSystem& s, std::string_view v) { SetNumber(s.faults.failRowReadAt, v); }},
        {"FAILROWREADCODE", FaultCode(&Faults::failRowReadCode)},
    };
    return setters;
}

bool IsComment(std::string_view line) {
    return line.empty() || line.front() == ';' || line.front() == '#';
}

bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Fills in what a section left open.
void CompleteSystem(SapSystem& system) {
    // The host name falls back to the host, then to the section name.
    if (system.hostName.empty()) {
        system.hostName = system.host.empty() ? system.name : system.host;
    }
}

}  // namespace

Landscape ParseLandscape(std::string_view text) {
    Landscape landscape;
    for (const std::string& rawLine : SplitLines(text)) {
        const std::string_view line = Trim(rawLine);
        // Lines are trimmed first, so an indented ; or # still marks a comment.
        if (IsComment(line)) {
            continue;
        }
        if (IsSectionHeader(line)) {
            landscape.systems.emplace_back();
            // The name is trimmed inside the brackets; [] gives a system with an empty name.
            landscape.systems.back().name = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        // Only the first = splits the line, so a value may itself contain =. Key lines before any
        // section, or lines without =, are ignored.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || landscape.systems.empty()) {
            continue;
        }
        // Keys match regardless of case and surrounding blanks, and an unknown key is skipped.
        // Most keys overwrite an earlier value, while TRACELINE and WAITER append, so they may
        // repeat.
        const auto setter = Setters().find(UpperAscii(Trim(line.substr(0, equals))));
        if (setter != Setters().end()) {
            setter->second(landscape.systems.back(), Trim(line.substr(equals + 1)));
        }
    }
    for (std::size_t index = 0; index < landscape.systems.size(); ++index) {
        SapSystem& system = landscape.systems[index];
        CompleteSystem(system);
        if (!system.host.empty()) {
            // Systems without a host are not indexed; with try_emplace, the first system for a key
            // wins over later duplicates.
            landscape.byApplicationServer.try_emplace(
                ApplicationServerKey(system.host, system.systemNumber), index);
        }
    }
    return landscape;
}

std::uint32_t LockWaiterCount(const SapSystem& system) {
    // Counts both the WAITER lines and the number set by LOCKWAITERS, e.g. two lines and
    // LOCKWAITERS=3 give 5.
    return static_cast<std::uint32_t>(system.waiterLines.size()) + system.lockWaiters;
}

std::string ApplicationServerKey(std::string_view host, std::int64_t systemNumber) {
    // The system number comes first, then the upper-cased host, e.g. sapprd and 0 give "0 SAPPRD",
    // so host lookups ignore case.
    return std::to_string(systemNumber) + " " + UpperAscii(host);
}

std::optional<Landscape> ReadLandscape(const std::filesystem::path& folder) {
    // When ReadWholeFile yields nothing, the caller gets no landscape rather than an empty one.
    const std::optional<std::string> text = ReadWholeFile(folder / kLandscapeFileName);
    if (!text) {
        return std::nullopt;
    }
    return ParseLandscape(*text);
}

const Landscape* LandscapeFile::Get() {
    // The file is read only once and the result is kept whether or not a file was found, so later
    // changes to the file are not seen by this object.
    if (!read_) {
        landscape_ = ReadLandscape(folder_);
        read_ = true;
    }
    // The pointer refers to this object's own copy and is null when no file was read.
    return landscape_ ? &*landscape_ : nullptr;
}

}  // namespace trevalunda::rfcsim
