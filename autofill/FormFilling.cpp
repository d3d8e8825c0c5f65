#include "autofill/FormFilling.h"

#include "autofill/AutoSubmitChoices.h"
#include "autofill/FieldMatching.h"
#include "autofill/PagePort.h"
#include "platform/ErrorBoundary.h"
#include "platform/Failure.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "store/Class1.h"
#include "store/Shared.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace Autofill {

namespace {

    enum class Sending { Other, Login, Article, PenName };

    // What the plan puts into a form.
    struct FormContent {
        bool login = false; // the directory's user name or password
        bool article = false; // a value of the article or the account
        bool penName = false;
    };

    // By form (its index; -1 for fields outside a form): the form, not the address it sends
    // to, is what a click sends, and a login form may send to the article form's address. A
    // choice of a list is no value put in: a list always holds one.
    QHash<int, FormContent> contentOf(const QList<FillStep>& steps, const PageSnapshot& page)
    {
        QHash<int, FormContent> forms;
        for (const FillStep& step : steps) {
            if (step.key.isEmpty() || step.page.kind != PageStep::Kind::SetValue)
                continue;
            FormContent& form = forms[page.elements.value(step.page.element).form];
            if (step.key == QLatin1String("Penname"))
                form.penName = true;
            else if (isLoginKey(step.key))
                form.login = true;
            else
                form.article = true;
        }
        return forms;
    }

    // What a click sends with its form: the pen name when a pen name went in (the form comes
    // back, for the article), the article when a value of the article went in, the login when
    // only the login went in or the click is the login button's, else something else.
    Sending sendingOf(const FillStep& click, const QHash<int, FormContent>& forms, const PageSnapshot& page)
    {
        const FormContent form = forms.value(page.elements.value(click.page.element).form);
        if (form.penName)
            return Sending::PenName;
        if (form.article)
            return Sending::Article;
        return form.login || click.logsIn ? Sending::Login : Sending::Other;
    }

    // The page asks for the directory's login: the plan fills a form with the login alone, or
    // presses a login button.
    bool asksForLogin(const QList<FillStep>& steps, const QHash<int, FormContent>& forms)
    {
        return std::any_of(steps.begin(), steps.end(), [](const FillStep& step) { return step.logsIn; })
            || std::any_of(forms.begin(), forms.end(),
                [](const FormContent& form) { return form.login && !form.article && !form.penName; });
    }

    // A form of the page gets a value of the article: the article form is on the page.
    bool offersArticleForm(const QHash<int, FormContent>& forms)
    {
        return std::any_of(forms.begin(), forms.end(), [](const FormContent& form) { return form.article; });
    }

    bool plansEnd(const QList<FillStep>& steps)
    {
        return std::any_of(steps.begin(), steps.end(),
            [](const FillStep& step) { return step.kind == FillStep::Kind::EndAutomaticMode; });
    }

    bool isHook(const FillStep& step)
    {
        return step.kind == FillStep::Kind::Page && step.page.kind == PageStep::Kind::HookClickSink;
    }

    bool isTick(const FillStep& step)
    {
        return step.kind == FillStep::Kind::Page && step.page.kind == PageStep::Kind::Tick;
    }

    bool isLeftEmpty(const FillStep& step)
    {
        return step.kind == FillStep::Kind::RecordFormLeftEmpty || step.kind == FillStep::Kind::RecordFormCovered
            || step.kind == FillStep::Kind::RecordLoginLeftEmpty || step.kind == FillStep::Kind::RecordLoginCovered;
    }

    bool saysLoginFailed(const PageSnapshot& page)
    {
        return std::any_of(page.elements.begin(), page.elements.end(),
            [](const PageElement& element) { return element.shows(ResultText::loginFailed); });
    }

    const char* const loginRefusedNotice = "The directory's site refused its login, so its form is not filled again. "
                                           "Check the user name and password kept for the directory, then open it "
                                           "again.";
    const char* const loginCoveredNotice = "Something on the page covers the user name or password field of the "
                                           "directory's login, so it was not filled. Close what covers it, then press "
                                           "Fill Form.";

} // namespace

