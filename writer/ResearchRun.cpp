/*
 * Runs one research synchronously from the keyword box to the filled lists. researchClick checks
 * for unsaved work, the keyword, the search key and the connection; searchResults then gets the
 * result URLs, and fetchResultPages fetches their pages a few at a time inside a nested event
 * loop, each page passing through storePage into a ResearchStore. The harvest and the ranking then
 * fill the sentence and sub-topic lists, and finish restores the button. m_search and m_fetchPhase
 * are set only while their phase waits, which tells stop what to abort; countPage raises the
 * progress target and progressTick moves the bar toward it one step per timer tick.
 */
#include "writer/ResearchRun.h"

#include "platform/Failure.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "writer/PageText.h"
#include "writer/ResearchView.h"
#include "writer/SentenceRanking.h"
#include "writer/WebSearch.h"

#include <QUrl>

namespace {

const QString UnsavedChanges
    = QStringLiteral("There are unsaved changes in your Project.\r\nDo you want to save them?");
const QString EnterKeyword = QStringLiteral("Please enter the keyword.");
const QString Offline
    = QStringLiteral("No Internet Connection Detected. Please check your connection settings to proceed.");
const QString NoResults = QStringLiteral("No Results were found. Please try another keyword.");

// numerator / denominator rounded to the nearest whole number, halves to the even one.
int roundHalfEven(int numerator, int denominator)
{
    // Expects a positive denominator. Example: 5/2 gives quotient 2 and twice remainder 2, equal
    // to the denominator with an even quotient, so 2; 7/2 gives quotient 3, odd, so 4; 7/3 gives
    // twice remainder 2, below 3, so 2.
    const int quotient = numerator / denominator;
    const int twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

} // namespace

ResearchRun::ResearchRun(ResearchView& view, QTimer& progressTimer, std::function<bool()> online, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_online(std::move(online))
    , m_progressTimer(progressTimer)
{
    connect(&m_progressTimer, &QTimer::timeout, this, &ResearchRun::progressTick);
}

// A Yes whose save fails asks again rather than going on; No goes on unsaved, and any other answer
// stops the caller.
bool ResearchRun::askToSaveChanges()
{
    for (;;) {
        switch (Messages::askYesNoCancel(UnsavedChanges)) {
        case Messages::Yes:
            if (m_view.saveProject())
                return true;
            break;
        case Messages::No:
            return true;
        default:
            return false;
        }
    }
}

void ResearchRun::researchClick()
{
    m_view.setStopEnabled(true);
    // Only a non-empty sentence list with unsaved changes needs the question; a cancel returns
    // before anything else changes, though the stop button is already enabled.
    if (m_view.sentenceRowCount() > 0 && m_view.hasUnsavedChanges() && !askToSaveChanges())
        return;
    m_view.clearResearchHover();
    m_view.setResearchPicture(QStringLiteral("search_disabled.bmp"));
    // An empty keyword restores the button directly, without finish, so the sub-topic list is left
    // untouched.
    if (m_view.keyword().isEmpty()) {
        Messages::showOk(EnterKeyword);
        m_view.focusKeyword();
        m_view.setResearchPicture(QStringLiteral("btn_search_rollover.bmp"));
        m_view.enableResearch();
        return;
    }
    // Without an account key the search service refuses every search, offline or not.
    if (const QString unset = Settings::searchKeyUnset(); !unset.isEmpty()) {
        Messages::showOk(unset);
        finish();
        return;
    }
    if (!m_online()) {
        Messages::showOk(Offline);
        finish();
        return;
    }

    m_view.lockForResearch(true);
    m_progressTimer.start();
    // The keyword is cleaned in the box itself before the search; the ranking gets that cleaned
    // text trimmed, and the query replaces its spaces with '+'.
    m_view.setKeyword(PageText::CleanSearchKeyword(m_view.keyword()));
    m_view.showProgress(true);
    // The bar claims nothing before this run's first page is in.
    m_progressValue = 0;
    m_progressTarget = 0;
    m_pagesDone = 0;
    m_view.setProgress(0, QStringLiteral("Please Wait, while searching..."));
    const QString researchKeyword = PageText::trimSpaces(m_view.keyword());
    searchResults(QString(m_view.keyword()).replace(QLatin1Char(' '), QLatin1Char('+')));

    ResearchStore store;
    // Blocks here, handling events, until every page has ended or stop ends the phase.
    fetchResultPages(store);
    QStringList subTopics = m_view.subTopics();
    // The count before the harvest, so a run that lists nothing can drop exactly what the harvest
    // appended.
    const qsizetype notedSubTopics = subTopics.size();
    m_progressTimer.stop();
    Harvest harvest;
    // What the harvest did before it failed stays; the run goes on.
    continueAfterFailure(
        [&] { store.HarvestResearch(m_view.keyword(), m_urlCount + 1, subTopics, m_view.languageTicks(), harvest); });
    m_view.setSubTopics(subTopics);
    m_view.showProgress(false);
    m_view.lockForResearch(false);
    m_view.clearResearchHover();

    m_view.setStopEnabled(false);
    m_view.appendSentences(
        RankSentencePool(researchKeyword, harvest.sentencePool, m_resultUrls, m_view.sentenceLimit()));
    m_resultUrls.clear();
    if (m_view.sentenceRowCount() == 0) {
        // A run that lists nothing takes back what its harvest added.
        subTopics.resize(std::min(subTopics.size(), notedSubTopics));
        m_view.setSubTopics(subTopics);
        harvest.researchFound = false;
    }
    // The completion notice only for a research that found something: never beside a failure.
    // A search the user stopped needs no word, and completed nothing.
    if (!m_searchStopped && !harvest.researchFound)
        Messages::showOk(m_searchFailure.isEmpty() ? NoResults : m_searchFailure);
    else if (!m_searchStopped)
        m_view.showCompletionNotice();
    finish();
}

void ResearchRun::searchResults(const QString& query)
{
    // Each search starts with no results and no failure, so a failed or stopped search hands
    // fetchResultPages an empty list and it starts nothing.
    m_resultUrls.clear();
    m_searchFailure.clear();
    m_searchStopped = false;
    try {
        // Only SearchError is caught here; its text later replaces the no-results notice, and
        // other exceptions pass to the caller.
        Http::Fetch search(SearchRequest(query, m_timeouts.searchMs));
        // m_search points at this stack object only while Http::wait handles events, the only time
        // stop can reach it.
        m_search = &search;
        const Http::Reply reply = Http::wait(search);
        m_search = nullptr;
        // A stopped search's reply is dropped, so the run lists nothing.
        if (!m_searchStopped)
            m_resultUrls = ExtractResultUrls(SearchAnswer(reply));
    } catch (const SearchError& e) {
        m_searchFailure = e.text();
    }
}

void ResearchRun::fetchResultPages(ResearchStore& store)
{
    const QString skippedHost = Settings::value(Settings::Key::SkippedHost);
    m_store = &store;
    // URL indexes run from 1, the numbering the page files and the harvest use; a URL containing
    // the skipped-host setting is never queued, so it is neither fetched nor counted.
    m_urlCount = int(m_resultUrls.size());
    m_waitingPages.clear();
    for (int urlIndex = 1; urlIndex <= m_urlCount; ++urlIndex) {
        if (skippedHost.isEmpty() || !m_resultUrls.at(urlIndex - 1).contains(skippedHost))
            m_waitingPages.append(urlIndex);
    }
    QEventLoop phase;
    m_fetchPhase = &phase;
    startWaitingPages();
    // The loop is entered only with a fetch under way: without one no finished signal would arrive
    // to quit it.
    if (!m_fetches.isEmpty())
        phase.exec();
    m_fetchPhase = nullptr;
    m_store = nullptr;
}

void ResearchRun::startWaitingPages()
{
    // Tops the fetches up to PagesAtOnce; it runs at the start and after each page ends, so
    // waiting pages start in list order as slots free.
    while (m_fetches.size() < PagesAtOnce && !m_waitingPages.isEmpty()) {
        const int urlIndex = m_waitingPages.takeFirst();
        Start(m_resultUrls.at(urlIndex - 1), urlIndex);
    }
    // With nothing under way or waiting the fetch phase ends; outside a phase m_fetchPhase is null
    // and nothing is quit.
    if (m_fetches.isEmpty() && m_fetchPhase)
        m_fetchPhase->quit();
}

void ResearchRun::Start(const QString& url, int urlIndex)
{
    Http::Request request;
    request.url = QUrl(withAmpersandsDecoded(url));
    // A result on this machine or a local network could make research reach the user's router
    // or local services: only the search service's own server, which the settings name, is
    // fetched there. A name counts by the address it resolves to (the hosts file may point it
    // at this machine).
    const QUrl api(Settings::value(Settings::Key::SearchApiUrl));
    // mayFetch judges the host name and mayConnect the address it resolves to; a page passes each
    // only when it is not local or shares the search API's origin.
    request.mayFetch
        = [api](const QUrl& page) { return !Http::isLocalNetworkHost(page.host()) || Http::sameOrigin(page, api); };
    request.mayConnect = [api](const QUrl& page, const QHostAddress& address) {
        return !Http::isLocalNetworkAddress(address) || Http::sameOrigin(page, api);
    };
    request.timeoutMs = m_timeouts.pageMs;
    request.maxBytes = PageByteCap;
    // Parented to this run, and deleted later in its finished handler, since that handler runs
    // inside the fetch's own signal.
    auto* fetch = new Http::Fetch(request, this);
    m_fetches.insert(fetch, urlIndex);
    connect(fetch, &Http::Fetch::finished, this, [this, fetch] {
        fetch->deleteLater();
        // take removes the fetch from the hash before its page is stored, so startWaitingPages
        // sees its slot free.
        storePage(m_fetches.take(fetch), fetch->reply());
        startWaitingPages();
    });
}

void ResearchRun::storePage(int urlIndex, const Http::Reply& reply)
{
    // A page that cannot be fetched, extracted or stored contributes nothing.
    continueAfterFailure([&] {
        const QString page = reply.text();
        // A failed reply, or a text of PageLengthLimit characters or more, skips extraction but is
        // still counted.
        if (reply.ok() && page.size() < PageLengthLimit) {
            const QString extracted = PageText::ExtractPageText(page);
            // The extracted text holds the meta keywords before the divider and the sentences
            // after it; without a divider nothing is stored.
            const qsizetype divider = extracted.indexOf(PageText::KeywordDivider, 0, Qt::CaseInsensitive);
            if (extracted.size() > PageText::KeywordDivider.size() && divider >= 0)
                m_store->SaveResearchPage(
                    extracted.left(divider), extracted.mid(divider + PageText::KeywordDivider.size()), urlIndex);
        }
    });
    countPage();
}

void ResearchRun::stop()
{
    m_progressTimer.stop();
    // During the search only the request is aborted; the flag makes searchResults drop its reply.
    if (m_search) {
        m_searchStopped = true;
        m_search->abort();
        return;
    }
    // Outside both phases only the progress timer stops.
    if (!m_fetchPhase)
        return;
    m_waitingPages.clear();
    for (Http::Fetch* fetch : m_fetches.keys()) {
        // Disconnecting first keeps an aborted fetch from reaching storePage, so its page is
        // neither stored nor counted.
        fetch->disconnect(this);
        fetch->abort();
        fetch->deleteLater();
    }
    m_fetches.clear();
    // Quitting the loop returns fetchResultPages, and the run goes on to its harvest.
    m_fetchPhase->quit();
}

void ResearchRun::countPage()
{
    // Runs only after a page fetch ended, so m_urlCount is at least one. The +1 keeps the target a
    // page ahead: with 10 URLs the first page sets round(100*2/10) = 20 and the ninth 100, which
    // speeds the timer to 80 ms.
    ++m_pagesDone;
    m_progressTarget = roundHalfEven(100 * (m_pagesDone + 1), m_urlCount);
    if (m_progressTarget == 100)
        m_progressTimer.setInterval(80);
}

void ResearchRun::progressTick()
{
    // One percent per tick, never past the target nor past 100, even when the target lies beyond
    // it.
    if (m_progressValue < m_progressTarget && m_progressValue < 100) {
        ++m_progressValue;
        m_view.setProgress(m_progressValue, QStringLiteral("Searching... %1% Completed...").arg(m_progressValue));
    }
    // At 100 the label changes, and it is set again on each later tick.
    if (m_progressValue == 100)
        m_view.setProgress(m_progressValue, QStringLiteral("Completed, Please Wait..."));
}

void ResearchRun::finish()
{
    // Also ends runs that stopped before searching; the section words go ahead of the sub-topics
    // unless they already head them.
    m_view.setResearchPicture(QStringLiteral("btn_search.bmp"));
    QStringList subTopics = m_view.subTopics();
    AddFirstFiveItems(subTopics, m_view.languageTicks());
    m_view.setSubTopics(subTopics);
}

void ResearchRun::furtherSearch()
{
    m_view.setStopEnabled(true);
    // The selected sub-topic becomes the keyword within the current project; markSubTopicSearch
    // and the first-row selection follow even when researchClick returned early.
    m_view.setKeyword(m_view.selectedSubTopic());
    researchClick();
    m_view.markSubTopicSearch();
    if (m_view.sentenceRowCount() > 0)
        m_view.selectFirstSentence();
}

void ResearchRun::newSearch()
{
    m_view.setStopEnabled(true);
    // Asked before newProject discards the project; a cancel keeps both the project and the
    // keyword.
    if (m_view.sentenceRowCount() > 0 && m_view.hasUnsavedChanges() && !askToSaveChanges())
        return;
    const QString subTopic = m_view.selectedSubTopic();
    m_view.newProject();
    m_view.setKeyword(subTopic);
    researchClick();
    m_view.markSubTopicSearch();
    if (m_view.sentenceRowCount() > 0)
        m_view.selectFirstSentence();
}
