#pragma once

#include "base/result.h"
#include "rfc/rfc_client.h"

namespace trevalunda {

struct RunRecords;
struct RunServices;
struct SystemProfile;
struct ParameterKeywords;

// Opens the RFC client when the run first needs it; it serves every later system too.
Status StartRfcClient(RunRecords& records, RunServices& services);

// The logon data of a system: its profile's values, with the host and system number that the
// parameter text's keywords give instead (",HOST=", ",NO="; an empty value keeps the profile's).
LogonData LogonDataFor(const SystemProfile& profile, const ParameterKeywords& asked);

// The logon values that come from outside the profiles, for the NetWeaver library, which takes
// a value of any length: the parameter text's host and system number, and the user and password
// of `fromPrtg` when PRTG gave them. Each is bounded as the profile bounds its field; Error 1063
// names the first that is longer, never its value.
Status CheckOutsideLogonValues(RfcLibraryKind kind, const ParameterKeywords& asked,
                               const SystemProfile* fromPrtg);

}  // namespace trevalunda