FormFilling::FormFilling(FillTargetAdapter& window, ResultRecorder& recorder, const FillFlavour& flavour,
    const SiteRenames& renames, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_recorder(recorder)
    , m_flavour(flavour)
    , m_renames(renames)
    , m_outcomes(flavour.userAtWindow)
{
}

void FormFilling::setPort(PagePort* port)
{
    if (m_port)
        disconnect(m_port, nullptr, this, nullptr);
    m_port = port;
    if (port) {
        // The page calls in here; nothing above catches what HTML_Click throws.
        connect(port, &PagePort::clicked, this,
            [this] { atErrorBoundary(QStringLiteral("HTML_Click"), [this] { m_window.HTML_Click(); }); });
        connect(port, &PagePort::userSent, this, &FormFilling::userSent);
        connect(port, &PagePort::answeredInPlace, this, &FormFilling::DownloadComplete);
        connect(port, &PagePort::httpErrorKnown, this, &FormFilling::httpErrorKnown);
        port->checkFormSubmissions([alive = QPointer<FormFilling>(this)](const QUrl& from, const QUrl& to) {
            return !alive || alive->formMaySend(from, to);
        });
    }
}

bool FormFilling::awaitsAnswer() const
{
    return std::any_of(m_opened.begin(), m_opened.end(),
        [this](const OpenedDirectory& opened) { return opened.lastSend() > 0 && m_readDocument <= opened.lastSend(); });
}

bool FormFilling::awaitsHeldBackForm() const
{
    return !m_heldBackWait.hasExpired() && !m_opened.isEmpty() && m_opened.last().heldBackFrom > 0
        && m_readDocument <= m_opened.last().heldBackFrom;
}

void FormFilling::directoryOpened(const Opening& opening)
{
    // The page shown now is not this directory's result, whatever its site: the number of
    // its document is taken before anything else changes.
    const QPointer<FormFilling> alive(this);
    const int shown = currentDocument();
    if (!alive)
        return;
    m_successRecorded = false;
    m_login = {};
    // Once the run moves on, a form an earlier directory's page held back is no longer waited
    // for: the pages that come now are the new directory's, and nothing the page left behind
    // does answers for it.
    for (OpenedDirectory& opened : m_opened)
        opened.heldBackFrom = 0;
    if (m_port)
        m_port->forgetClick();
    m_opened.append({ opening, shown, m_documentEntries.value(shown) });
    m_outcomes.opened(opening.directory);
    // A page that has loaded but was not read yet is read now, as a page of the directories
    // before: once the new directory's page is on its way, the old one answers no script.
    if (m_flavour.creditsEarlierDirectories)
        runPending();
}

int FormFilling::currentDocument()
{
    int document = 0;
    continueAfterFailure([&] {
        try {
            if (m_port)
                document = m_port->currentDocument();
        } catch (const WaitStopped&) {
            // The window went or the program is ending: nothing failed.
        }
    });
    return document;
}

void FormFilling::DownloadComplete()
{
    m_pending = true;
    // The run starts from a timer: the browser answers no script while the run would still be
    // inside the browser's own event handling.
    if (!m_running && !m_scheduled) {
        m_scheduled = true;
        QTimer::singleShot(runDelayMs, this, &FormFilling::runPending);
    }
}

void FormFilling::runPending()
{
    m_scheduled = false;
    // The run under way serves a request that came meanwhile; a request served already (when
    // a directory was opened) leaves nothing to do.
    if (m_running || !m_pending)
        return;
    const QPointer<FormFilling> alive(this);
    while (m_pending) {
        m_pending = false;
        m_running = true;
        bool stopped = false;
        continueAfterFailure([&] {
            try {
                run();
            } catch (const WaitStopped&) {
                stopped = true; // the page or the program is going: nothing more is asked of it
            }
        });
        if (!alive)
            return;
        m_running = false;
        if (stopped)
            m_pending = false;
    }
    emit runEnded();
}

void FormFilling::prepareArticle(const Opening& opening)
{
    m_article = {};
    continueAfterFailure(
        [&] { m_article = Store::objShared().GetArticleDetails(opening.article).value_or(Store::Article()); });
    continueAfterFailure([&] { m_account.GetAccInfo(true); });
    if (!m_flavour.categoryStep)
        return;
    // The category chosen for the directory this page was opened for, whichever row the
    // user has clicked since.
    continueAfterFailure([&] {
        const QString category = autoSubmitChoices().categoryFor(opening.directory, opening.article);
        if (!category.isNull())
            m_article.strArticleCategory = category;
    });
}

void FormFilling::run()
{
    // Before any directory is opened no page is one to fill (the home page, the user's
    // browsing): it is not even asked for its number. Such a run, slow on a loaded machine,
    // could otherwise still be waiting for the page's answer when the user starts an automatic
    // run from inside that wait, and every directory's page would queue behind it.
    if (!m_port || m_opened.isEmpty())
        return;
    // Taken before the snapshot: should the page change in between, the snapshot is of a
    // later document than the number says, never of an earlier one.
    // The window and this run may go in any wait below (see AutoSubmit.cpp): nothing of this
    // object is touched after a wait that it did not survive.
    const QPointer<FormFilling> alive(this);
    const int document = currentDocument();
    if (!alive)
        return;
    PageSnapshot page;
    if (!read(page, document))
        return;
    rememberResultTexts(document, page);
    m_readDocument = std::max(m_readDocument, document);
    m_lastRead.reset();
    // A page of no opened directory's site (a redirect, the home page, a page reached by
    // browsing) gets nothing.
    const std::optional<PageOwner> owner = ownerOf(page, document);
    if (!owner)
        return;
    m_documentOwners.insert(document, owner->index);
    if (!page.historyEntry.isEmpty()) {
        m_entryOwners.insert(page.historyEntry, owner->index);
        m_documentEntries.insert(document, page.historyEntry);
    }
    if (owner->current)
        prepareArticle(owner->directory.opening);
    // A result counts only from the answer to a form sent since its directory was opened, once
    // per page, and for the opening whose page sent that form; a page whose own form this run
    // sends is no answer.
    std::optional<PageOwner> answered = answeredBy(page.location, document);
    if (answered && answered->directory.heldBackFrom > answered->directory.sentFrom) {
        heldBackFormSent(answered->index);
        answered = ownerAt(answered->index);
    }
    keepOnlyAnswerTexts(page, answered);
    m_lastRead
        = PageRead { (answered ? answered->directory : owner->directory).opening.directory, answered.has_value() };
    FillInput input;
    input.automatic = m_window.automaticMode();
    input.successRecorded = owner->current && m_successRecorded;
    input.answersOwnClick = answered && answered->directory.sentFrom == answered->directory.articleClickedFrom;
    const OpenedDirectory& directory = owner->directory;
    input.valueOf = [this, &directory](const QString& key) {
        return GetFieldValue(key, { m_article, directory.opening.login, m_account });
    };
    input.directoryAddress = directory.opening.address;
    QList<FillStep> steps = planFormFilling(page, input, m_flavour, m_renames);
    // A click on an input sends its form; a click on a text area only puts the cursor there.
    const auto sends = [&page](const FillStep& step) {
        return step.kind == FillStep::Kind::Page && step.page.kind == PageStep::Kind::Click
            && page.elements.value(step.page.element).tag == QLatin1String("input");
    };
    // A form of lists alone, sent with what they hold, is a form filled too.
    const auto fills = [&sends](const QList<FillStep>& planned) {
        return std::any_of(planned.begin(), planned.end(), [&sends](const FillStep& step) {
            return (step.kind == FillStep::Kind::Page
                       && (step.page.kind == PageStep::Kind::SetValue || step.page.kind == PageStep::Kind::Select))
                || sends(step);
        });
    };
    // The page's own handlers of the rules box may enable fields when it is ticked: those are
    // read, and filled, once it is.
    if (owner->current && tickRulesBoxesFirst(steps, page, directory.opening)) {
        if (!alive)
            return;
        const bool hadForm = fills(steps);
        if (!read(page, document)) {
            // The tick took the page away: it had its form to fill all the same.
            if (alive)
                m_outcomes.pageRead(directory.opening.directory, hadForm);
            return;
        }
        keepOnlyAnswerTexts(page, answered);
        steps = planFormFilling(page, input, m_flavour, m_renames);
        steps.removeIf(isTick);
    }
    const QHash<int, FormContent> forms = contentOf(steps, page);
    // A site may keep its login box beside the article form once the login went through: a
    // page after the login that holds the article form is filled and sent, its login is not.
    const bool loggedIn
        = owner->current && m_login.sentFrom > 0 && document > m_login.sentFrom && offersArticleForm(forms);
    if (owner->current && loginRefusedOn(document, (asksForLogin(steps, forms) && !loggedIn) || saysLoginFailed(page)))
        return;
    m_outcomes.pageRead(directory.opening.directory, owner->current && fills(steps));
    if (page.httpErrorStatus > 0)
        m_outcomes.httpError(m_lastRead->directory, page.httpErrorStatus, m_lastRead->answer);
    bool articleSent = directory.articleSent;
    // The article form, once sent for the opening, is not sent again: a page that still shows it
    // (a script sent it and wrote the answer beside it) may be the answer all the same.
    const bool sendsAgain = owner->current && std::any_of(steps.begin(), steps.end(), [&](const FillStep& step) {
        return sends(step) && !(articleSent && sendingOf(step, forms, page) != Sending::Other);
    });
    const bool mayRecord = answered && document != m_recordedDocument && !sendsAgain;
    // A form left empty beside the article's form this run sends (a login form kept unshown in
    // the page's header) is not why the article did not arrive.
    const bool sendsArticle = owner->current && std::any_of(steps.begin(), steps.end(), [&](const FillStep& step) {
        return sends(step) && sendingOf(step, forms, page) == Sending::Article;
    });
    bool loggingIn = false;
    bool sendDropped = false; // the last form this run was to send was not sent
    bool articleWentOut = false; // this run's click sent the article
    bool formWentOut = false; // this run's click sent a form, which takes the page away
    bool clickSent = false; // the last click planned to send a form was made, and sent it
    for (FillStep step : steps) {
        const bool record
            = step.kind == FillStep::Kind::RecordSuccess || step.kind == FillStep::Kind::RecordAlreadySubmitted;
        if (sends(step))
            clickSent = false;
        // The click sink, and the pause for the page a login click loads, follow their click: the
        // sink takes the browser back to the directory's address at the next click, so hooked on
        // a page whose form did not go, every later click would load that page again.
        if (!clickSent && (isHook(step) || (step.kind == FillStep::Kind::Pause && step.logsIn)))
            continue;
        // An earlier directory's page is only read: its form is not ours to send any more.
        if (!owner->current && !record)
            continue;
        if (record && !mayRecord)
            continue;
        if (record) {
            m_recordedDocument = document;
            m_opened[answered->index].answeredSend = answered->directory.lastSend();
        }
        // The article goes to a directory once per opening: a page that shows its form again
        // after it was sent (a script that sent it and reloads, an answer with the form on it)
        // gets its fields but no click, and waits for a result as any page does.
        const Sending sending = owner->current && sends(step) ? sendingOf(step, forms, page) : Sending::Other;
        // The login button is left alone, with the click sink it would hook: that sink would
        // take the page back to the directory's address at the run's next click.
        if (loggedIn && (sending == Sending::Login || step.logsIn))
            continue;
        // A login sent takes the page away: a form sent after it would cancel it.
        if ((sending != Sending::Other && articleSent) || (loggingIn && sends(step))) {
            // Only a send dropped for the login keeps the automatic mode on: the article, once
            // sent, was this opening's final sending.
            sendDropped = sendDropped || loggingIn;
            continue;
        }
        // The automatic mode ends with the final sending, not with one that did not happen.
        if (step.kind == FillStep::Kind::EndAutomaticMode && sendDropped)
            continue;
        // Once the article went, a form shown again and left empty is not why it did not arrive,
        // nor is a login box kept beside the article form once the login went through.
        if (isLeftEmpty(step) && (articleSent || sendsArticle || loggedIn))
            continue;
        if (sending == Sending::Article) {
            articleSent = true;
            m_opened[owner->index].articleSent = true;
        }
        // A page of an earlier directory is only read: its success marks no row.
        if (!owner->current)
            step.markRow = false;
        else if (step.guarded)
            m_successRecorded = true;
        const Opening& opening = record ? answered->directory.opening : directory.opening;
        StepEnd ended;
        const bool goOn = apply(step, opening, formWentOut, &ended);
        if (!alive)
            return;
        const bool sent = sends(step) && ended.sent;
        // A click that certainly did nothing (the login before it took the page away) sent no
        // article. One the page took was the opening's one sending of the article, whatever the
        // browser did then: a page that holds the form back may send it later, and one the
        // browser refused would be refused again.
        if (ended.untouched && sending == Sending::Article) {
            articleSent = false;
            m_opened[owner->index].articleSent = false;
        }
        if (ended.notSent == FormNotSent::Why::StoppedByPage && sending == Sending::Article) {
            m_opened[owner->index].heldBackFrom = document;
            m_opened[owner->index].heldBackEmpty = step.leftEmpty;
            m_heldBackWait.setRemainingTime(Settings::waitMs(Settings::Key::LateResultWaitSeconds));
        }
        if (!goOn) {
            // The article's page went away under the run's later steps: the automatic mode still
            // ends with that sending, so that its answer is read as a page of a finished run.
            if (articleWentOut && !sendDropped && plansEnd(steps))
                m_window.setAutomaticMode(false);
            return;
        }
        formWentOut = formWentOut || sent;
        if (sent)
            markSent(owner->index, document);
        if (sent && sending == Sending::Article) {
            articleWentOut = true;
            m_opened[owner->index].articleClickedFrom = document;
            m_outcomes.articleSent(directory.opening.directory, step.leftEmpty);
        }
        if (sent && !step.formHoldsArticle)
            m_outcomes.otherFormSent(directory.opening.directory);
        if (sent && sending == Sending::Login) {
            m_login.sentFrom = document;
            loggingIn = true;
        }
        if (sends(step)) {
            sendDropped = ended.untouched || ended.notSent.has_value();
            clickSent = sent;
        }
    }
}

void FormFilling::httpErrorKnown(int status, bool read)
{
    if (read && m_lastRead) {
        m_outcomes.httpError(m_lastRead->directory, status, m_lastRead->answer);
        return;
    }
    // No run read a page of that load for a directory: the browser's own page for an answer
    // with nothing in it, or a page still to be read. It is the current directory's, unless a
    // page of it was read.
    if (!m_opened.isEmpty())
        m_outcomes.unreadPageError(m_opened.last().opening.directory, status);
}

bool FormFilling::read(PageSnapshot& page, int document)
{
    if (!m_port)
        return false;
    const QPointer<FormFilling> alive(this);
    try {
        page = m_port->snapshot();
    } catch (const Failure&) {
        if (!alive)
            throw;
        // Another document took the page's place as it was read (its rules box led away): that
        // one is read by the run its loading asked for. Asked quietly: a page that broke the
        // reading is logged once, below, not again for this question.
        int documentAfter = 0;
        try {
            if (m_port)
                documentAfter = m_port->currentDocument();
        } catch (const Failure&) { // a page that answers nothing, or a wait stopped: no other document known
        }
        if (!alive || (documentAfter != 0 && documentAfter != document))
            return false;
        // A page that loaded but broke the reading: not one that could not be reached.
        if (!m_opened.isEmpty())
            m_outcomes.pageUnreadable(m_opened.last().opening.directory);
        throw;
    }
    // Taken again: a page that changed meanwhile is read by the run its loading asked for.
    if (!alive)
        return false;
    const int documentAfter = currentDocument();
    return alive && documentAfter == document;
}

bool FormFilling::tickRulesBoxesFirst(QList<FillStep>& steps, const PageSnapshot& page, const Opening& opening)
{
    bool ticked = false;
    for (const FillStep& step : steps) {
        if (!isTick(step))
            continue;
        const QPointer<FormFilling> alive(this);
        // The page's handlers of the tick may take the page away: that is no failure.
        const bool goOn = apply(step, opening, true);
        if (!alive)
            return true; // the caller finds the engine gone
        ticked = ticked || !page.elements.value(step.page.element).checked;
        if (!goOn)
            return true; // the caller finds the page gone
    }
    steps.removeIf(isTick);
    return ticked;
}

bool FormFilling::loginRefusedOn(int document, bool asksForLogin)
{
    if (m_login.refused)
        return true;
    if (m_login.sentFrom == 0 || document <= m_login.sentFrom || !asksForLogin) {
        if (asksForLogin)
            m_login.page = document;
        return false;
    }
    m_login.refused = true;
    m_outcomes.loginRefused(m_opened.last().opening.directory);
    tellByHand(loginRefusedNotice);
    return true;
}

void FormFilling::tellByHand(const char* notice)
{
    // An automatic run says so in its summary, Trevalle in its log; by hand, the user is told now.
    if (m_flavour.userAtWindow && !m_window.automaticMode())
        continueAfterFailure([notice] { Messages::showOk(QString::fromUtf8(notice)); });
}

bool FormFilling::formMaySend(const QUrl& from, const QUrl& to) const
{
    return std::none_of(m_opened.begin(), m_opened.end(), [&](const OpenedDirectory& opened) {
        const QUrl site(opened.opening.address);
        return isOnDirectorySite(from, site) && !isOnDirectorySite(to, site);
    });
}

void FormFilling::markSent(int index, int document)
{
    OpenedDirectory& opened = m_opened[index];
    opened.sentFrom = std::max(opened.sentFrom, document);
    m_outcomes.formSent(opened.opening.directory);
}

void FormFilling::rememberResultTexts(int document, const PageSnapshot& page)
{
    QSet<QString> shown;
    for (const PageElement& element : page.elements)
        shown.unite(QSet<QString>(element.phrases.begin(), element.phrases.end()));
    if (!shown.isEmpty())
        m_resultTextsShown.insert(document, shown);
}

void FormFilling::keepOnlyAnswerTexts(PageSnapshot& page, const std::optional<PageOwner>& answered) const
{
    const QSet<QString> before = answered ? m_resultTextsShown.value(answered->directory.sentFrom) : QSet<QString>();
    const QStringList& successes = ResultText::successes();
    const auto noAnswer
        = [&](const QString& phrase) { return answered ? before.contains(phrase) : successes.contains(phrase); };
    for (PageElement& element : page.elements)
        element.phrases.removeIf(noAnswer);
}

void FormFilling::heldBackFormSent(int index)
{
    OpenedDirectory& opened = m_opened[index];
    const int document = std::exchange(opened.heldBackFrom, 0);
    markSent(index, document);
    opened.articleClickedFrom = document;
    m_outcomes.articleSent(opened.opening.directory, opened.heldBackEmpty);
}

void FormFilling::userSent(int document)
{
    // The form was sent for the opening its page was read for; a page no run has read yet is
    // the current directory's when it came after that directory was opened.
    const auto read = m_documentOwners.constFind(document);
    if (read != m_documentOwners.cend())
        markSent(*read, document);
    else if (!m_opened.isEmpty() && document > m_opened.last().lastDocumentBefore)
        markSent(int(m_opened.size()) - 1, document);
    // The user sent the login the run put into a login page.
    if (document == m_login.page)
        m_login.sentFrom = document;
}

FormFilling::PageOwner FormFilling::ownerAt(int index) const
{
    return PageOwner { index, m_opened.at(index), index == m_opened.size() - 1 };
}

std::optional<FormFilling::PageOwner> FormFilling::ownerOf(const PageSnapshot& page, int document) const
{
    if (m_opened.isEmpty())
        return std::nullopt;
    const QUrl location(page.location);
    const int last = int(m_opened.size()) - 1;
    const OpenedDirectory& current = m_opened.last();
    const QUrl currentSite(current.opening.address);
    // Opened at the address the browser showed, the current directory's page loads again in
    // the entry of the history that was shown: it is its own page, whoever it was read for.
    if (!page.historyEntry.isEmpty() && page.historyEntry == current.entryBefore
        && document > current.lastDocumentBefore) {
        if (const std::optional<PageOwner> opened = openedAt(location); opened && opened->current)
            return opened;
    }
    // A page of the history that a run has read keeps the opening it was read for.
    const auto read = m_entryOwners.constFind(page.historyEntry);
    if (!page.historyEntry.isEmpty() && read != m_entryOwners.cend())
        return ownerAt(*read);
    // Where the current directory's own steps lead on its site is its page, also at the
    // address of a directory opened earlier: its login may lead there.
    if (!page.shownAgain && document > current.lastDocumentBefore && isOnDirectorySite(location, currentSite))
        return ownerAt(last);
    // Back to the page of a directory opened earlier: it is that directory's page, not the
    // current one's, whatever site they share. It is read, not filled.
    if (const std::optional<PageOwner> earlier = openedAt(location))
        return earlier;
    if (isOnDirectorySite(location, currentSite))
        return ownerAt(last);
    if (!m_flavour.creditsEarlierDirectories)
        return std::nullopt;
    // A result page that completes after the next directory was opened; the latest
    // directory of that site sent it.
    for (int index = last - 1; index >= 0; --index) {
        if (isOnDirectorySite(location, QUrl(m_opened.at(index).opening.address)))
            return ownerAt(index);
    }
    return std::nullopt;
}

std::optional<FormFilling::PageOwner> FormFilling::openedAt(const QUrl& location) const
{
    for (int index = int(m_opened.size()) - 1; index >= 0; --index) {
        const QString& address = m_opened.at(index).opening.address;
        if (!address.isEmpty() && QUrl(address).matches(location, QUrl::StripTrailingSlash | QUrl::RemoveFragment))
            return ownerAt(index);
    }
    return std::nullopt;
}

std::optional<FormFilling::PageOwner> FormFilling::answeredBy(const QString& location, int document) const
{
    const QUrl page(location);
    std::optional<PageOwner> answered;
    int latestSent = 0;
    for (int index = 0; index < m_opened.size(); ++index) {
        const OpenedDirectory& opened = m_opened.at(index);
        const int sentFrom = opened.lastSend();
        if (sentFrom > latestSent && sentFrom > opened.answeredSend && document > sentFrom
            && document > opened.lastDocumentBefore && isOnDirectorySite(page, QUrl(opened.opening.address))) {
            latestSent = sentFrom;
            answered = ownerAt(index);
        }
    }
    return answered;
}

bool FormFilling::apply(const FillStep& step, const Opening& opening, bool pageMayHaveGone, StepEnd* end)
{
    StepEnd ignored;
    StepEnd& ended = end ? *end : ignored;
    using K = FillStep::Kind;
    switch (step.kind) {
    case K::Page: {
        if (step.page.kind == PageStep::Kind::Click) {
            if (m_clickGate && !m_clickGate(opening.directory))
                return false;
            m_clickSettled.setRemainingTime(clickSettleMs);
            emit clicking(opening.directory);
        }
        const QPointer<FormFilling> alive(this); // the step waits for the page's answer
        bool stopped = false;
        continueAfterFailure([&] {
            try {
                if (m_port) {
                    m_port->apply(step.page);
                    ended.sent = step.page.kind == PageStep::Kind::Click;
                }
            } catch (const WaitStopped&) {
                stopped = true; // no further step goes to the page
            } catch (const PageChanged&) {
                // The rest of the plan was for the page that went, and the page that came asks
                // for a run of its own. Logged once, and only when no form this run sent took
                // the page away: that is how a sent form goes.
                stopped = true;
                ended.untouched = true;
                if (!pageMayHaveGone)
                    throw;
            } catch (const FormNotSent& notSent) {
                // The browser held the form back: the directory's reason says why, no failure.
                ended.notSent = notSent.why;
                m_outcomes.formNotSent(opening.directory, notSent);
            } catch (const StepNotApplied&) {
                ended.untouched = true;
                throw;
            }
        });
        // Counted again from the click's answer: on a loaded machine the page may take long to
        // run the click, and the load it starts must still find the run busy.
        if (alive && step.page.kind == PageStep::Kind::Click)
            m_clickSettled.setRemainingTime(clickSettleMs);
        return alive && !stopped;
    }
    case K::Pause: {
        const QPointer<FormFilling> alive(this);
        const int ms = std::min(step.pauseMs, m_pauseLimitMs);
        if (ms <= 0)
            QCoreApplication::processEvents();
        else
            return !waitWhile([] { return true; }, ms, this).stopped;
        return !alive.isNull();
    }
    case K::MarkRowUnderWay:
        continueAfterFailure([&] { m_window.setMark(opening.directory, RowMark::UnderWay); });
        break;
    case K::RecordSuccess:
        m_outcomes.succeeded(opening.directory);
        continueAfterFailure([&] { m_recorder.recordSuccess(opening, step.markRow); });
        break;
    case K::RecordAlreadySubmitted:
        m_outcomes.alreadySubmitted(opening.directory);
        continueAfterFailure([&] { m_recorder.recordAlreadySubmitted(opening); });
        break;
    case K::RecordFormLeftEmpty:
        m_outcomes.formLeftEmpty(opening.directory);
        break;
    case K::RecordFormSendsElsewhere:
        m_outcomes.formSendsElsewhere(opening.directory);
        break;
    case K::RecordFormCovered:
        m_outcomes.formCovered(opening.directory);
        break;
    case K::RecordLoginLeftEmpty:
        m_outcomes.loginLeftEmpty(opening.directory);
        break;
    case K::RecordLoginNotKept:
        m_outcomes.loginNotKept(opening.directory);
        break;
    case K::RecordLoginCovered:
        m_outcomes.loginCovered(opening.directory);
        tellByHand(loginCoveredNotice);
        break;
    case K::ReturnToDirectoryPage:
        continueAfterFailure([&] { m_window.HTML_Click(); });
        break;
    case K::EndAutomaticMode:
        m_window.setAutomaticMode(false);
        break;
    case K::Completed:
        continueAfterFailure([&] { m_window.showCompleted(); });
        break;
    }
    return true;
}

} // namespace Autofill
