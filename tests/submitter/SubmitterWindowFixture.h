#pragma once

#include "platform/ConnectionState.h"
#include "platform/Db.h"
#include "platform/Twips.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "submitter/DirectoryListModel.h"
#include "submitter/SubmitterDialogs.h"
#include "submitter/frmSubmitter.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestConnection.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

// Records what the launchers open. The delete confirmation answers Yes as its pop-up does:
// it confirms and runs the delete command again.
class FakeDialogs final : public SubmitterDialogs {
public:
    explicit FakeDialogs(frmSubmitter& window)
        : m_window(window)
    {
    }

    QStringList opened;
    QStringList openedBusy; // those that opened under the busy pointer
    QList<ArticleEditorRequest> editors;
    QList<Store::DirectoryLogin> directories; // those the directory editor was opened with
    QList<AccountInfoRequest> accounts;
    QStringList pictures;
    bool confirmDelete = true;
    QStringList deleteTitles; // the articles the delete confirmation was asked for

    void showArticleEditor(const ArticleEditorRequest& request) override
    {
        open(QStringLiteral("AddEditArt"));
        editors.append(request);
    }
    void showDeleteConfirmation(const QString& title) override
    {
        open(QStringLiteral("delArticlePopup"));
        deleteTitles.append(title);
        DeleteConfirmed = confirmDelete;
        if (confirmDelete)
            m_window.imgDeleteArt_Click();
    }
    void showHistory() override { open(QStringLiteral("frmHistory")); }
    void showSearch() override { open(QStringLiteral("frmSearch")); }
    void showSuggestDirectory() override { open(QStringLiteral("frmSuggestDir")); }
    void showAccountInfo(const AccountInfoRequest& request) override
    {
        open(QStringLiteral("AccInfo"));
        accounts.append(request);
    }
    void showAutoSubmit() override { open(QStringLiteral("frmAutoSubmit")); }
    void showSchedule() override
    {
        open(QStringLiteral("frmSchedule"));
        if (whileScheduleOpens)
            whileScheduleOpens();
    }
    std::function<void()> whileScheduleOpens; // runs as the schedule window opens
    void showDirectoryEditor(const Store::DirectoryLogin& directory) override
    {
        directories.append(directory);
        open(QStringLiteral("EditDir"));
    }
    void showDirectoryPicture(const QString& picture) override
    {
        open(QStringLiteral("EditDirPopup"));
        pictures.append(picture);
    }
    // As its OK does: enables the window again, and turns the notice off when its box is ticked.
    void showLoginNotice() override
    {
        open(QStringLiteral("SubmitArticle"));
        if (whileNoticeShows)
            whileNoticeShows();
        LoginNoticeOff = tickNoticeOff;
        m_window.setEnabled(true);
    }
    bool tickNoticeOff = false;
    std::function<void()> whileNoticeShows; // runs while the notice is up
    void updateDatabase() override { open(QStringLiteral("frmUpdateDB")); }
    void reportBrokenLink() override { open(QStringLiteral("frmReportMessage")); }

private:
    void open(const QString& dialog)
    {
        opened.append(dialog);
        if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
            openedBusy.append(dialog);
    }

    frmSubmitter& m_window;
};

class SubmitterWindowTest : public testing::Test {
protected:
    ~SubmitterWindowTest() override
    {
        DeleteConfirmed = false;
        LoginNoticeOff = false;
    }

    Db::Result sql(const QString& statement, const QVariantList& parameters = {})
    {
        Db::Session session(Store::OpenLocalConnection());
        return session.run(statement, parameters);
    }
    qint64 addArticle(const QString& title)
    {
        sql(QStringLiteral(
                "insert into tArticle (strArtTitle, strArtBody, strAuthorFname, strEmail) values (?, ?, ?, ?)"),
            { title, QStringLiteral("Body of ") + title, QStringLiteral("Ann"), QStringLiteral("ann@example.org") });
        return sql(QStringLiteral("select max(intArtId) as v from tArticle")).rows.first().integer(QStringLiteral("v"));
    }
    struct Directory {
        qint64 id;
        QString name;
        QString url;
        bool loginForm = false;
        QVariant pageRank = QVariant();
        bool favourite = false;
    };
    void addDirectory(const Directory& d)
    {
        sql(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, bitLogin, bitFav) "
                           "values (?, ?, ?, ?, ?, ?)"),
            { d.id, d.name, d.url, d.pageRank, d.loginForm, d.favourite });
    }
    // The list position of the row showing directory `id`.
    int positionOf(qint64 id) { return window->directoryModel().rowOf(Store::DirectoryId(id)); }

    int articleCount() { return int(sql(QStringLiteral("select intArtId from tArticle")).rows.size()); }

    // A directory's login as the directory editor stores it.
    void storeLogin(qint64 id, const QString& user, const QString& password)
    {
        Store::DirectoryLogin login;
        login.intDirId = Store::DirectoryId(id);
        login.strUName = user;
        login.strPwd = password;
        Class1().Edit_DirInfo(login);
    }

    // The list's double click on the row of directory `id`.
    void doubleClick(qint64 id)
    {
        window->selectOnly(positionOf(id));
        window->ListView1_DblClick();
    }

    // The window as the main window makes it: constructed, then loaded.
    void load()
    {
        window = std::make_unique<frmSubmitter>();
        dialogs = std::make_unique<FakeDialogs>(*window);
        window->setDialogs(dialogs.get());
        window->Form_Load();
    }

    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb"), QStringLiteral("start.html"),
        QStringLiteral("images") } };
    ScriptedMessages messages;
    std::unique_ptr<frmSubmitter> window;
    std::unique_ptr<FakeDialogs> dialogs;
};
