#pragma once

#include "autofill/PagePort.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <optional>

class QTimer;
class QWebChannel;
class QWebEnginePage;

namespace Autofill {

class PageLoads;

// The page port on a live page of Qt WebEngine. Its scripts run in an isolated world, so the
// page's own scripts neither see nor change them; the click sink reaches the program over a
// web channel that exists in that world only and offers nothing but the click, the news that
// the user sent a form, and what the page did after the program's click: the requests of its
// scripts that carried the article, their answers, the changes of its rendered text. A small
// script in the page's own world tells the isolated world of the requests, by an event whose
// name the page cannot know.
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
    void forgetClick() override;

    // The click sink's channel is connected in the current document (a moment after it loads).
    bool isSinkConnected();

    // The longest one script may take before the step counts as failed.
    static constexpr int scriptWaitMs = 10000;
    // How long after a click that set out no form (none went through its submit event) the
    // page's script may take to send it: to start loading a page of the directory's site, or a
    // request to that site that carries the article.
    static constexpr int sendWaitMs = 1500;

private:
    // A request of the page's scripts that carried the article to the directory's site after
    // the click watched; times are the page's own (milliseconds from its start).
    struct ArticleRequest {
        double sentAt = 0;
        bool beacon = false; // its answer never reaches the page
        std::optional<double> answeredAt; // from when the page could read the answer
    };

    // How long the answer to a sent form may take to come (the setting LateResultWaitSeconds),
    // counted from the send: also how long a script that stopped the form's submit event may
    // take to send it itself.
    static int answerWaitMs();
    QVariant runScript(const QString& script);
    // What became of the form of a click the page answered with `answer`; throws FormNotSent
    // when it was not sent.
    void settleClick(const QVariantMap& answer, int sinkCallsBefore);
    // Whether the page sent the directory's site a form within `ms` of the click.
    bool sentWithin(int ms);
    bool sent() const;
    // A form sent by a request of the page's scripts, with no page loading: waits until the
    // page shows its answer, or the answer wait from the send runs out.
    void awaitAnswerInPlace();

    // From a click that set out a form the browser did not send, until the next click, another
    // document or forgetClick: a request of the page's scripts that carries the article to the
    // directory's site sends the form, whenever it comes. Once its answer is in and the page's
    // rendered text has changed since (for a beacon, since the send), or once the answer wait
    // from the send has run out with the answer in, the page as it stands is the answer: it
    // emits answeredInPlace, once.
    void watchClick(const QUrl& directory);
    void endWatch();
    bool awaitsAnswer() const; // the article went, and the answer wait has not run out
    void articleSent(const QUrl& address, bool beacon, double at);
    void requestAnswered(const QUrl& address, double startedAt, double at);
    void textChanged(double at);
    void showAnswerOnceWritten();
    void answerDue();
    void showAnswer();
    void stopWatchingText();

    QPointer<QWebEnginePage> m_page;
    QWebChannel* m_channel;
    QPointer<PageLoads> m_loads; // the page's: it goes with the page
    QUrl m_watched; // the address of the directory whose click is watched; empty: none
    QHash<QUrl, ArticleRequest> m_articleRequests; // since the last click
    double m_textChangedAt = -1; // the last change of the rendered text since the last click
    QTimer* m_answerDue; // the answer wait, from the first request that carried the article
    bool m_pastDue = false; // it ran out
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
    Q_INVOKABLE void articleSent(const QString& address, bool beacon, double at);
    Q_INVOKABLE void requestAnswered(const QString& address, double startedAt, double at);
    Q_INVOKABLE void textChanged(double at);

private:
    LivePage* m_port;
};

} // namespace Autofill
