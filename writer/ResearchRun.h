#pragma once

#include "platform/Http.h"
#include "writer/ResearchStore.h"

#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class ResearchView;

// The writer's research: from the keyword box through the web search, the page fetches with
// their progress display, the harvest and the ranking into the sentence and sub-topic lists.
// It runs synchronously; while the search and the pages are fetched, events are handled, the
// progress timer ticks and the stop button ends the waiting. One object lives as long as the writer window, and
// the progress timer keeps its pace from run to run.
class ResearchRun final : public QObject {
    Q_OBJECT

public:
    struct Timeouts {
        int searchMs = 30000;
        int pageMs = 30000;
    };

    // `progressTimer` is the window's progress timer (the stop button stops it); `online`
    // answers whether the computer is connected.
    ResearchRun(ResearchView& view, QTimer& progressTimer, std::function<bool()> online, QObject* parent = nullptr);

    void setTimeouts(const Timeouts& timeouts) { m_timeouts = timeouts; }

    // The research button and the Enter key in the keyword box.
    void researchClick();
    // The sub-topic list's two search commands.
    void furtherSearch();
    void newSearch();
    // The stop button: the progress stops, and so does the search or the fetch phase under way.
    // A stopped search lists nothing and says nothing; of a stopped fetch phase the pages that
    // arrived are kept, the others are dropped, and the run goes on with its harvest at once.
    void stop();
    int progressValue() const { return m_progressValue; }
    int progressTarget() const { return m_progressTarget; }

    // Pages whose text reaches this length are counted but not extracted.
    static constexpr qsizetype PageLengthLimit = 200000;
    // No page beyond the length limit needs more bytes than this, in any common encoding.
    static constexpr qint64 PageByteCap = 1024 * 1024;
    // Result pages fetched at the same time; the others wait for one of them to end.
    static constexpr int PagesAtOnce = 4;

private:
    // Starts fetching one result page; when it ends, storePage takes it.
    void Start(const QString& url, int urlIndex);
    // Stores what the page's extraction yields under its index, so the harvest reads the pages
    // in their list order whenever each arrived, and counts the page; whatever failed, the
    // page is counted.
    void storePage(int urlIndex, const Http::Reply& reply);
    void startWaitingPages();
    bool askToSaveChanges(); // false when the user cancels
    void searchResults(const QString& query);
    void fetchResultPages(ResearchStore& store);
    void countPage();
    void progressTick();
    void finish();

    ResearchView& m_view;
    std::function<bool()> m_online;
    Timeouts m_timeouts;
    QTimer& m_progressTimer;
    int m_progressValue = 0;
    int m_progressTarget = 0;

    // State of the run in progress.
    QStringList m_resultUrls;
    QList<int> m_waitingPages; // URL indexes not yet started
    QHash<Http::Fetch*, int> m_fetches; // the pages under way, with their URL indexes
    Http::Fetch* m_search = nullptr; // the search request while it is under way
    bool m_searchStopped = false;
    QEventLoop* m_fetchPhase = nullptr; // runs while pages are fetched
    int m_urlCount = 0;
    int m_pagesDone = 0;
    QString m_searchFailure;
    ResearchStore* m_store = nullptr;
};
