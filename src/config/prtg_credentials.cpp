/*
 * Reads the logon credentials that PRTG passes in environment variables, choosing the Linux or the
 * Windows variable names by source, and uppercases the user name.
 */
#include "config/prtg_credentials.h"

#include "base/text.h"

namespace trevalunda {

PrtgVariables PrtgVariablesFor(CredentialSource source) {
    if (source == CredentialSource::PrtgLinux) {
        return {"prtg_linuxuser", "prtg_linuxpassword"};
    }
    return {"prtg_windowsuser", "prtg_windowspassword"};
}

Result<LogonCredentials> ReadPrtgCredentials(CredentialSource source,
                                             const EnvironmentLookup& environment) {
    const PrtgVariables variables = PrtgVariablesFor(source);
    const std::optional<std::string> user = environment(variables.user);
    std::optional<std::string> password = environment(variables.password);
    // A variable that is absent and one that is set but empty both end the run with error 1008.
    if (!user || user->empty() || !password || password->empty()) {
        return Fatal::Numbered(1008,
                               "No credentials from PRTG: switch on 'Set placeholders as "
                               "environment values' in the sensor's settings and fill the "
                               "device's credentials...");
    }
    // Only the user is uppercased (ASCII); the password is moved out unchanged.
    return LogonCredentials{UpperAscii(*user), std::move(*password)};
}

}  // namespace trevalunda
