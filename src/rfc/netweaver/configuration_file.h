#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevalunda {

// SAP's own configuration file of the NetWeaver library, "sapnwrfc.ini": entries of "KEY=value"
// lines, each beginning with its line "DEST=<destination>".
inline constexpr std::string_view kNetWeaverConfigurationFile = "sapnwrfc.ini";

// True when the file defines the destination: a line "DEST=<destination>", compared in any
// letter case, blanks trimmed.
bool ConfigurationDefines(std::string_view configuration, std::string_view destination);

// The entry of the destination as a person may read it: its "KEY=value" lines from its "DEST="
// line up to the next entry's, trimmed, blank lines left out, and the value of a key that names
// a password ("PASSWD") shown as "set"; nothing when the file does not define the destination.
std::optional<std::vector<std::string>> ShownConfigurationEntry(std::string_view configuration,
                                                                std::string_view destination);

}  // namespace trevalunda
