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
    QString dirId; // `lblDirId`
    ReportList list;
    QStringList articleItems;
    QString selectorText;
    QStringList directoryItems;
    QSet<int> selected; // rows, 1-based
    QList<int> shownRows;
    int refreshes = 0;
    int enables = 0;
    int restores = 0;
    bool DeleteConfirmed = false;
    bool LoginNoticeOff = false;
    QList<bool> deleteRuns; // DeleteConfirmed at each run of the delete handler

    QStringList coll() const override { return articleItems; }
    void setSelectedArticleTitle(const QString& title) override { selectorText = title; }
    void FillArticleCombo() override
    {
        articleItems = Class1().GetArticleName();
        selectorText = articleItems.isEmpty() ? QString() : Store::ArticleItemText::parse(articleItems.first())->title;
    }
    void Combo1_Click() override
    {
        if (const std::optional<qint64> id = Store::ArticleItemText::findId(articleItems, selectorText))
            articleId = QString::number(*id);
        fillList();
    }
    void imgDeleteArt_Click() override { deleteRuns.append(DeleteConfirmed); }
    void setDeleteConfirmed(bool confirmed) override { DeleteConfirmed = confirmed; }
    void turnLoginNoticeOff() override { LoginNoticeOff = true; }

    QStringList dircol() const override { return directoryItems; }
    qint64 currentDirectoryId() const override { return dirId.toLongLong(); }
    int directoryCount() const override { return list.count(); }
    QString directoryCell(int row, int column) const override { return list.row(row - 1).columnText(column); }
    QString directoryIcon(int row, int column) const { return list.row(row - 1).subItem(column).reportIcon; }
    void setDirectoryIcon(int row, int column, const QString& icon, const QString& tag) override
    {
        list.setReportIcon(row - 1, column, icon);
        list.setTag(row - 1, column, tag);
    }
    void setDirectorySelected(int row, bool on) override
    {
        on ? void(selected.insert(row)) : void(selected.remove(row));
    }
    void showDirectory(int row) override { shownRows.append(row); }
    void refreshDirectoryList() override
    {
        ++refreshes;
        list.clear();
        DirectoryRow::fill(list, Store::objShared().GetDirDetails(articleId.toLongLong()), Store::colAutoChecked());
    }
    void enableWindows() override { ++enables; }
    void restoreMainWindow() override { ++restores; }

    void fillList()
    {
        list.clear();
        const QList<Store::DirectoryListing> listings = Store::objShared().GetDirDetails(articleId.toLongLong());
        DirectoryRow::fill(list, listings, Store::colAutoChecked());
        directoryItems = DirectoryRow::items(listings);
    }
};

// A real database, the fake submitter and scripted message boxes.
class DialogTest : public StoreTest {
protected:
    FakeSubmitter submitter;
    ScriptedMessages messages;
};
