#pragma once

#include "dialogs/SubmitterDialogHost.h"
#include "platform/ReportList.h"
#include "store/Records.h"
#include "store/Shared.h"
#include "submitter/DirectoryRow.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessages.h"

#include <QSet>

// The submitter window as its dialogs see it: its current ids and directory list, with the
// selector and list handlers working on the real database the way the submitter window's do.
class FakeSubmitter final : public Dialogs::SubmitterDialogHost {
public:
    QString articleId = QStringLiteral("0"); // `Label1`
    Store::DirectoryId dirId; // `lblDirId`
    ReportList list; // rows keyed by their directory's id
    QList<Store::DirectoryListing> listings; // what the rows show
    QList<Store::ArticleItem> articleItems;
    Store::ArticleId selectorArticle; // the selector's current item
    QSet<int> selected; // rows, 1-based
    QList<int> shownRows;
    int refreshes = 0;
    int enables = 0;
    int restores = 0;
    bool DeleteConfirmed = false;
    bool LoginNoticeOff = false;
    QList<bool> deleteRuns; // DeleteConfirmed at each run of the delete handler

    QList<Store::ArticleItem> articles() const override { return articleItems; }
    void selectArticle(Store::ArticleId article) override { selectorArticle = article; }
    void FillArticleCombo() override
    {
        articleItems = Class1().GetArticleName();
        selectorArticle = articleItems.isEmpty() ? Store::ArticleId() : articleItems.first().id;
    }
    void Combo1_Click() override
    {
        if (!selectorArticle.isNull())
            articleId = selectorArticle.toString();
        fillList();
    }
    void imgDeleteArt_Click() override { deleteRuns.append(DeleteConfirmed); }
    void setDeleteConfirmed(bool confirmed) override { DeleteConfirmed = confirmed; }
    void turnLoginNoticeOff() override { LoginNoticeOff = true; }

    QList<Store::DirectoryId> directoryIds() const override
    {
        QList<Store::DirectoryId> ids;
        for (int position = 0; position < list.count(); ++position)
            ids.append(DirectoryRow::idAt(list, position));
        return ids;
    }
    std::optional<Store::DirectoryListing> directory(Store::DirectoryId id) const override
    {
        for (const Store::DirectoryListing& listing : listings) {
            if (listing.id == id && DirectoryRow::positionOf(list, id) >= 0)
                return listing;
        }
        return std::nullopt;
    }
    Store::DirectoryId currentDirectoryId() const override { return dirId; }
    void showLoginStored(Store::DirectoryId id) override { DirectoryRow::setLoginStored(list, rowOf(id) - 1); }
    void selectDirectory(Store::DirectoryId id) override
    {
        selected.clear();
        if (rowOf(id) > 0)
            selected.insert(rowOf(id));
    }
    void showDirectory(Store::DirectoryId id) override { shownRows.append(rowOf(id)); }
    void refreshDirectoryList() override
    {
        ++refreshes;
        fillList();
    }
    void enableWindows() override { ++enables; }
    void restoreMainWindow() override { ++restores; }

    QString directoryCell(int row, int column) const { return list.row(row - 1).columnText(column); }
    QString directoryIcon(int row, int column) const { return list.row(row - 1).subItem(column).reportIcon; }
    int rowOf(Store::DirectoryId id) const { return DirectoryRow::positionOf(list, id) + 1; } // 0: none

    // Shows `shown` as the list, in their order.
    void show(const QList<Store::DirectoryListing>& shown)
    {
        listings = shown;
        list.clear();
        DirectoryRow::fill(list, listings, {});
    }
    void fillList() { show(Store::objShared().GetDirDetails(Store::ArticleId(articleId.toLongLong()))); }
};

// A real database, the fake submitter and scripted message boxes.
class DialogTest : public StoreTest {
protected:
    FakeSubmitter submitter;
    ScriptedMessages messages;
};
