#pragma once

#include "dialogs/AddEditArt.h"
#include "platform/Db.h"
#include "platform/Settings.h"
#include "shell/frmMDIMain.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "store/Passwords.h"
#include "submitter/DirectoryListModel.h"
#include "submitter/frmSubmitter.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// The directory's row in the submitter's list; -1 when it has none.
inline int directoryRow(const frmSubmitter& submitter, qint64 id)
{
    return submitter.directoryModel().rowOf(Store::DirectoryId(id));
}

// The program's main window over a fresh program folder, with the submitter shown and the
// dialogs its launchers really open; the message boxes answer from the test. A keyring that
// does not answer makes the program wait one second.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override { folder.write(Settings::fileName(), "[General]\nKeyringWaitSeconds=1\n"); }
    ~MainWindowTest() override
    {
        DeleteConfirmed = false;
        LoginNoticeOff = false;
    }

    void load()
    {
        main.Form_Load();
        main.show();
        main.showSubmitter(false);
    }
    frmSubmitter& submitter() { return *main.submitter; }

    Db::Result sql(const QString& statement, const QVariantList& parameters = {})
    {
        Db::Session session(Store::OpenLocalConnection());
        return session.run(statement, parameters);
    }
    QVariant value(const QString& statement, const QVariantList& parameters = {})
    {
        const Db::Result result = sql(statement, parameters);
        return result.rows.isEmpty() ? QVariant() : result.rows.first().value(QStringLiteral("v"));
    }
    qint64 addArticle(const QString& title)
    {
        sql(QStringLiteral("insert into tArticle (strArtTitle, strArtBody, strDescription) values (?, ?, ?)"),
            { title, QStringLiteral("Body of ") + title, QStringLiteral("About ") + title });
        return value(QStringLiteral("select max(intArtId) as v from tArticle")).toLongLong();
    }
    void addDirectory(qint64 id, const QString& name, bool loginForm, const QString& notes = {})
    {
        sql(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, bitLogin, bitHtml, strUserNotes) "
                           "values (?, ?, ?, ?, ?, ?)"),
            { id, name, QStringLiteral("http://127.0.0.1:1/%1").arg(id), loginForm, loginForm,
                notes.isEmpty() ? QVariant() : QVariant(notes) });
    }
    int positionOf(qint64 id) { return directoryRow(submitter(), id); }
    // A click on the directory's row, which makes it the current directory.
    void clickRow(qint64 id)
    {
        submitter().selectOnly(positionOf(id));
        submitter().ListView1_Click();
    }
    // The release over the edit icon of the directory's row.
    void editRow(qint64 id)
    {
        submitter().selectOnly(positionOf(id));
        submitter().ListView1_MouseUp(positionOf(id), 3);
    }
    QString directoryText(qint64 id, const char* column)
    {
        return value(
            QStringLiteral("select %1 as v from tDirectory where intDirId = ?").arg(QLatin1String(column)), { id })
            .toString();
    }
    QString accountText(const char* column)
    {
        return value(QStringLiteral("select %1 as v from tAccount").arg(QLatin1String(column))).toString();
    }

    // Once the article editor shows, runs `answer` on it (from the event loop, since it is modal).
    void whenEditorShows(std::function<void(AddEditArt&)> answer)
    {
        auto* poll = new QTimer(&main);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
            auto* editor = qobject_cast<AddEditArt*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            poll->deleteLater();
            poll->stop();
            answer(*editor);
        });
        poll->start(10);
    }

    TestProgramFolder folder { TestProgramFolder::allShipped() };
    ScriptedMessages messages;
    frmMDIMain main;
};
