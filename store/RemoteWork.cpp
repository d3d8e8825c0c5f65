#include "store/RemoteWork.h"

#include "platform/ErrorLog.h"
#include "platform/Http.h"
#include "platform/ProgramFolder.h"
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

    // The setting that names the page the probe asks: the home page when it is a web address,
    // else the maker's site.
    Settings::Key probedSetting()
    {
        return isWebAddress(QUrl(Settings::homePageUrl())) ? Settings::Key::HomePage : Settings::Key::MakerSite;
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
    return QUrl(Settings::value(probedSetting()));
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
    QString kind;
    if (!GetConnectionType(kind))
        return notConnectedText();
    // Online, so the fault is the site's own or its address's: blaming the connection would
    // send the user to look in the wrong place.
    const QString setting = Settings::keyName(probedSetting());
    const QString file = ProgramFolder::filePath(Settings::fileName());
    const QString site = probeAddress().toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    return QStringLiteral("The maker's site %1 did not answer, though this computer is online. The site may be down, "
                          "or its address mistyped: please check %2 in %3, or try again later.")
        .arg(site, setting, file);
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
