#pragma once

#include "autofill/FillFlavour.h"
#include "autofill/PagePort.h"
#include "autofill/SiteRenames.h"

#include <QList>
#include <QUrl>

#include <functional>

namespace Autofill {

// One step of a form-filling run: a change to the page, a pause, or an effect on the
// submission window. A run is the list of steps its planner gives for one page snapshot;
// a step that ends the run is simply the last one.
struct FillStep {
    enum class Kind {
        Page, // apply `page` to the page
        Pause, // wait `pauseMs`, letting events wait in a queue
        MarkRowUnderWay, // the opened directory's row shows the under-way mark
        RecordSuccess, // `markRow`: also the row's "AutoChecked" icon; `guarded`: once per directory
        RecordAlreadySubmitted, // the page says the article was submitted there before
        // A form for the article is left unsent: none of the article's text fields in it could
        // be filled (each was hidden, covered or disabled)
        RecordFormLeftEmpty,
        // The same, only for something on the page over the article's fields
        RecordFormCovered,
        // A login form is left unsent: its user name or password could not be filled
        RecordLoginLeftEmpty,
        // A login form is left unsent: no login is kept for the directory, so it would go empty
        RecordLoginNotKept,
        // A login form is left unsent, or by hand unfilled: its user name or password could not be
        // filled only for something on the page over its field
        RecordLoginCovered,
        // A form with a field for the article or the login sends to another site: it gets nothing
        RecordFormSendsElsewhere,
        ReturnToDirectoryPage, // the window's HTML_Click
        EndAutomaticMode, // clear the window's automatic flag
        Completed, // the status "Completed"
    };
    Kind kind = Kind::Page;
    PageStep page;
    int pauseMs = 0;
    bool markRow = false;
    bool guarded = false;
    QString key; // the field key of the value a set or select step puts in
    bool logsIn = false; // a step of the login-button rule: its click, pause and click sink
    // Of a click that sends a form: the keys of the form's text fields for the article that go
    // out empty (none of their fields takes a value), in the page's order.
    QStringList leftEmpty;
    // Of a click: the form it sends has a text field or a list for the article's values; a login
    // form or a search box has none.
    bool formHoldsArticle = false;

    FillStep(Kind kind = Kind::Page, const PageStep& page = {})
        : kind(kind)
        , page(page)
    {
    }

    static constexpr int fieldPauseMs = 500; // after each filled field
    static constexpr int loginPauseMs = 1000; // after a login click

    bool operator==(const FillStep&) const = default;
};

// What a run plans with besides the page.
struct FillInput {
    bool automatic = false; // the window's automatic flag at the start of the run
    bool successRecorded = false; // a guarded success was recorded for the opened directory
    // The page answers the article's form that the run's own click sent: a success phrase of
    // either mode's list counts.
    bool answersOwnClick = false;
    std::function<QString(const QString& key)> valueOf; // GetFieldValue
    // The submission address of the directory whose page this is: nothing is filled into, or
    // sent by, a form that sends elsewhere.
    QString directoryAddress;
};

// The keys of fields that get the directory's password.
bool isPasswordKey(const QString& key);
// The keys of fields that get the directory's login: its user name and its password.
bool isLoginKey(const QString& key);

// Whether an address is on the directory's own site: same host and port, and the same scheme
// or http upgraded to https.
bool isOnDirectorySite(const QUrl& page, const QUrl& directory);

// The filling passes (inputs, text areas, selects), then the row mark, the result passes,
// the login-failure pass and the final submit pass, over one snapshot.
QList<FillStep> planFormFilling(
    const PageSnapshot& page, const FillInput& input, const FillFlavour& flavour, const SiteRenames& renames);

} // namespace Autofill
