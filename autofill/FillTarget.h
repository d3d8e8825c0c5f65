#pragma once

#include "store/Ids.h"
#include "submitter/DirectoryRow.h"

#include <QDate>
#include <QString>

class QObject;

namespace Autofill {

using RowMark = DirectoryRow::Mark; // a directory row's automatic-submission mark

// A program's submission window as a form-filling run and the automatic-submission driver act
// on it: the submitter window in Velloric, the hidden submission window in Trevalle. Its
// directory list by directory id, its location, the automatic mode, the handlers the filling
// calls and how long the window lives. Both windows hand it to one FillTargetAdapter, which the
// filling and the driver work through.
class FillTarget {
public:
    virtual ~FillTarget() = default;

    // The directory list `ListView1`, whose rows are found by their directory's id.
    virtual bool hasDirectory(Store::DirectoryId directory) const = 0;
    virtual void selectDirectory(Store::DirectoryId directory) = 0; // its row the only selected one
    virtual void setMark(Store::DirectoryId directory, RowMark mark) = 0;
    // Its row shows `date` as the last submission of `article` to it, when the list is the
    // article's.
    virtual void showLastSubmitted(Store::DirectoryId directory, Store::ArticleId article, const QDate& date) = 0;
    virtual QString browserLocation() const = 0; // the browser's `LocationURL`

    // `boolAuto`: set while the driver opens a directory; the form filling clears it after its
    // final submit click.
    virtual bool automaticMode() const = 0;
    virtual void setAutomaticMode(bool on) = 0;
    // The list's double click on the directory's row: opens the directory and returns when its
    // page has loaded or the wait ran out (true), or when the window went or the program is
    // ending (false: the caller stops and touches the window no more).
    virtual bool openDirectory(Store::DirectoryId directory) = 0;
    // Back to the page of the directory the double click opened last (the page-click sink
    // and the form filling call it).
    virtual void HTML_Click() = 0;
    virtual void showCompleted() = 0; // the status line reads "Completed"; Trevalle has none
    virtual bool browserBusy() const = 0; // the browser still loads a page
    // The window object itself: it is destroyed when the window goes, so a wait or a driver
    // loop guarded by it stops instead of touching a dead window.
    virtual QObject* guard() = 0;
};

} // namespace Autofill
