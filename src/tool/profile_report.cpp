/*
 * Builds the diagnostic report for one sensor profile file. ReportProfile reads the bytes twice.
 * ReadSystemProfile gives the sensor's own verdict, and ReadProfileFields gives a per-line record
 * of labels, values and faults. Fixed steps then append to one ReportLines in this order: verdict,
 * UTF-16 check, PRTG credential note, faults, password verdict, password blank warning, per-line
 * warnings. That call order is the order of the report's lines, which the tests compare word for
 * word. The returned accepted flag is the sensor's verdict alone; no warning changes it.
 */
#include "tool/profile_report.h"

#include <set>

#include "base/text.h"
#include "config/profile_location.h"
#include "config/prtg_credentials.h"
#include "config/system_profile.h"
#include "tool/password_input.h"
#include "tool/report_lines.h"
#include "tool/wording.h"

namespace trevalunda::tool {
namespace {

// Matched by equality against line labels, so the dots and the colon are part of the label.
constexpr std::string_view kPasswordLabel = "Password...:";

// A label may appear on several lines, so label and line number are matched together. Null means
// no such line, which FaultText and MissingProblem take as an absent field.
const ProfileLine* LineAt(const ProfileReading& reading, std::string_view label, int number) {
    for (const ProfileLine& line : reading.lines) {
        if (line.label == label && line.lineNumber == number) {
            return &line;
        }
    }
    return nullptr;
}

// The last line wins because a repeated label replaces the earlier one, as the "is given again"
// warning in ReportWarnings says. Null if the label never appears.
const ProfileLine* LastLine(const ProfileReading& reading, std::string_view label) {
    const ProfileLine* last = nullptr;
    for (const ProfileLine& line : reading.lines) {
        if (line.label == label) {
            last = &line;
        }
    }
    return last;
}

// "Error 1003" of a message of the sensor.
std::string ErrorNumberOf(const ProfileFault& fault) {
    return "Error " + std::to_string(ProfileFaultNumber(fault.kind));
}

std::string StoredPasswordProblem(std::string_view stored) {
    // A wrong length is named with numbers, for example "has a stored value of 23 characters, not
    // 24". When the length is right, the header is what failed.
    if (stored.size() != kStoredPasswordLength) {
        return "has a stored value of " + Characters(stored.size()) + ", not " +
               std::to_string(kStoredPasswordLength);
    }
    return "has a stored value whose header is not four scrambled digits: it was not written "
           "by trevalunda-profile, or it was changed";
}

std::string LengthProblem(const ProfileFault& fault, const ProfileReading& reading) {
    // Relies on a TooShort or TooLong fault carrying the label of a known field.
    const ProfileField& field = *FindProfileField(fault.label);
    // The length comes from the profile as the sensor reads it, through the member pointer, not
    // from the raw line. A value "P\0D" that is cut at its zero byte therefore counts as 1
    // character.
    const std::size_t length = (reading.profile.*field.member).size();
    if (fault.kind == ProfileFaultKind::TooLong) {
        return "has " + Characters(length) + "; the sensor takes at most " +
               std::to_string(field.capacity);
    }
    const std::string rule = "the sensor needs at least " + Characters(field.minimum);
    // Line number 0 marks a field that has no line at all.
    if (fault.lineNumber == 0) {
        return "is missing; " + rule;
    }
    // The password's length is its decoded length, not that of the 24-character stored value,
    // hence the wording "holds a password of".
    if (field.member == &SystemProfile::Password) {
        return "holds a password of " + Characters(length) + "; " + rule;
    }
    if (length == 0) {
        return "is empty; " + rule;
    }
    return "has " + Characters(length) + "; " + rule;
}

std::string MissingProblem(const ProfileFault& fault, const ProfileReading& reading,
                           std::string_view what) {
    // There are three cases: no matching line, an empty value, and a non-empty value. The third
    // wording fits a stored password that decodes to nothing, as in the test case that encodes an
    // empty password.
    const ProfileLine* line = LineAt(reading, fault.label, fault.lineNumber);
    const std::string rule = "; a profile needs " + std::string(what);
    if (line == nullptr) {
        return "is missing" + rule;
    }
    if (line->value.empty()) {
        return "is empty" + rule;
    }
    return "holds a password of length 0" + rule;
}

std::string FaultText(const ProfileFault& fault, const ProfileReading& reading) {
    const ProfileLine* line = LineAt(reading, fault.label, fault.lineNumber);
    // Length faults leave the switch and are worded by LengthProblem below; every other kind
    // returns its text here.
    switch (fault.kind) {
        case ProfileFaultKind::InvalidPassword:
            return StoredPasswordProblem(line != nullptr ? line->value : "");
        case ProfileFaultKind::WrongPassword:
            return "has a stored value whose check digit does not match: it was changed";
        case ProfileFaultKind::MissingUser:
            return MissingProblem(fault, reading, "a user");
        case ProfileFaultKind::MissingPassword:
            return MissingProblem(fault, reading, "a password");
        case ProfileFaultKind::TooShort:
        case ProfileFaultKind::TooLong:
            break;
    }
    return LengthProblem(fault, reading);
}

// Every fault, but only the first one noticed for each field: the later ones follow from it.
void ReportFaults(const ProfileReading& reading, ReportLines& report) {
    // Only the first fault per label is reported; insert returns false in .second for a label
    // already seen. For example, "Password...: x" yields its 1004 fault but not the 1007 that
    // follows from it.
    std::set<std::string_view> reported;
    for (const ProfileFault& fault : reading.faults) {
        if (!reported.insert(fault.label).second) {
            continue;
        }
        // A fault with line number 0 is printed with no line number, as in "in/PRD.P00:
        // User.......: is missing".
        report.Add(fault.lineNumber, std::string(fault.label) + " " + FaultText(fault, reading) +
                                         " (" + ErrorNumberOf(fault) + ")");
    }
}

std::string PasswordVerdict(const ProfileReading& reading, const ProfileKey& key) {
    // The verdict judges the last password line, the one the sensor keeps.
    const ProfileLine* line = LastLine(reading, kPasswordLabel);
    if (line == nullptr) {
        return "none given";
    }
    if (line->value.empty()) {
        return "empty";
    }
    const DecodedPassword decoded = DecodeProfilePassword(line->value, key);
    // The checks go from the outside in: header shape, then check digit, then decoded length. Each
    // later check means something only if the earlier one passed.
    if (!decoded.headerWellFormed) {
        return line->value.size() != kStoredPasswordLength
                   ? "not well formed (" + Characters(line->value.size()) + ", not " +
                         std::to_string(kStoredPasswordLength) + ")"
                   : "not well formed (the header is not four digits)";
    }
    if (!decoded.checkDigitCorrect) {
        return "well formed, check digit wrong";
    }
    // Only the minimum is checked: a decoded "s" gives "too short (1 character, at least 2
    // needed)".
    const std::size_t shortest = FindProfileField(kPasswordLabel)->minimum;
    if (decoded.password.size() < shortest) {
        return "well formed, check digit right, too short (" + Characters(decoded.password.size()) +
               ", at least " + std::to_string(shortest) + " needed)";
    }
    return "well formed, check digit right, length right";
}

// A value's end that the sensor takes as part of it, though it was hardly meant so: blanks,
// which the logon passes on, and a carriage return left by a line end of CR CR LF.
void ReportValueEnd(const ProfileLine& line, ReportLines& report) {
    const std::string label(line.label);
    // Every trailing '\r' is cut off before the blanks are counted, so "R/2 \r" is judged as "R/2
    // ". A value made only of '\r' becomes empty.
    const std::size_t lastReturn = line.value.find_last_not_of('\r');
    const std::string_view value =
        std::string_view(line.value)
            .substr(0, lastReturn == std::string::npos ? 0 : lastReturn + 1);
    // The warning fires only when a '\r' was cut off, so a single one is enough.
    if (value.size() < line.value.size()) {
        report.Add(line.lineNumber,
                   "warning: the line ends with a second carriage return (CR CR LF), which the "
                   "sensor takes as the last character of " +
                       label + "; save the file with the line ends CR LF");
    }
    // The company name is left out because its trailing blanks are the sensor's own. The password
    // is left out because ReportPasswordEnd judges its blanks after decoding; blanks in the stored
    // value mean nothing.
    const bool logonField = line.label != "Extcompany.:" && line.label != kPasswordLabel;
    const std::size_t lastCharacter = value.find_last_not_of(' ');
    const std::size_t blanks =
        value.size() - (lastCharacter == std::string_view::npos ? 0 : lastCharacter + 1);
    // A value made only of blanks gets no warning here.
    if (logonField && blanks > 0 && blanks < value.size()) {
        report.Add(line.lineNumber,
                   "warning: " + label + " ends with " +
                       (blanks == 1 ? std::string("a blank") : std::to_string(blanks) + " blanks") +
                       ", which the sensor hands to the logon as part of the "
                       "value (\"" +
                       std::string(value) + "\"); remove them");
    }
}

// A stored password that ends in blanks, as cmd.exe's "echo secret | trevalunda-profile encode"
// stores it: the logon sends them, and the system refuses the password.
void ReportPasswordEnd(const ProfileReading& reading, const ProfileKey& key, ReportLines& report) {
    const ProfileLine* line = LastLine(reading, kPasswordLabel);
    if (line == nullptr || line->value.empty()) {
        return;
    }
    // Blanks are counted in the decoded password. Values that fail the header or check-digit test
    // are skipped, because their decoding means nothing.
    const DecodedPassword decoded = DecodeProfilePassword(line->value, key);
    const std::size_t blanks = TrailingBlanks(decoded.password);
    if (!decoded.headerWellFormed || !decoded.checkDigitCorrect || blanks == 0) {
        return;
    }
    const std::string encode = "trevalunda-profile encode";
    // A decoded "pass  " gives "ends with 2 blanks" followed by the cmd.exe line that passes the
    // password without them.
    report.Add(line->lineNumber,
               "warning: " + std::string(kPasswordLabel) + " the stored password ends with " +
                   BlanksInWords(blanks) +
                   ", which the logon sends as part of it (as cmd.exe's echo PASSWORD | " + encode +
                   " stores it); if they are no part of the password, store it again: " +
                   PasswordWithoutBlankFor(encode));
}

void ReportWarnings(const ProfileReading& reading, bool readableByOthers, ReportLines& report) {
    // Each line's warnings come out in a fixed order: value end, separator, cut, zero byte,
    // repeat.
    for (std::size_t i = 0; i < reading.lines.size(); ++i) {
        const ProfileLine& line = reading.lines[i];
        const std::string label(line.label);
        ReportValueEnd(line, report);
        // Both a blank and '\0' count as no warning. Any other character after the label is
        // skipped by the sensor, so "Sysnr......:001" is read as "01".
        if (line.separator != ' ' && line.separator != '\0') {
            report.Add(line.lineNumber, "warning: the character after " + label +
                                            " is not a blank; the sensor skips it all the same, "
                                            "so the value begins one character later");
        }
        if (line.cut) {
            report.Add(line.lineNumber,
                       "warning: " + label + " gives more than " + Characters(kValueLimit) +
                           "; the sensor reads only the first " + std::to_string(kValueLimit));
        }
        if (line.endsAtZero) {
            report.Add(line.lineNumber, "warning: " + label + " holds a zero byte after " +
                                            Characters(line.value.size()) +
                                            "; the sensor reads the value only up to it");
        }
        // The scan goes back from line i to the nearest earlier line with the same label. A label
        // given three times therefore names, at each repeat, the line just before it rather than
        // the first.
        for (std::size_t j = i; j > 0; --j) {
            if (reading.lines[j - 1].label == line.label) {
                report.Add(line.lineNumber, "warning: " + label +
                                                " is given again; this line replaces line " +
                                                std::to_string(reading.lines[j - 1].lineNumber));
                break;
            }
        }
    }
    // A profile without a password line (its password comes from PRTG) holds no secret.
    if (readableByOthers && LastLine(reading, kPasswordLabel) != nullptr) {
        report.Add(
            "warning: users other than its owner may read this file, and the password in it is "
            "only scrambled, not encrypted");
    }
}

bool IsCredentialLabel(std::string_view label) {
    return label == "User.......:" || label == kPasswordLabel;
}

// Where a single-system run takes user and password from when the settings name PRTG, and
// what a multi-system run, which always reads them from the profile, makes of this one.
void ReportPrtgCredentials(const std::string& content, const ProfileKey& key,
                           const ProfileSettings& settings, ReportLines& report) {
    // The note names the PRTG variables and the Credentials setting that selects them, so the
    // reader sees where a single-system run looks.
    const PrtgVariables variables = PrtgVariablesFor(settings.credentials);
    report.Add("user and password: from PRTG's " + std::string(variables.user) + " and " +
               std::string(variables.password) + " in a single-system run, as Credentials=" +
               std::string(CredentialSourceWord(settings.credentials)) + " in " +
               settings.fileName + " selects; a multi-system run takes the profile's");
    // A second, lenient reading is made without the credentials argument, which judges the profile
    // as a multi-system run would. One user or password fault is enough, and the warning is given
    // only once.
    const ProfileReading own = ReadProfileFields(content, ReadPolicy::Lenient, key);
    for (const ProfileFault& fault : own.faults) {
        if (IsCredentialLabel(fault.label)) {
            report.Add(
                "warning: this profile gives no usable user and password of its own: a "
                "multi-system run would count its system as failed");
            return;
        }
    }
}

// A file saved as UTF-16 without a byte-order mark: most of its characters are ASCII, so that
// every second byte is zero, and the sensor, which reads it byte for byte, finds no label.
void ReportUtf16WithoutMark(std::string_view bytes, ReportLines& report) {
    // A file with a byte-order mark, or one shorter than two byte pairs, is left alone.
    if (ByteOrderMarkLength(bytes) != 0 || bytes.size() < 4) {
        return;
    }
    std::size_t zerosAtOdd = 0;
    std::size_t zerosAtEven = 0;
    // The bytes are taken in pairs, and a last odd byte is ignored. Zeros are counted separately
    // for the first and second byte of each pair.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        zerosAtEven += bytes[i] == '\0' ? 1U : 0U;
        zerosAtOdd += bytes[i + 1] == '\0' ? 1U : 0U;
    }
    const std::size_t pairs = bytes.size() / 2;
    // At least three quarters of the pairs must have their zero in the same place. With 100 pairs,
    // 75 zeros in second place give 300 >= 300, which reads as little endian. Little endian is
    // tested first, so a file that meets both tests is called LE.
    const bool littleEndian = zerosAtOdd * 4 >= pairs * 3;
    if (!littleEndian && zerosAtEven * 4 < pairs * 3) {
        return;
    }
    report.Add(
        "warning: every second byte of this file is zero: it is saved as UTF-16 without a "
        "byte-order mark, and the sensor reads it byte for byte and finds no field; save it as "
        "ANSI or UTF-8, or as UTF-16 with its mark (Notepad: Save as, Encoding UTF-16 " +
        std::string(littleEndian ? "LE" : "BE") + ")");
}

}  // namespace

