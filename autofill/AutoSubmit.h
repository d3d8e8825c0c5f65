#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the automatic submission needs of a submission window's directory list and its
// double click.
class AutoSubmitWindow {
public:
    virtual ~AutoSubmitWindow() = default;

    virtual int rowCount() const = 0;
    virtual QString rowDirectoryName(int row) const = 0; // sub-item 2; rows from 0
    virtual void setRowIcon(int row, const QString& icon) = 0; // sub-item 12
    virtual void selectRow(int row) = 0; // the only selected row
    virtual void setAutomaticMode(bool on) = 0; // `boolAuto`
    virtual void ListView1_DblClick() = 0; // opens the selected directory
    // The browser still loads, or a form-filling run is under way or queued.
    virtual bool fillingBusy() const = 0;
    // Why the article did not reach the directory of `row` since it was last opened; empty
    // when it did.
    virtual QString failureOf(int row) const = 0;
};

// One directory of a run: empty `failure` when the article reached it.
struct AutoSubmitResult {
    QString name;
    QString failure;
};

// Opens the named directories one after the other in automatic mode. A name is looked up
// afresh in the list each time (exactly, first row only); a missing name is skipped.
// `unloadDialog` runs at the first found name (the auto-submit dialog closes); pass none to
// keep it. The next directory is opened only when the current one's pages are done, or
// after `waitMs`; then its row's under-way mark gives way to its result. Returns each
// name's result, in order.
QList<AutoSubmitResult> AutoSubmitToDirectories(
    AutoSubmitWindow& window, const QStringList& colDirNames, const std::function<void()>& unloadDialog, int waitMs);

// What a run did, in words: how many directories received the article, and each one that
// did not, with the reason.
QString AutoSubmitSummary(const QList<AutoSubmitResult>& results);
