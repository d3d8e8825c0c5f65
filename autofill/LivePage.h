#pragma once

#include "autofill/PagePort.h"

#include <QPointer>
#include <QVariant>

class QWebChannel;
class QWebEnginePage;

namespace Autofill {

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

private:
    QVariant runScript(const QString& script);

    QPointer<QWebEnginePage> m_page;
    QWebChannel* m_channel;
    int m_sinkCalls = 0;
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
