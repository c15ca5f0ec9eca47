#pragma once

#include <string>

#include "base/result.h"

namespace trevalunda {

struct LogonData;

// The connect string of a logon through the classic library's configuration file:
// "CLIENT=<client> USER=<user> PASSWD=<password> LANG=D DEST=<destination>". The library reads
// its values as separated by blanks and knows no quoting for them, so that a value with a
// blank inside would bring parameters of its own ("PASSWD=x DEST=QAS" logs on to QAS). Blanks
// after the client, the user and the destination only separate, as the library reads them;
// any other blank, tab or line end, a double quote and a zero byte (which would end the string)
// are refused with a message that names the field and the character, so that nothing reaches
// the library. The password is never
// quoted in a message.
Result<std::string> ClassicConnectString(const LogonData& system);

}  // namespace trevalunda
