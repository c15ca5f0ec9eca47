/*
 * Decides whether a reported database system counts as Oracle and builds the numbered failure used
 * when a system does not.
 */
#include "measure/system_identity.h"

namespace trevalunda {

bool RunsOnOracle(std::string_view databaseSystem) {
    return databaseSystem.starts_with("ORA");
}

Fatal DatabaseMismatch() {
    return Fatal::Numbered(1018, "DataBase mismatch !");
}

}  // namespace trevalunda
