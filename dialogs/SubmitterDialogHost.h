#pragma once

#include "store/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace Dialogs {

// What the submitter's dialogs use of the submitter window, and through it of the main
// window: the article selector, the directory list as shown and its current directory, and
// the windows' state. The submitter window implements it; tests give a fake.
class SubmitterDialogHost {
public:
    virtual ~SubmitterDialogHost() = default;

    // The article selector `Combo1` and its articles, in its order.
    virtual QList<Store::ArticleItem> articles() const = 0;
    virtual void selectArticle(Store::ArticleId article) = 0; // its item shown; no Click runs
    virtual void FillArticleCombo() = 0;
    virtual void Combo1_Click() = 0;
    virtual void imgDeleteArt_Click() = 0;
    // The program-wide `DeleteConfirmed`: set for the delete handler's second run, which deletes.
    virtual void setDeleteConfirmed(bool confirmed) = 0;
    // Sets the program-wide `LoginNoticeOff`: no login notice until the program ends.
    virtual void turnLoginNoticeOff() = 0;

    // The directory list `ListView1`: its directories in display order, and the listing each
    // row shows, by the directory's id.
    virtual QList<Store::DirectoryId> directoryIds() const = 0;
    virtual std::optional<Store::DirectoryListing> directory(Store::DirectoryId id) const = 0; // none: not listed
    virtual Store::DirectoryId currentDirectoryId() const = 0; // the hidden label `lblDirId`
    virtual void showLoginStored(Store::DirectoryId id) = 0; // its row shows the stored-login icon
    virtual void selectDirectory(Store::DirectoryId id) = 0; // its row the only selected one; null: none
    // Gives the list the focus and scrolls the directory's row into view.
    virtual void showDirectory(Store::DirectoryId id) = 0;
    // Empties the list and refills it for the current article, then selects and shows the
    // directory that was selected before.
    virtual void refreshDirectoryList() = 0;

    // Enables the submitter window and the main window.
    virtual void enableWindows() = 0;
    // Gives a minimised main window its normal state back.
    virtual void restoreMainWindow() = 0;
};

} // namespace Dialogs
