#pragma once

#include "autofill/DirectoryOutcomes.h"
#include "autofill/FieldMatching.h"
#include "autofill/FillFlavour.h"
#include "autofill/FillPlan.h"
#include "autofill/FillTargetAdapter.h"
#include "autofill/Opening.h"
#include "autofill/ResultRecorder.h"
#include "autofill/SiteRenames.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace Autofill {

class PagePort;

// The run engine of one submission window: every finished download (and the Fill Form
// button) asks for a run; a run snapshots the page, plans the passes and applies the steps
// through the page port, waiting where the plan pauses. A request that arrives while a run
// waits is queued and served when that run has ended, so runs never nest.
class FormFilling final : public QObject {
    Q_OBJECT

public:
    FormFilling(FillTargetAdapter& window, ResultRecorder& recorder, const FillFlavour& flavour,
        const SiteRenames& renames, QObject* parent = nullptr);

    // The page the runs work on; a click that reaches its hooked sink runs HTML_Click.
    void setPort(PagePort* port);

    void DownloadComplete(); // a run soon, or after the run under way
    // A directory was opened: its id, article, submission date and address and its login, as
    // they were read at the opening; its pages get this login and no other, and its results
    // are recorded with this opening's values. Its first success is recorded again, from a page that answers a form
    // sent from now on for it: by the program's click, or by the user. A page that was there before, that the page
    // reached by itself, or whose form the run is about to send, is not a result. Where the flavour credits earlier
    // directories, a page that has loaded but was not read yet is read first, as theirs.
    void directoryOpened(const Opening& opening);
    // A directory was not opened, since its stored login could not be read (DirectoryOutcomes).
    void loginUnread(Store::DirectoryId id, const QString& why = {}) { m_outcomes.loginUnread(id, why); }
    // A run is under way or queued, or a run clicked so lately that the page it loads may
    // not have started yet, or the current directory's page held its form back at the last click
    // and may still send it.
    bool isBusy() const { return m_running || m_pending || !m_clickSettled.hasExpired() || awaitsHeldBackForm(); }
    // A form was sent for an opened directory, or held back by its page's script, and no run has
    // read a page since: the page that answers it may still come, however long the page takes to
    // start loading.
    bool awaitsAnswer() const;
    // The directory opened last, as it was opened; none before the first.
    std::optional<Opening> currentOpening() const
    {
        return m_opened.isEmpty() ? std::nullopt : std::optional(m_opened.last().opening);
    }
    // How far the article got with each opened directory.
    const DirectoryOutcomes& outcomes() const { return m_outcomes; }

    static constexpr int clickSettleMs = 1500;
    // A run starts from a timer of its own, never from inside the browser's event handling.
    static constexpr int runDelayMs = 20;

    // Tests shorten the plan's pauses to at most this.
    void setPauseLimitMs(int ms) { m_pauseLimitMs = ms; }

    // Asked before each click on a page of `directoryId`, from which on its form may have been
    // sent: the click is made only when it answers true, else the run ends there.
    using ClickGate = std::function<bool(Store::DirectoryId directoryId)>;
    void setClickGate(ClickGate gate) { m_clickGate = std::move(gate); }

signals:
    void runEnded();
    // A click on a page of `directoryId` comes next: from here on its form may have been sent.
    void clicking(Store::DirectoryId directoryId);

private:
    struct OpenedDirectory {
        Opening opening;
        int lastDocumentBefore = 0; // the document shown when it was opened
        // Its entry in the browser's history, where a run read it: opened at the address it
        // shows, the page loads again in that entry. "" when not known.
        QString entryBefore;
        // The last document whose form was sent for it, by the program's click or by the
        // user; 0: none. Only a later document is the answer to a submission.
        int sentFrom = 0;
        int answeredSend = 0; // the sentFrom whose answer was recorded: a send is answered once
        // The program clicked to send a form with the article's values in it: from here on no
        // form is sent for this opening, whether that click went through or not.
        bool articleSent = false;
        int articleClickedFrom = 0; // the last document whose article form the program's click sent; 0: none
        // The last document whose article form a script of the page held back at the program's
        // click and had not sent when the wait for it ended: the page may still send it, and a
        // later page of its site answers it. 0: none.
        int heldBackFrom = 0;
        QStringList heldBackEmpty = {}; // the keys of the article's fields that form holds empty
        // The document whose form was last sent for it, or held back: a later one answers it.
        int lastSend() const { return std::max(sentFrom, heldBackFrom); }
    };
    // The opening whose page a page is, and whether it is the current one.
    struct PageOwner {
        int index = -1; // in m_opened
        OpenedDirectory directory; // a copy: the list may grow while a run waits
        bool current = false;
    };

