#include "platform/WebBrowser.h"

#include "platform/ErrorBoundary.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Wait.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>

namespace {

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The page with the browser's own answers to what a page may ask of the program.
class BrowserPage final : public QWebEnginePage {
public:
    BrowserPage(QWebEngineProfile* profile, const WebBrowser& browser)
        : QWebEnginePage(profile, nullptr)
        , m_browser(browser)
    {
    }

protected:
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
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || isWebAddress(url) || url == QUrl(Settings::homePageUrl())
            || url == QUrl(QStringLiteral("about:blank"));
    }

private:
    const WebBrowser& m_browser;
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
    , m_page(new BrowserPage(profile(programName), *this))
{
    m_page->setParent(this);
    refuseWhatPagesAsk(m_page);
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_busy = true; });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) { emit ProgressChange(percent, 100); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] {
        m_busy = false;
        emit DownloadComplete();
    });
}

WebBrowser::~WebBrowser()
{
    // The page answers its pending scripts as it goes; none of those answers may run now.
    m_closing = true;
    delete m_page;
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
    m_busy = true;
    m_page->load(QUrl(address));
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

bool WebBrowser::waitWhileBusy(int timeoutMs)
{
    return waitWhile([this] { return m_busy; }, timeoutMs, this);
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
