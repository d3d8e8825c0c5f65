#include "platform/WebBrowser.h"

#include "platform/ErrorBoundary.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Wait.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// What the page tells the browser about the main frame's loads.
struct LoadEvents {
    std::function<void()> navigationStarted; // a navigation was let through
    std::function<void()> documentLoaded; // a new document has been parsed
};

// The page with the browser's own answers to what a page may ask of the program. It also
// follows the main frame's loads: every navigation passes its check, also one that starts
// while an image of the page before is still loading (the page then reports no new start),
// and a script of the program's isolated world tells on the console, with a token the page's
// own scripts cannot know, when a document has been parsed.
class BrowserPage final : public QWebEnginePage {
public:
    BrowserPage(QWebEngineProfile* profile, const WebBrowser& browser, LoadEvents events)
        : QWebEnginePage(profile, nullptr)
        , m_browser(browser)
        , m_events(std::move(events))
        , m_token(QStringLiteral("velloric-document-loaded-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QWebEngineScript script;
        script.setName(QStringLiteral("velloric-document-loaded"));
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(QStringLiteral("console.info('%1');").arg(m_token));
        scripts().insert(script);
    }

protected:
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source) override
    {
        if (message == m_token)
            m_events.documentLoaded();
        else
            QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }
    void javaScriptAlert(const QUrl& origin, const QString& message) override
    {
        if (!m_browser.Silent)
            QWebEnginePage::javaScriptAlert(origin, message);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override
    {
        return !m_browser.Silent && QWebEnginePage::javaScriptConfirm(origin, message);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* result) override
    {
        return !m_browser.Silent && QWebEnginePage::javaScriptPrompt(origin, message, value, result);
    }
    // A page may take the whole browser only to a web address or to the configured home page.
    // A form goes only where the form check allows: the check at the program's click cannot
    // see a script that sends the form later or elsewhere. (The engine reports a form sent
    // into a frame as any load of that frame, so only the page's own are told apart.)
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeFormSubmitted && !m_browser.formMaySend(this->url(), url))
            return false;
        if (!isMainFrame)
            return true;
        const bool accepted
            = isWebAddress(url) || url == QUrl(Settings::homePageUrl()) || url == QUrl(QStringLiteral("about:blank"));
        if (accepted)
            m_events.navigationStarted();
        return accepted;
    }

private:
    const WebBrowser& m_browser;
    const LoadEvents m_events;
    const QString m_token;
};

void refuseWhatPagesAsk(QWebEnginePage* page)
{
    QObject::connect(page, &QWebEnginePage::certificateError, page,
        [](const QWebEngineCertificateError& error) { QWebEngineCertificateError(error).rejectCertificate(); });
    QObject::connect(page, &QWebEnginePage::featurePermissionRequested, page,
        [page](const QUrl& origin, QWebEnginePage::Feature feature) {
            page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        });
    QObject::connect(page, &QWebEnginePage::fullScreenRequested, page,
        [](QWebEngineFullScreenRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
        [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    QObject::connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
        [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}

} // namespace

WebBrowser::WebBrowser(const QString& programName, QObject* parent)
    : QObject(parent)
    , m_page(new BrowserPage(
          profile(programName), *this, { [this] { navigationStarted(); }, [this] { documentLoaded(); } }))
{
    m_page->setParent(this);
    refuseWhatPagesAsk(m_page);
    connect(m_page, &QWebEnginePage::loadStarted, this, &WebBrowser::navigationStarted);
    // A move to another place in the page shown ends when the page is there: it loads nothing.
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (m_placeAwaited.isEmpty() || url != m_placeAwaited)
            return;
        m_placeAwaited.clear();
        documentLoaded();
    });
    // The engine tells the HTTP status as the load ends (any status, not only an error),
    // whether the server sent a page with it or not; a load's start clears it.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() >= 400) {
            m_httpErrorStatus = info.errorCode();
            emit HttpError(m_httpErrorStatus, m_loads);
        }
    });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) { emit ProgressChange(percent, 100); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] {
        m_busy = false;
        // A load that ended without a parsed document (failed, stopped) still ends once.
        if (m_documentPending) {
            m_documentPending = false;
            emit DownloadComplete();
        }
    });
}

