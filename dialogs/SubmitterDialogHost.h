#pragma once

#include <QString>
#include <QStringList>

namespace Dialogs {

// What the submitter's dialogs use of the submitter window, and through it of the main
// window: the article selector, the directory list as shown and its current directory, and
// the windows' state. The submitter window implements it; tests give a fake.
class SubmitterDialogHost {
public:
    virtual ~SubmitterDialogHost() = default;

    // The article selector `Combo1` and its article items `coll` ("title__KRV___id").
    virtual QStringList coll() const = 0;
    virtual void setSelectedArticleTitle(const QString& title) = 0;
    virtual void FillArticleCombo() = 0;
    virtual void Combo1_Click() = 0;
    virtual void imgDeleteArt_Click() = 0;
    // The program-wide `DeleteConfirmed`: set for the delete handler's second run, which deletes.
    virtual void setDeleteConfirmed(bool confirmed) = 0;
    // Sets the program-wide `LoginNoticeOff`: no login notice until the program ends.
    virtual void turnLoginNoticeOff() = 0;

    // The directory list `ListView1`: rows 1 to directoryCount() in display order, columns as
    // the list shows them (2 the name, 9 the login form, 10 the stored login's icon).
    virtual QStringList dircol() const = 0; // "id__name" items, one per row
    virtual qint64 currentDirectoryId() const = 0; // the hidden label `lblDirId`
    virtual int directoryCount() const = 0;
    virtual QString directoryCell(int row, int column) const = 0;
    virtual void setDirectoryIcon(int row, int column, const QString& icon, const QString& tag) = 0;
    virtual void setDirectorySelected(int row, bool selected) = 0;
    virtual void showDirectory(int row) = 0; // gives the list the focus and scrolls the row into view
    // Empties the list and refills it for the current article, then selects and shows the row
    // at the place that was selected before; the directory items stay as they are.
    virtual void refreshDirectoryList() = 0;

    // Enables the submitter window and the main window.
    virtual void enableWindows() = 0;
    // Gives a minimised main window its normal state back.
    virtual void restoreMainWindow() = 0;
};

} // namespace Dialogs
