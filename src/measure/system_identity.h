#pragma once

#include <string_view>

#include "base/result.h"

namespace trevalunda {

// The lock waiters the sensor counts exist only on Oracle: the database system name must
// begin with "ORA", in this case.
bool RunsOnOracle(std::string_view databaseSystem);

// The failure of a system that does not run on Oracle, where it ends the run:
// "Error 1018: DataBase mismatch !".
Fatal DatabaseMismatch();

}  // namespace trevalunda
