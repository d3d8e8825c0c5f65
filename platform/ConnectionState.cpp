/*
 * Works out whether the computer is online and how, as a State of connected plus Flag bits. An
 * installed test probe answers instead when one is set; otherwise the system's network information
 * decides, and the interfaces are scanned when it cannot tell reachability. A connected state
 * always carries Lan or Modem, Proxy follows the system's proxy settings, and a disconnected state
 * gets Offline.
 */
#include "platform/ConnectionState.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QUrl>

#include <utility>

namespace ConnectionState {

namespace {

    // Set only through setProbe and not owned; current() asks it before the system.
    Probe* injected = nullptr;

    bool proxyConfigured()
    {
        // A sample web address stands for any outgoing request; any proxy the system names for it
        // other than NoProxy sets the flag.
        const QNetworkProxyQuery query(QUrl(QStringLiteral("http://example.com/")));
        for (const QNetworkProxy& proxy : QNetworkProxyFactory::systemProxyForQuery(query)) {
            if (proxy.type() != QNetworkProxy::NoProxy)
                return true;
        }
        return false;
    }

    // Any interface other than loopback that is up and has an address.
    bool interfaceUp()
    {
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
            const auto flags = interface.flags();
            if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
                || !flags.testFlag(QNetworkInterface::IsRunning))
                continue;
            if (!interface.addressEntries().isEmpty())
                return true;
        }
        return false;
    }

    // Cellular gives Modem, Unknown gives no flag, and every other medium gives Lan.
    int mediumFlag(QNetworkInformation::TransportMedium medium)
    {
        switch (medium) {
        case QNetworkInformation::TransportMedium::Cellular:
            return Modem;
        case QNetworkInformation::TransportMedium::Unknown:
            return 0;
        default:
            return Lan;
        }
    }

    State systemState()
    {
        State state;
        QNetworkInformation* information = QNetworkInformation::instance();
        // Loads the default backend when none is loaded yet; if that fails, information stays null
        // and the interfaces decide.
        if (!information && QNetworkInformation::loadDefaultBackend())
            information = QNetworkInformation::instance();
        // A backend that reports Unknown counts as not knowing, so the interface scan decides.
        const bool knowsReachability = information && information->supports(QNetworkInformation::Feature::Reachability)
            && information->reachability() != QNetworkInformation::Reachability::Unknown;
        if (knowsReachability) {
            const auto reachability = information->reachability();
            // Only Online and Site count as connected.
            state.connected = reachability == QNetworkInformation::Reachability::Online
                || reachability == QNetworkInformation::Reachability::Site;
            if (state.connected && information->supports(QNetworkInformation::Feature::TransportMedium))
                state.flags |= mediumFlag(information->transportMedium());
        } else {
            state.connected = interfaceUp();
        }
        // A connected state with no medium (Unknown, or the interface fallback) is taken as Lan.
        if (state.connected && !(state.flags & (Lan | Modem)))
            state.flags |= Lan;
        if (proxyConfigured())
            state.flags |= Proxy;
        if (!state.connected)
            state.flags |= Offline;
        return state;
    }

} // namespace

Probe* setProbe(Probe* probe)
{
    // The previous probe comes back so a test can put it back.
    return std::exchange(injected, probe);
}

State current()
{
    return injected ? injected->current() : systemState();
}

} // namespace ConnectionState
