#pragma once

#include <QString>

class Class1;

// What a form-filling run needs of its submission window (the submitter window, or
// Trevalle's hidden one) beyond the ids the data-access classes read.
class FillWindow {
public:
    virtual ~FillWindow() = default;

    virtual bool automaticMode() const = 0; // `boolAuto`
    virtual void setAutomaticMode(bool on) = 0;
    // The selected row of the directory list: its automatic-submission icon (sub-item 12)
    // and its last-submitted date (sub-item 6). Nothing happens without a selected row.
    virtual void setSelectedRowIcon(const QString& icon) = 0;
    virtual void setSelectedRowLastSubmitted(const QString& date) = 0;
    virtual void HTML_Click() = 0; // back to the opened directory's submission page
    virtual void showCompleted() = 0; // the status label reads "Completed"
};

// Where a run's results go: the history and submission dates in Velloric, the schedule's
// collected directories in Trevalle.
class ResultRecorder {
public:
    virtual ~ResultRecorder() = default;

    // A success of the directory `directoryId` ("" when the page belongs to none opened).
    // `markRow`: the selected row also shows the "AutoChecked" icon.
    virtual void recordSuccess(const QString& directoryId, bool markRow) = 0;
    virtual void recordAlreadySubmitted() = 0;
};
