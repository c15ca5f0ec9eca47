#pragma once

namespace trevalunda::rfcsim {

// On Windows rfcsimnw.dll imports a function from a companion DLL beside it, as SAP's
// NetWeaver RFC library needs its companions beside it: the DLL then loads only where the
// companion is found. And as SAP's library loads the ICU libraries of its SDK while it runs,
// rfcsimnw looks for them at its first call (icuuc<version>.dll, icudt<version>.dll and
// icuin<version>.dll, beside the program, in the system's folders or along PATH): when one
// is missing, it waits for as long as the process lives, as SAP's library waits on the
// message box that it shows then. Elsewhere there are no companions and this does nothing.
void UseCompanions();

}  // namespace trevalunda::rfcsim
