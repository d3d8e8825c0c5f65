#pragma once

#include <QString>

namespace Store {

// True when the computer is online. `kind` names the connection: "LAN", "Modem", "Proxy",
// "Offline", "Configured" or "Remote" (the first that holds, in that order), or "".
bool GetConnectionType(QString& kind);

} // namespace Store
