#pragma once

#include "platform/Failure.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWebEnginePage;
class QWebEngineProfile;

// The embedded browser of both submission windows, built on a page without a view: the window
// that shows it sets `page()` on a QWebEngineView, and Trevalle lays it out in an
// UnshownWindow. Every browser of one program shares that program's own persistent profile
// in the program folder ("browser/<program>"): Chromium locks a profile per process, so
// Velloric and Trevalle each pass their own name.
//
// Safe by default: only http and https addresses are navigated to (the configured home page
// may also be a file of the program folder), certificate errors are rejected, permission
// requests are denied, downloads and external protocols are refused. A form is sent only
// where the form check allows.
class WebBrowser final : public QObject {
    Q_OBJECT

public:
    // An address the browser will not open.
    class Refused : public Failure {
    public:
        using Failure::Failure;
    };

    explicit WebBrowser(const QString& programName, QObject* parent = nullptr);
    ~WebBrowser() override;

    // Starts loading `address` and returns at once. Anything but an http or https address is
    // refused: Refused is thrown and nothing is loaded.
    void Navigate(const QString& address);
    // Loads the home page of the settings (Velloric.ini).
    void GoHome();
    // These do nothing when there is nothing to do (no earlier page, no load running).
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();

    // True from a navigation's start until its document has loaded or the load has ended
    // (stopped or failed). The page's images and other parts may still be on their way: a
    // page is read and filled without them, so one that never arrives holds up nothing.
    bool Busy() const { return m_busy; }
    QString LocationURL() const;
    // The HTTP error status (400 and up) the server answered the shown page's load with; 0 when it
    // answered none, or when that load has not ended yet.
    int httpErrorStatus() const { return m_httpErrorStatus; }
    // The loads started so far: a load's number while it is under way and once it ended.
    int loads() const { return m_loads; }
    // An HTTP status with its standard reason phrase ("404 Not Found"); the number alone for one
    // that has none.
    static QString statusInWords(int status);

    // While true, the page's JavaScript dialogs (alert, confirm, prompt) are not shown: alert
    // is dismissed, confirm and prompt are answered with cancel.
    bool Silent = false;

    // Handles events while Busy, for at most `timeoutMs`; false when the browser is still busy
    // or went meanwhile. The caller must not touch anything that may have gone with it.
    bool waitWhileBusy(int timeoutMs);

    // Runs `script` in the page's isolated world. `done` gets the script's result, at an error
    // boundary named `source`: a failure it throws is logged and shown, the program goes on.
    // `done` is never called once the browser is gone.
    void runJavaScript(
        const QString& script, const QString& source, const std::function<void(const QVariant&)>& done = {});

    QWebEnginePage* page() const { return m_page; }
    // The browser whose page `page` is; null for a page of no browser.
    static WebBrowser* of(QWebEnginePage* page);

    // Decides, in the page's navigation request, whether a form of the page at `from` (the
    // page shown) may be sent to `to`; a form it refuses is not sent, however a script sent
    // it. None: every form may be sent.
    using FormCheck = std::function<bool(const QUrl& from, const QUrl& to)>;
    void setFormCheck(const FormCheck& check) { m_formCheck = check; }
    bool formMaySend(const QUrl& from, const QUrl& to) const { return !m_formCheck || m_formCheck(from, to); }

    // The folder of the program's profile.
    static QString profilePath(const QString& programName);

signals:
    // Once per load: when its document has loaded, or when the load ended without one
    // (stopped or failed).
    void DownloadComplete();
    // The load of number `load` (loads()) ended with the HTTP error `status`: often after its
    // document was read, since the engine tells the status only as the load ends.
    void HttpError(int status, int load);
    // The load's progress: `progress` out of `progressMax`.
    void ProgressChange(int progress, int progressMax);

private:
    static QWebEngineProfile* profile(const QString& programName);
    void load(const QString& address);
    void navigationStarted();
    void documentLoaded();

    QWebEnginePage* m_page;
    bool m_busy = false;
    bool m_documentPending = false; // a load has started and its document has not loaded yet
    QUrl m_placeAwaited; // the other place in the page shown that a load moves to; empty: none
    int m_httpErrorStatus = 0;
    int m_loads = 0;
    bool m_closing = false;
    FormCheck m_formCheck;
};