ProfileReport ReportProfile(std::string_view path, const platform::FileContent& file,
                            bool readableByOthers, const ProfileKey& key,
                            const ProfileSettings& settings) {
    ReportLines report(path);
    const std::string name(platform::FileNameOf(path));
    // An unreadable file gives one line and a refusal; nothing else is checked.
    if (file.status != platform::ReadStatus::Ok) {
        const char* why =
            file.status == platform::ReadStatus::Missing ? "no such file" : "cannot be read";
        report.Add(std::string(why) + "; the sensor would stop with " +
                   MissingProfile(name).message);
        return {false, report.Take()};
    }
    // Credentials are taken from elsewhere only when the settings were read without failure and do
    // not name the profile as the source.
    const bool fromPrtg =
        settings.failure.empty() && settings.credentials != CredentialSource::Profile;
    const ProfileCredentials credentials =
        fromPrtg ? ProfileCredentials::FromElsewhere : ProfileCredentials::InProfile;
    // The strict reading by the sensor decides acceptance. The field reading with the same policy
    // and credentials explains the reasons.
    const Result<SystemProfile> sensorReading =
        ReadSystemProfile(file.bytes, name, ReadPolicy::Strict, key, credentials);
    const ProfileReading reading =
        ReadProfileFields(file.bytes, ReadPolicy::Strict, key, credentials);
    // Failed settings refuse the profile even if the profile alone would pass, because the sensor
    // stops before reading it.
    const bool accepted = settings.failure.empty() && sensorReading.ok();
    if (!settings.failure.empty()) {
        report.Add("the sensor stops before it reads this profile: " + settings.failure);
    } else {
        report.Add(accepted ? "the sensor accepts this profile"
                            : "the sensor refuses this profile: " + sensorReading.fatal().message);
    }
    ReportUtf16WithoutMark(file.bytes, report);
    if (fromPrtg) {
        ReportPrtgCredentials(file.bytes, key, settings, report);
    }
    ReportFaults(reading, report);
    // The password verdict is left out only when credentials come from PRTG and the profile has no
    // password line, since then none is expected.
    if (!fromPrtg || LastLine(reading, kPasswordLabel) != nullptr) {
        report.Add("password: " + PasswordVerdict(reading, key));
    }
    ReportPasswordEnd(reading, key, report);
    ReportWarnings(reading, readableByOthers, report);
    return {accepted, report.Take()};
}

}  // namespace trevalunda::tool
