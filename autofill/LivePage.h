#pragma once

#include "autofill/PagePort.h"

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariant>

class QDeadlineTimer;
class QWebChannel;
class QWebEnginePage;

namespace Autofill {

class SiteSends;

// The page port on a live page of Qt WebEngine. Its scripts run in an isolated world, so the
// page's own scripts neither see nor change them; the click sink reaches the program over a
// web channel that exists in that world only and offers nothing but the click, the news that
// the user sent a form and the news that a request of the page's scripts was answered.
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
    // How long after a click that set out no form (none went through its submit event) the
    // page's script may take to send it: to start loading a page of the directory's site, or a
    // request to that site.
    static constexpr int sendWaitMs = 1500;

private:
    // How long the answer to a sent form may take to come (the setting LateResultWaitSeconds):
    // also how long a script that stopped the form's submit event may take to send it itself.
    static int answerWaitMs();
    QVariant runScript(const QString& script);
    // What became of the form of a click the page answered with `answer`; throws FormNotSent
    // when it was not sent.
    void settleClick(const QVariantMap& answer, int sinkCallsBefore);
    // Whether the page sent the directory's site a form within `ms` of the click.
    bool sentWithin(int ms);
    // A form sent by a request of the page's scripts, with no page loading: once the site has
    // answered that request (by `due` at the latest), the page as it stands is the answer.
    void awaitAnswerInPlace(const QDeadlineTimer& due);

    QPointer<QWebEnginePage> m_page;
    QWebChannel* m_channel;
    QPointer<SiteSends> m_sends; // the page's: it goes with the page
    QSet<QUrl> m_answered; // the requests of the page's scripts answered since the last click
    bool m_answerShown = false; // the page showed an answer in itself: its number is to be new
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
    Q_INVOKABLE void requestAnswered(const QString& address);

private:
    LivePage* m_port;
};

} // namespace Autofill
