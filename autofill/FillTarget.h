#pragma once

#include "store/SubmissionWindow.h"

#include <QString>
#include <QStringList>

class QObject;
class WebBrowser;

// The submission window as the form filling, the page-click sink and the automatic-submission
// driver see it: the submitter window in Velloric, the hidden submission window in Trevalle.
// Both register as the store's SubmissionWindow (SubmissionWindowRegistration); this part is
// handed to the filling and the driver by the window that owns them. The selected row is the
// directory list's own (`directoryList()`).
class FillTarget : public SubmissionWindow {
public:
    // True while the driver opens a directory; the form filling clears it after its final
    // submit click.
    bool boolAuto = false;

    // `dircol`: "id__name" per directory, in the order the list was last filled.
    virtual QStringList directoryItems() const = 0;

    // The list's double click on its selected row: opens the directory and returns when the
    // browser is idle (or the window went meanwhile: see `guard()`).
    virtual void ListView1_DblClick() = 0;
    // Navigates back to the current directory's address (the page-click sink calls it).
    virtual void HTML_Click() = 0;
    // Remembers the names of the rows marked "AutoChecked" before a refill.
    virtual void checkAuto() = 0;

    // `WebBrowser1`.
    virtual WebBrowser& browser() = 0;
    // The window object itself: it is destroyed when the window goes, so a wait or a driver
    // loop guarded by it (waitWhile, QPointer) stops instead of touching a dead window.
    virtual QObject* guard() = 0;
};
