/*
 * Checks what callers pass in: UTF-16 texts, non-null addresses and the logon parameter list of
 * RfcOpenConnection, each failure going to InterfaceMismatch with a message naming the call and
 * the parameter. CheckedLogonParameters checks each parameter on its own in the order passed and
 * collects it into LogonParameters; CheckCombination then checks them together. A bad single
 * parameter is therefore reported before a missing or conflicting one.
 */
#include "rfcsim/netweaver_checks.h"

#include <algorithm>
#include <optional>

#include "rfcsim/interface_checks.h"
#include "rfcsim/journal.h"
#include "rfcsim/text.h"
#include "rfcsim/utf16.h"

namespace trevalunda::rfcsim {
namespace {

// Compared case-sensitively, so CLIENT is an unknown name.
constexpr std::string_view kKnownParameters[] = {"client", "user",  "passwd", "lang",  "dest",
                                                 "ashost", "sysnr", "gwhost", "gwserv"};
constexpr std::string_view kAlwaysRequired[] = {"client", "user", "passwd", "lang"};
constexpr std::string_view kServerParameters[] = {"ashost", "sysnr", "gwhost", "gwserv"};
// These may be absent, but a passed one must not be empty.
constexpr std::string_view kNeverEmpty[] = {"dest", "ashost", "gwhost", "gwserv"};

void Require(bool holds, const std::string& what) {
    if (!holds) {
        InterfaceMismatch(what);
    }
}

bool IsKnown(std::string_view name) {
    return std::find(std::begin(kKnownParameters), std::end(kKnownParameters), name) !=
           std::end(kKnownParameters);
}

// Exactly two ASCII digits: "00" passes, "0" and "000" do not.
bool IsTwoDigits(std::string_view text) {
    return text.size() == 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CheckCombination(const LogonParameters& logon) {
    const std::string what = "RfcOpenConnection: ";
    for (std::string_view name : kAlwaysRequired) {
        Require(logon.Has(name), what + "parameter " + std::string(name) + " missing");
    }
    for (std::string_view name : kNeverEmpty) {
        Require(!logon.Has(name) || !logon.Value(name).empty(),
                what + std::string(name) + " is an empty text");
    }
    // dest excludes all four server parameters; without dest, sysnr must be passed and be two
    // digits.
    if (logon.Has("dest")) {
        for (std::string_view name : kServerParameters) {
            Require(!logon.Has(name), what + "dest together with " + std::string(name));
        }
    } else {
        Require(logon.Has("sysnr"), what + "parameter sysnr missing (and no dest)");
        Require(IsTwoDigits(logon.Value("sysnr")),
                what + "sysnr " + InQuotes(logon.Value("sysnr")) + " is not two digits");
    }
    const std::string user = logon.Value("user");
    // The user must equal its upper-case form, so monitor fails where MONITOR passes.
    Require(user == UpperAscii(user), what + "user " + InQuotes(user) + " not in upper case");
    // Any blanks TrimPadding removes shorten the text, so a padded user or password fails the size
    // comparison.
    Require(TrimPadding(user).size() == user.size(),
            what + "user " + InQuotes(user) + " padded with blanks");
    const std::string password = logon.Value("passwd");
    Require(TrimPadding(password).size() == password.size(), what + "passwd padded with blanks");
}

}  // namespace

// The messages are composed only when a check fails: the row functions check their texts and
// addresses a million times for a large table.
std::string CheckedText(const char16_t* text, std::string_view what) {
    RequireAddress(text, what);
    std::size_t length = 0;
    // Counts code units up to the terminator; reaching kLongestText aborts, so 4095 units pass and
    // 4096 fail without reading past them.
    while (text[length] != u'\0') {
        if (++length >= kLongestText) {
            InterfaceMismatch(std::string(what) + " is not zero-terminated within " +
                              std::to_string(kLongestText) + " code units");
        }
    }
    // Conversion fails for invalid UTF-16 such as a lone surrogate.
    const std::optional<std::string> converted = Utf8FromUtf16(std::u16string_view(text, length));
    if (!converted) {
        InterfaceMismatch(std::string(what) + " is not UTF-16");
    }
    return *converted;
}

void RequireAddress(const void* address, std::string_view what) {
    if (address == nullptr) {
        InterfaceMismatch(std::string(what) + " is null");
    }
}

std::string LogonParameters::Value(std::string_view name) const {
    // The first matching name wins; CheckedLogonParameters has already refused duplicates.
    for (const auto& [passedName, value] : passed) {
        if (passedName == name) {
            return value;
        }
    }
    return "";
}

bool LogonParameters::Has(std::string_view name) const {
    return std::any_of(passed.begin(), passed.end(),
                       [name](const auto& parameter) { return parameter.first == name; });
}

// Parameters are numbered from 1 in messages.
LogonParameters CheckedLogonParameters(const NwRfcConnectionParameter* parameters, unsigned count) {
    Require(parameters != nullptr, "RfcOpenConnection: parameters are null");
    Require(count > 0, "RfcOpenConnection: no parameters");
    LogonParameters logon;
    for (unsigned i = 0; i < count; ++i) {
        const std::string what = "RfcOpenConnection: parameter " + std::to_string(i + 1);
        std::string name = CheckedText(parameters[i].name, what + " name");
        Require(IsKnown(name), what + ": unknown name " + InQuotes(name));
        // A duplicate name is refused before its value is read.
        Require(!logon.Has(name), what + ": " + name + " given twice");
        std::string value = CheckedText(parameters[i].value, what + " (" + name + ") value");
        logon.passed.emplace_back(std::move(name), std::move(value));
    }
    CheckCombination(logon);
    return logon;
}

}  // namespace trevalunda::rfcsim
