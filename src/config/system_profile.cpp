/*
 * Reads a SAP system's profile text into a SystemProfile and reports what is wrong with it.
 * ReadProfileFields reads the text line by line. A line whose first twelve characters equal a
 * field label sets that field to the text after the thirteenth character, up to a zero byte and at
 * most kValueLimit characters; the user is upper-cased and the password decoded with the key.
 * CheckFields then checks the credentials and each field's length against ProfileFields. Under
 * Strict, ReadSystemProfile turns the first fault into a numbered failure through
 * ProfileFaultFailure.
 */
#include "config/system_profile.h"

#include <algorithm>

#include "base/text.h"
#include "platform/text_reader.h"

namespace trevalunda {
namespace {

// Characters taken from one line under Strict and under Lenient. The rest of a longer line comes
// back as a line of its own with the same number, and it sets a field only if it too starts with a
// label.
constexpr std::size_t kStrictLineRead = 159;
constexpr std::size_t kLenientLineRead = 199;

// An empty stored value clears Password, which CheckFields then reports as missing when the
// credentials are in the profile. A malformed header or a wrong check digit adds a fault for this
// line and stores nothing.
void StorePassword(std::string_view stored, const ProfileKey& key, int lineNumber,
                   ProfileReading& reading) {
    if (stored.empty()) {
        reading.profile.Password.clear();
        return;
    }
    const DecodedPassword decoded = DecodeProfilePassword(stored, key);
    if (!decoded.headerWellFormed) {
        reading.faults.push_back({ProfileFaultKind::InvalidPassword, "Password...:", lineNumber});
    } else if (!decoded.checkDigitCorrect) {
        reading.faults.push_back({ProfileFaultKind::WrongPassword, "Password...:", lineNumber});
    } else {
        reading.profile.Password = decoded.password;
    }
}

// Keeps the last line read for the label, or 0 when no line gave it, as for a field left out of
// the file.
int LastLineOf(const ProfileReading& reading, std::string_view label) {
    int lineNumber = 0;
    for (const ProfileLine& line : reading.lines) {
        if (line.label == label) {
            lineNumber = line.lineNumber;
        }
    }
    return lineNumber;
}

void AddFinalFault(ProfileReading& reading, ProfileFaultKind kind, std::string_view label) {
    reading.faults.push_back({kind, label, LastLineOf(reading, label)});
}

bool IsCredential(const ProfileField& field) {
    return field.member == &SystemProfile::User || field.member == &SystemProfile::Password;
}

// Credential faults come before length faults, and lengths are checked in ProfileFields order. An
// empty user therefore gives MissingUser and then TooShort, and Strict reports MissingUser, error
// 1006.
void CheckFields(ProfileReading& reading, ProfileCredentials credentials) {
    const SystemProfile& profile = reading.profile;
    const bool inProfile = credentials == ProfileCredentials::InProfile;
    if (inProfile && profile.User.empty()) {
        AddFinalFault(reading, ProfileFaultKind::MissingUser, "User.......:");
    }
    if (inProfile && profile.Password.empty()) {
        AddFinalFault(reading, ProfileFaultKind::MissingPassword, "Password...:");
    }
    for (const ProfileField& field : ProfileFields()) {
        if (!inProfile && IsCredential(field)) {
            continue;
        }
        // The length of the stored form: the user after upper-casing, the password after decoding.
        const std::size_t length = (profile.*field.member).size();
        if (length < field.minimum) {
            AddFinalFault(reading, ProfileFaultKind::TooShort, field.label);
        } else if (length > field.capacity) {
            AddFinalFault(reading, ProfileFaultKind::TooLong, field.label);
        }
    }
}

}  // namespace

const std::vector<ProfileField>& ProfileFields() {
    // Capacities are the characters each field holds; values longer than that are refused
    // rather than cut, so that a cut destination or user never logs on somewhere else.
    static const std::vector<ProfileField> kFields{
        {"Extcompany.:", &SystemProfile::Extcompany, 63, 2},
        {"Destination:", &SystemProfile::Destination, 11, 3},
        {"Client.....:", &SystemProfile::Client, 11, 3},
        {"User.......:", &SystemProfile::User, 47, 2},
        {"Password...:", &SystemProfile::Password, 31, 2},
        {"Language...:", &SystemProfile::Language, 31, 1},
        {"Mode.......:", &SystemProfile::Mode, 31, 3},
        {"Hostname...:", &SystemProfile::Hostname, 47, 2},
        {"Sysnr......:", &SystemProfile::Sysnr, 31, 2},
        {"Gwhost.....:", &SystemProfile::Gwhost, 61, 2},
        {"Gwservice..:", &SystemProfile::Gwservice, 31, 2},
    };
    return kFields;
}

// Labels compare exactly, with dots, colon and letter case included.
const ProfileField* FindProfileField(std::string_view label) {
    for (const ProfileField& field : ProfileFields()) {
        if (field.label == label) {
            return &field;
        }
    }
    return nullptr;
}

ProfileReading ReadProfileFields(std::string_view content, ReadPolicy policy, const ProfileKey& key,
                                 ProfileCredentials credentials) {
    ProfileReading reading;
    platform::TextReader reader(content);
    const std::size_t readSize = policy == ReadPolicy::Strict ? kStrictLineRead : kLenientLineRead;
    while (auto line = reader.Read(readSize)) {
        const int lineNumber = reader.LineNumber();
        platform::StripLineEnd(*line);
        // Too short to hold a twelve-character label.
        if (line->size() < kLabelLength) {
            continue;
        }
        const ProfileField* field =
            FindProfileField(std::string_view(*line).substr(0, kLabelLength));
        if (field == nullptr) {
            continue;
        }
        // The 13th character separates label and value and is skipped, whatever it is.
        const std::string_view given = line->size() > kLabelLength + 1
                                           ? std::string_view(*line).substr(kLabelLength + 1)
                                           : std::string_view();
        // The value ends at a zero byte and keeps at most kValueLimit characters. Seventy
        // characters with no zero byte give 60 and set cut, while "ABC", a zero byte and "DEF"
        // give "ABC" with endsAtZero set.
        const std::string_view beforeZero = UpToZeroByte(given);
        const std::string value(beforeZero.substr(0, kValueLimit));
        // Zero when the line ends right after its label.
        const char separator = line->size() > kLabelLength ? (*line)[kLabelLength] : '\0';
        const bool cut = beforeZero.size() > kValueLimit;
        const bool endsAtZero = beforeZero.size() < std::min(given.size(), kValueLimit);
        // Recorded before the credential check below, so the credential lines of a profile whose
        // credentials come from elsewhere are still kept.
        reading.lines.push_back({field->label, lineNumber, separator, value, cut, endsAtZero});
        if (credentials == ProfileCredentials::FromElsewhere && IsCredential(*field)) {
            continue;
        }
        if (field->member == &SystemProfile::Password) {
            StorePassword(value, key, lineNumber, reading);
        } else if (field->member == &SystemProfile::User) {
            reading.profile.User = UpperAscii(value);
        } else {
            reading.profile.*field->member = value;
        }
    }
    CheckFields(reading, credentials);
    // Valid is set under either policy; under Lenient it is the only sign of a fault.
    reading.profile.Valid = reading.faults.empty();
    return reading;
}

// The two length faults share 1003 with the general parameter message.
int ProfileFaultNumber(ProfileFaultKind kind) {
    switch (kind) {
        case ProfileFaultKind::InvalidPassword:
            return 1004;
        case ProfileFaultKind::WrongPassword:
            return 1005;
        case ProfileFaultKind::MissingUser:
            return 1006;
        case ProfileFaultKind::MissingPassword:
            return 1007;
        case ProfileFaultKind::TooShort:
        case ProfileFaultKind::TooLong:
            break;
    }
    return 1003;
}

Fatal ProfileFaultFailure(const ProfileFault& fault, std::string_view profileName) {
    const std::string name(profileName);
    const int number = ProfileFaultNumber(fault.kind);
    switch (fault.kind) {
        case ProfileFaultKind::InvalidPassword:
            return Fatal::Numbered(number, "Invalid Password in Profile " + name + " found...");
        case ProfileFaultKind::WrongPassword:
            return Fatal::Numbered(number, "Wrong Password in Profile " + name + " found...");
        case ProfileFaultKind::MissingUser:
            return Fatal::Numbered(number, "Username in Profile " + name + " is missing...");
        case ProfileFaultKind::MissingPassword:
            return Fatal::Numbered(number, "Password in Profile " + name + " is missing...");
        case ProfileFaultKind::TooShort:
        case ProfileFaultKind::TooLong:
            break;
    }
    return Fatal::Numbered(number, "Invalid Parameter(s) at " + name + " found...");
}

Result<SystemProfile> ReadSystemProfile(std::string_view content, std::string_view profileName,
                                        ReadPolicy policy, const ProfileKey& key,
                                        ProfileCredentials credentials) {
    ProfileReading reading = ReadProfileFields(content, policy, key, credentials);
    // Lenient returns the record even when there are faults, with Valid cleared.
    if (policy == ReadPolicy::Strict && !reading.faults.empty()) {
        return ProfileFaultFailure(reading.faults.front(), profileName);
    }
    return std::move(reading.profile);
}

}  // namespace trevalunda
