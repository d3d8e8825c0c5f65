#pragma once

#include "platform/Db.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "store/SubmissionWindow.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

// The submission window as the data-access classes see it.
class FakeSubmissionWindow : public SubmissionWindow {
public:
    QString articleId = QStringLiteral("0");
    QString dirId;
    QString location;
    ReportList list;

    QString currentArticleId() const override { return articleId; }
    QString currentDirectoryId() const override { return dirId; }
    void setCurrentDirectoryId(const QString& id) override { dirId = id; }
    ReportList& directoryList() override { return list; }
    QString browserLocation() const override { return location; }
};

class FakeScheduleWindow final : public ScheduleWindow {
public:
    QString articleId = QStringLiteral("0");
    ReportList directories;
    ReportList pending;

    QString scheduleArticleId() const override { return articleId; }
    ReportList& directoryList() override { return directories; }
    ReportList& pendingSchedules() override { return pending; }
};

// A fresh program folder with a copy of the shipped database, and both windows installed.
class StoreTest : public testing::Test {
protected:
    // Direct access to the file, to seed it and to look at what an operation stored.
    Db::Result sql(const QString& statement, const QVariantList& parameters = {})
    {
        Db::Session session(Store::OpenLocalConnection());
        return session.run(statement, parameters);
    }
    // The column "v" of the first row, or an invalid value when no row comes.
    QVariant scalar(const QString& statement, const QVariantList& parameters = {})
    {
        const Db::Result result = sql(statement, parameters);
        return result.rows.isEmpty() ? QVariant() : result.rows.first().value(QStringLiteral("v"));
    }

    struct Directory {
        qint64 id;
        QVariant name;
        QVariant url = QVariant();
        QVariant pageRank = QVariant();
        QVariant trafficRank = QVariant();
        QVariant addedOn = QVariant();
        QVariant html = QVariant();
        QVariant login = QVariant();
        QVariant autoSubmit = QVariant();
        QVariant user = QVariant();
        QVariant notes = QVariant();
        bool favourite = false;
    };
    void addDirectory(const Directory& d)
    {
        sql(QStringLiteral("insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, "
                           "dtAddedOn, bitHtml, bitLogin, bitAutoSubmit, strUName, strUserNotes, bitFav) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { d.id, d.name, d.url, d.pageRank, d.trafficRank, d.addedOn, d.html, d.login, d.autoSubmit, d.user, d.notes,
                d.favourite });
    }

    // Stores an article through Save_Article and gives its id.
    qint64 addArticle(const QString& title, const QString& body = QStringLiteral("body"))
    {
        Class1 article;
        article.strArticleTitle = title;
        article.strArtBody = body;
        const QString saved = window.articleId;
        window.articleId = QStringLiteral("0");
        article.Save_Article(article);
        window.articleId = saved;
        return scalar(QStringLiteral("select max(intArtId) as v from tArticle")).toLongLong();
    }

    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb") } };
    FakeSubmissionWindow window;
    FakeScheduleWindow scheduleWindow;
    SubmissionWindowRegistration windowRegistration { window };
    ScheduleWindowRegistration scheduleWindowRegistration { scheduleWindow };
};
