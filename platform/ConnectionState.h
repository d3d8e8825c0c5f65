#pragma once

// Whether the computer is online, and how: the system's network information when a
// backend is there, else the network interfaces. Tests put a probe of their own in place.
namespace ConnectionState {

enum Flag {
    Modem = 0x01,
    Lan = 0x02,
    Proxy = 0x04,
    RemoteAccess = 0x10,
    Offline = 0x20,
    Configured = 0x40,
};

struct State {
    bool connected = false;
    int flags = 0; // Flag values
};

class Probe {
public:
    virtual ~Probe() = default;
    virtual State current() = 0;
};

// Not owned; null restores the system probe. Returns the probe installed before.
Probe* setProbe(Probe* probe);
State current();

} // namespace ConnectionState