void WebBrowser::navigationStarted()
{
    m_busy = true;
    m_httpErrorStatus = 0;
    ++m_loads;
    m_documentPending = true;
    m_placeAwaited.clear(); // a load of a document after all, or one that took its place
}

void WebBrowser::documentLoaded()
{
    // The load's end may have been reported first; a load ends once.
    if (!m_documentPending)
        return;
    m_documentPending = false;
    m_busy = false;
    emit DownloadComplete();
}

WebBrowser::~WebBrowser()
{
    // The page answers its pending scripts as it goes; none of those answers may run now.
    m_closing = true;
    delete m_page;
}

WebBrowser* WebBrowser::of(QWebEnginePage* page)
{
    return qobject_cast<WebBrowser*>(page->parent());
}

QString WebBrowser::profilePath(const QString& programName)
{
    return ProgramFolder::filePath(QStringLiteral("browser/") + programName);
}

QWebEngineProfile* WebBrowser::profile(const QString& programName)
{
    // One profile per folder for the life of the process (a test may use several folders).
    static QHash<QString, QWebEngineProfile*> profiles;
    const QString path = profilePath(programName);
    QWebEngineProfile*& profile = profiles[path];
    if (!profile) {
        profile = new QWebEngineProfile(programName, QCoreApplication::instance());
        profile->setPersistentStoragePath(path);
        profile->setCachePath(path + QStringLiteral("/cache"));
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    }
    return profile;
}

void WebBrowser::Navigate(const QString& address)
{
    const QUrl url(address);
    if (!isWebAddress(url))
        throw Refused(QStringLiteral("The browser opens only http and https addresses, not \"%1\".").arg(address));
    load(address);
}

void WebBrowser::GoHome()
{
    load(Settings::homePageUrl());
}

void WebBrowser::load(const QString& address)
{
    // Busy from now on, not only once the page reports the start: a caller waits right away.
    navigationStarted();
    const QUrl url(address);
    // An address that differs from the page shown in its fragment alone is another place in
    // that page: the engine moves there with no load that starts or ends.
    const QUrl shown = m_page->history()->currentItem().url();
    if (url.hasFragment() && url != shown && url.adjusted(QUrl::RemoveFragment) == shown.adjusted(QUrl::RemoveFragment))
        m_placeAwaited = url;
    m_page->load(url);
}

void WebBrowser::GoBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebBrowser::GoForward()
{
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebBrowser::Stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
    m_busy = false;
}

void WebBrowser::Refresh()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

QString WebBrowser::LocationURL() const
{
    return m_page->url().toString();
}

QString WebBrowser::statusInWords(int status)
{
    // The engine gives the number only.
    static const QHash<int, const char*> phrases { { 400, "Bad Request" }, { 401, "Unauthorized" },
        { 402, "Payment Required" }, { 403, "Forbidden" }, { 404, "Not Found" }, { 405, "Method Not Allowed" },
        { 406, "Not Acceptable" }, { 407, "Proxy Authentication Required" }, { 408, "Request Timeout" },
        { 409, "Conflict" }, { 410, "Gone" }, { 411, "Length Required" }, { 412, "Precondition Failed" },
        { 413, "Content Too Large" }, { 414, "URI Too Long" }, { 415, "Unsupported Media Type" },
        { 416, "Range Not Satisfiable" }, { 417, "Expectation Failed" }, { 421, "Misdirected Request" },
        { 422, "Unprocessable Content" }, { 426, "Upgrade Required" }, { 429, "Too Many Requests" },
        { 500, "Internal Server Error" }, { 501, "Not Implemented" }, { 502, "Bad Gateway" },
        { 503, "Service Unavailable" }, { 504, "Gateway Timeout" }, { 505, "HTTP Version Not Supported" } };
    const char* phrase = phrases.value(status);
    return phrase ? QStringLiteral("%1 %2").arg(status).arg(QLatin1String(phrase)) : QString::number(status);
}

bool WebBrowser::waitWhileBusy(int timeoutMs)
{
    return bool(waitWhile([this] { return m_busy; }, timeoutMs, this));
}

void WebBrowser::runJavaScript(
    const QString& script, const QString& source, const std::function<void(const QVariant&)>& done)
{
    const QPointer<WebBrowser> self(this);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, source, done](const QVariant& result) {
        if (!done || !self || self->m_closing)
            return;
        atErrorBoundary(source, [&] { done(result); });
    });
}
