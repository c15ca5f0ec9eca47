/*
 * On platforms without companions, UseCompanions returns at once, doing nothing.
 */
#include "rfcsim/netweaver_companion.h"

namespace trevalunda::rfcsim {

void UseCompanions() {}

}  // namespace trevalunda::rfcsim
