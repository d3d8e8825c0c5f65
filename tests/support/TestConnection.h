#pragma once

#include "platform/ConnectionState.h"
#include "tests/support/ScopedSeams.h"

// The connection check's answer while the probe lives, set by the test.
class TestConnection final : public ConnectionState::Probe {
public:
    explicit TestConnection(bool online = true)
        : connected(online)
    {
    }
    ConnectionState::State current() override
    {
        return { connected, connected ? int(ConnectionState::Lan) : int(ConnectionState::Offline) };
    }

    bool connected;

private:
    Installed<ConnectionState::Probe> m_installed { ConnectionState::setProbe, this };
};
