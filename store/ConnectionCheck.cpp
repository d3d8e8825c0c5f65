/*
 * Tells whether the machine is online and names its connection from the flags ConnectionState
 * reports.
 */
#include "store/ConnectionCheck.h"

#include "platform/ConnectionState.h"

#include <array>

namespace Store {

bool GetConnectionType(QString& kind)
{
    struct Kind {
        int flag;
        const char* name;
    };
    // The order picks the name when several flags are set: Lan and Proxy together give "LAN".
    static constexpr std::array kinds {
        Kind { ConnectionState::Lan, "LAN" },
        Kind { ConnectionState::Modem, "Modem" },
        Kind { ConnectionState::Proxy, "Proxy" },
        Kind { ConnectionState::Offline, "Offline" },
        Kind { ConnectionState::Configured, "Configured" },
        Kind { ConnectionState::RemoteAccess, "Remote" },
    };
    const ConnectionState::State state = ConnectionState::current();
    // Cleared first, so an offline state or no matching flag leaves it empty, while being online
    // still returns true.
    kind.clear();
    if (!state.connected)
        return false;
    for (const Kind& k : kinds) {
        if (state.flags & k.flag) {
            kind = QString::fromLatin1(k.name);
            break;
        }
    }
    return true;
}

} // namespace Store
