#pragma once

#include "platform/ReportList.h"

#include <QString>

class QObject;

namespace Autofill {

// A program's submission window as a form-filling run and the automatic-submission driver act
// on it: the submitter window in Velloric, the hidden submission window in Trevalle. Its ids,
// its directory list and its location, the automatic mode, the two handlers the filling calls
// and how long the window lives. Both windows hand it to one FillTargetAdapter, which the
// filling and the driver work through.
class FillTarget {
public:
    virtual ~FillTarget() = default;

    virtual QString currentArticleId() const = 0; // the hidden label `Label1`; "0" = a new article
    virtual QString currentDirectoryId() const = 0; // the hidden label `lblDirId`
    virtual ReportList& directoryList() = 0; // `ListView1`
    virtual QString browserLocation() const = 0; // the browser's `LocationURL`

    // `boolAuto`: set while the driver opens a directory; the form filling clears it after its
    // final submit click.
    virtual bool automaticMode() const = 0;
    virtual void setAutomaticMode(bool on) = 0;
    // The list's double click on its selected row: opens the directory and returns when its
    // page has loaded or the wait ran out (true), or when the window went or the program is
    // ending (false: the caller stops and touches the window no more).
    virtual bool ListView1_DblClick() = 0;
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
