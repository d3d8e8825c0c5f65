#pragma once

#include "writer/ResearchStore.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class ResearchView;

// The writer's research: from the keyword box through the web search, the page fetches with
// their progress display, the harvest and the ranking into the sentence and sub-topic lists.
// It runs synchronously; while a page is fetched, events are handled and the progress timer
// ticks. One object lives as long as the writer window, and the progress timer keeps its
// pace from run to run.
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
    int progressValue() const { return m_progressValue; }
    int progressTarget() const { return m_progressTarget; }

    // Pages whose text reaches this length are counted but not extracted.
    static constexpr qsizetype PageLengthLimit = 200000;
    // No page beyond the length limit needs more bytes than this, in any common encoding.
    static constexpr qint64 PageByteCap = 1024 * 1024;

private:
    // Fetches one result page, stores what its extraction yields and counts it; whatever
    // fails, the page is counted.
    void Start(const QString& url);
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
    int m_urlIndex = 0;
    int m_urlCount = 0;
    int m_pagesDone = 0;
    QString m_searchFailure;
    ResearchStore* m_store = nullptr;
};
