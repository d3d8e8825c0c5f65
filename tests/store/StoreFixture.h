#pragma once

#include "platform/Db.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

// A fresh program folder with a copy of the shipped database.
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
        Store::Article article;
        article.strArticleTitle = title;
        article.strArtBody = body;
        return Class1().Save_Article(article).value();
    }

    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb") } };
};
