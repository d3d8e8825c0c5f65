#include "store/RemoteWork.h"

#include "platform/ErrorLog.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "store/ConnectionCheck.h"

namespace Store {

namespace {

    bool remoteRunUnderWay = false;

    bool isWebAddress(const QUrl& url)
    {
        return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            && !url.host().isEmpty();
    }

} // namespace

ConnectionLost::ConnectionLost()
    : Failure(notConnectedText())
{
}

QString notConnectedText()
{
    return QStringLiteral("You are not connected to internet. Please check your connection.");
}

void requireConnection()
{
    QString kind;
    if (!GetConnectionType(kind))
        throw ConnectionLost();
}

QUrl probeAddress()
{
    const QUrl home(Settings::homePageUrl());
    return isWebAddress(home) ? home : QUrl(Settings::value(Settings::Key::MakerSite));
}

bool probeMakerSite(const Fetcher& fetch, int timeoutMs)
{
    Http::Request request;
    request.url = probeAddress();
    request.timeoutMs = timeoutMs;
    request.maxBytes = 64 * 1024;
    if (!isWebAddress(request.url))
        return false;
    // Any answer, whatever its status or size, means the site can be reached.
    return (fetch ? fetch(request) : Http::get(request)).status != 0;
}

QString siteSilentText()
{
    const QString site = probeAddress().toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    return notConnectedText() + QStringLiteral("\n\n")
        + (site.isEmpty() ? QStringLiteral("The maker's site is not set in %1.").arg(Settings::fileName())
                          : QStringLiteral("%1 did not answer.").arg(site));
}

void remoteRefused(const DbError& refused, const QString& inWords, const QString& source)
{
    continueAfterFailure([&] { ErrorLog::ExceptionHandle(0, refused.text(), source); });
    throw Failure(inWords);
}

RemoteRun::RemoteRun()
    : m_started(!remoteRunUnderWay)
{
    remoteRunUnderWay = true;
}

RemoteRun::~RemoteRun()
{
    if (m_started)
        remoteRunUnderWay = false;
}

} // namespace Store
