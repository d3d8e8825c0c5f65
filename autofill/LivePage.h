#pragma once

#include "autofill/PagePort.h"

#include <QPointer>
#include <QVariant>

class QWebChannel;
class QWebEnginePage;

namespace Autofill {

class ScriptRequests;

// The page port on a live page of Qt WebEngine. Its scripts run in an isolated world, so the
// page's own scripts neither see nor change them; the click sink reaches the program over a
// web channel that exists in that world only and offers nothing but the click and the news
// that the user sent a form.
class LivePage final : public PagePort {
    Q_OBJECT

public:
    // Set up before the page loads what it is to fill. The page is not owned.
    explicit LivePage(QWebEnginePage* page, QObject* parent = nullptr);

    PageSnapshot snapshot() override;
    int currentDocument() override;
    void apply(const PageStep& step) override;
    // The check goes to the browser the page belongs to; a page of no WebBrowser has none.
    void checkFormSubmissions(const FormCheck& allowed) override;

    // The click sink's channel is connected in the current document (a moment after it loads).
    bool isSinkConnected();

    // The longest one script may take before the step counts as failed.
    static constexpr int scriptWaitMs = 10000;
    // How long after a click that set out no form the page's script may take to send it: to
    // start loading a page, or a request to the directory's site.
    static constexpr int sendWaitMs = 1500;

private:
    QVariant runScript(const QString& script);
    // What became of the form of a click the page answered with `answer`; throws FormNotSent
    // when it was not sent. `loadStarted` turns true when a page starts loading.
    void settleClick(const QVariantMap& answer, int sinkCallsBefore, const bool& loadStarted);

    QPointer<QWebEnginePage> m_page;
    QWebChannel* m_channel;
    QPointer<ScriptRequests> m_requests; // the page's: it goes with the page
    int m_sinkCalls = 0;
    int m_loadRead = 0; // the browser's load whose page was snapshot last
    friend class ClickSink;
};

// The one object the page's isolated world can call.
class ClickSink final : public QObject {
    Q_OBJECT

public:
    explicit ClickSink(LivePage* port);

    Q_INVOKABLE void click();
    Q_INVOKABLE void userSent(int document);

private:
    LivePage* m_port;
};

} // namespace Autofill