    // The current directory's page held its form back at the program's click less than the
    // answer wait ago, and no page was read since.
    bool awaitsHeldBackForm() const;
    void runPending();
    void run();
    // The opening the page of `document` is filled for. A page of the history that a run has
    // read: the one it was read for. A page the current directory's steps led to (not one shown
    // again by going back or forward, nor the page shown when it was opened) on its site: the
    // current one. Else the latest one opened at the page's address, else the current one on
    // its site, else the latest of its site (an earlier one only where the flavour credits
    // earlier directories). None for a page of no opened directory's site.
    std::optional<PageOwner> ownerOf(const PageSnapshot& page, int document) const;
    std::optional<PageOwner> openedAt(const QUrl& location) const; // the latest opened at that address
    // The opening a result page of `document` answers: of the openings of its site, the one
    // whose form was sent last before it. None when no such form was sent.
    std::optional<PageOwner> answeredBy(const QString& location, int document) const;
    PageOwner ownerAt(int index) const;
    int currentDocument(); // 0 when the page does not say
    void prepareArticle(const Opening& opening); // loads its article and the account's address
    // Reads the page of `document` into `page`. False when the engine went away meanwhile, or
    // another document took the page's place, also while it was read. A page that breaks the
    // reading throws, and counts as a page that could not be read.
    bool read(PageSnapshot& page, int document);
    // Ticks each rules box that the plan of `page` ticks, ahead of the plan's other steps, and
    // takes the ticks out of the plan: a box is ticked once per run. True when a box that was not
    // ticked was (the page's handlers may have changed the page), or the page or the engine went
    // meanwhile.
    bool tickRulesBoxesFirst(QList<FillStep>& steps, const PageSnapshot& page, const Opening& opening);
    // The form of `document` was sent for the opening at `index`.
    void markSent(int index, int document);
    // Whether the current directory's site refused its login, seen on a page of it
    // (`document`) that asks for the login; it does once a later page asks again after the
    // login was sent, or says the login failed. Its pages are then left alone.
    bool loginRefusedOn(int document, bool asksForLogin);
    // Shows `notice` where a user works at the window by hand.
    void tellByHand(const char* notice);
    // A form of the page at `from` may be sent to `to`: a page of an opened directory's site
    // sends only to that site.
    bool formMaySend(const QUrl& from, const QUrl& to) const;
    // The user sent a form of `document` (a document the runs numbered).
    void userSent(int document);
    // The page shown came with the HTTP error `status`, told after a run read it (`read`) or
    // with no page a run read.
    void httpErrorKnown(int status, bool read);
    // What became of a step applied to the page.
    struct StepEnd {
        bool sent = false; // a click after which the form went
        bool untouched = false; // the step certainly did nothing: its element or its page was gone
        std::optional<FormNotSent::Why> notSent; // a click the page took, after which no form went
    };
    // False when the engine went away meanwhile; `pageMayHaveGone`: a form the run sent before
    // may have taken the page away.
    bool apply(const FillStep& step, const Opening& opening, bool pageMayHaveGone, StepEnd* end = nullptr);
    // Keeps the result texts the page of `document` shows.
    void rememberResultTexts(int document, const PageSnapshot& page);
    // Leaves in `page` only the result texts that may answer a form: on the answer to a form
    // (`answered`), those the page the form was sent from did not show already (a side box naming
    // the latest article added is no answer); on a page that answers no form, no success text,
    // which would only end the run before its form is sent.
    void keepOnlyAnswerTexts(PageSnapshot& page, const std::optional<PageOwner>& answered) const;
    // A page answers the article form that a script of the opening's page held back: the page
    // sent it after all, late.
    void heldBackFormSent(int index);

    FillTargetAdapter& m_window;
    ResultRecorder& m_recorder;
    const FillFlavour& m_flavour;
    SiteRenames m_renames;
    QPointer<PagePort> m_port;
    QList<OpenedDirectory> m_opened; // in this window, in the order opened
    QHash<int, int> m_documentOwners; // the opening (index) each document a run read was filled for
    QHash<QString, int> m_entryOwners; // the same, by the page's entry in the browser's history
    QHash<int, QString> m_documentEntries; // the entry in the history of each document a run read
    QHash<int, QSet<QString>> m_resultTextsShown; // those of each document a run read that showed any
    DirectoryOutcomes m_outcomes;
    bool m_running = false;
    bool m_pending = false; // a run was asked for
    bool m_scheduled = false; // runPending is on its way
    bool m_successRecorded = false; // a guarded success was recorded for the opened directory
    int m_recordedDocument = 0; // the document whose result was recorded last
    int m_readDocument = 0; // the latest document a run has read
    // The directory whose page a run read last, and whether that page answered a form sent for
    // it; none when that page was of no opened directory.
    struct PageRead {
        Store::DirectoryId directory;
        bool answer = false;
    };
    std::optional<PageRead> m_lastRead;
    QDeadlineTimer m_clickSettled { 0 };
    QDeadlineTimer m_heldBackWait { 0 }; // how long a form held back at the last click is waited for
    Store::Article m_article; // what the current directory's pages are filled with
    Class2 m_account; // its postal address only
    int m_pauseLimitMs = FillStep::loginPauseMs;
    ClickGate m_clickGate;
    // The login of the current opening.
    struct LoginAttempt {
        int page = 0; // the last document that asked for it
        int sentFrom = 0; // the document it was sent from; 0: not sent
        bool refused = false;
    } m_login;
};

} // namespace Autofill
