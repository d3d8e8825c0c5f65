#pragma once

#include "dialogs/SubmitterDialogHost.h"
#include "store/Shared.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessages.h"

#include <QSet>

// The submitter window as its dialogs see it, over the store's fake submission window (the
// current ids and the directory list), with the selector and list handlers working on the
// real database the way the submitter window's do.
class FakeSubmitter final : public Dialogs::SubmitterDialogHost {
public:
    explicit FakeSubmitter(FakeSubmissionWindow& window)
        : m_window(window)
    {
    }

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
        selectorText
            = articleItems.isEmpty() ? QString() : articleItems.first().section(QStringLiteral("__KRV___"), 0, 0);
    }
    void Combo1_Click() override
    {
        for (const QString& item : articleItems) {
            if (item.section(QStringLiteral("__KRV___"), 0, 0) == selectorText) {
                m_window.articleId = item.section(QStringLiteral("__KRV___"), 1);
                break;
            }
        }
        fillList();
    }
    void imgDeleteArt_Click() override { deleteRuns.append(DeleteConfirmed); }
    void setDeleteConfirmed(bool confirmed) override { DeleteConfirmed = confirmed; }
    void turnLoginNoticeOff() override { LoginNoticeOff = true; }

    QStringList dircol() const override { return directoryItems; }
    int directoryCount() const override { return m_window.list.count(); }
    QString directoryCell(int row, int column) const override { return m_window.list.row(row - 1).columnText(column); }
    QString directoryIcon(int row, int column) const { return m_window.list.row(row - 1).subItem(column).reportIcon; }
    void setDirectoryIcon(int row, int column, const QString& icon, const QString& tag) override
    {
        m_window.list.setReportIcon(row - 1, column, icon);
        m_window.list.setTag(row - 1, column, tag);
    }
    void setDirectorySelected(int row, bool on) override
    {
        on ? void(selected.insert(row)) : void(selected.remove(row));
    }
    void showDirectory(int row) override { shownRows.append(row); }
    void refreshDirectoryList() override
    {
        ++refreshes;
        m_window.list.clear();
        Store::objShared().GetDirDetails(m_window.list);
    }
    void enableWindows() override { ++enables; }
    void restoreMainWindow() override { ++restores; }

    void fillList()
    {
        m_window.list.clear();
        directoryItems = Store::objShared().GetDirDetails(m_window.list);
    }

private:
    FakeSubmissionWindow& m_window;
};

// A real database, the fake submitter and scripted message boxes.
class DialogTest : public StoreTest {
protected:
    FakeSubmitter submitter { window };
    ScriptedMessages messages;
};
