/*
 * Tests Class1's article storage against the fixture database: saving new and existing
 * Store::Article records, loading them by id, listing titles, deleting, column length limits and a
 * missing database file. fillArticle gives each of the sixteen texts its own value, and
 * expectSameArticle compares them field by field. Together they catch a text written to or read
 * from the wrong column. Ids of 0, -1, missing rows and values above 16 bits check that every id
 * reads and deletes only its own article.
 */
#include "StoreFixture.h"

#include "store/Records.h"

namespace {

// Sixteen distinct texts, each with an apostrophe and a quote, in the record's order.
void fillArticle(Store::Article& a, const QString& tag)
{
    // n runs from 1 to 16, so "new field 3" is the category. Each value holds an apostrophe,
    // quotes and SQL-like text that must reach its column exactly as written.
    int n = 0;
    for (QString* field : { &a.strArticleTitle, &a.strArtSubTitle, &a.strArticleCategory, &a.strAuthorFname,
             &a.strAuthorLname, &a.strEmail, &a.strArtUrl, &a.strArtEmail, &a.strBioInfo, &a.strResourceInfo,
             &a.strResourceHtml, &a.strKeywords, &a.strDescription, &a.strDescHtml, &a.strArtBody, &a.strArtHtmlBody })
        *field = QStringLiteral("%1 field %2: O'Brien's \"best\" -- '); drop table tArticle;").arg(tag).arg(++n);
}

void expectSameArticle(const Store::Article& a, const Store::Article& b)
{
    EXPECT_EQ(a.strArticleTitle, b.strArticleTitle);
    EXPECT_EQ(a.strArtSubTitle, b.strArtSubTitle);
    EXPECT_EQ(a.strArticleCategory, b.strArticleCategory);
    EXPECT_EQ(a.strAuthorFname, b.strAuthorFname);
    EXPECT_EQ(a.strAuthorLname, b.strAuthorLname);
    EXPECT_EQ(a.strEmail, b.strEmail);
    EXPECT_EQ(a.strArtUrl, b.strArtUrl);
    EXPECT_EQ(a.strArtEmail, b.strArtEmail);
    EXPECT_EQ(a.strBioInfo, b.strBioInfo);
    EXPECT_EQ(a.strResourceInfo, b.strResourceInfo);
    EXPECT_EQ(a.strResourceHtml, b.strResourceHtml);
    EXPECT_EQ(a.strKeywords, b.strKeywords);
    EXPECT_EQ(a.strDescription, b.strDescription);
    EXPECT_EQ(a.strDescHtml, b.strDescHtml);
    EXPECT_EQ(a.strArtBody, b.strArtBody);
    EXPECT_EQ(a.strArtHtmlBody, b.strArtHtmlBody);
}

using ArticleTest = StoreTest;

TEST_F(ArticleTest, ANewArticleKeepsEveryTextInItsOwnColumn)
{
    Store::Article record;
    fillArticle(record, QStringLiteral("new"));
    // A default ArticleId marks a record with no row yet, and Save_Article inserts it.
    record.Article_Id = Store::ArticleId(); // a new article
    // Another article of the same title is there already: the id says which one was stored.
    sql(QStringLiteral("insert into tArticle (intArtId, strArtTitle) values (7, ?)"), { record.strArticleTitle });
    const Store::ArticleId id = Class1().Save_Article(record);

    // The returned id is the highest intArtId, which is the row just inserted and not the older
    // row 7 of the same title.
    EXPECT_EQ(id.value(), scalar(QStringLiteral("select max(intArtId) as v from tArticle")).toLongLong());
    EXPECT_NE(id, Store::ArticleId(7));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tArticle")).toInt(), 2);
    const std::optional<Store::Article> loaded = Class1().GetArticleDetails(id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Article_Id, id);
    expectSameArticle(*loaded, record);
    // The category goes to the strCategory column, checked straight in the table.
    EXPECT_EQ(
        scalar(QStringLiteral("select strCategory as v from tArticle where intArtId = ?"), { id.value() }).toString(),
        record.strArticleCategory);
}

TEST_F(ArticleTest, AnExistingArticleIsRewrittenByArticleId)
{
    const qint64 first = addArticle(QStringLiteral("First"));
    const qint64 second = addArticle(QStringLiteral("Second"));
    Store::Article record;
    fillArticle(record, QStringLiteral("edited"));
    record.Article_Id = Store::ArticleId(first);
    // A record with an existing id is rewritten in place, and Save_Article returns that same id.
    EXPECT_EQ(Class1().Save_Article(record), Store::ArticleId(first));

    const std::optional<Store::Article> loaded = Class1().GetArticleDetails(Store::ArticleId(first));
    ASSERT_TRUE(loaded);
    expectSameArticle(*loaded, record);
    // The other article's title is untouched, so the update reached only the row of the given id.
    EXPECT_EQ(scalar(QStringLiteral("select strArtTitle as v from tArticle where intArtId = ?"), { second }).toString(),
        QStringLiteral("Second"));
}

TEST_F(ArticleTest, AnIdOfNoArticleReadsAndDeletesNothing)
{
    addArticle(QStringLiteral("Kept"));
    // 0 and -1 name no row and 4711 is absent. Each read gives an empty optional, and
    // DeleteArticle returns without throwing.
    for (const qint64 id : { 0, -1, 4711 }) {
        EXPECT_FALSE(Class1().GetArticleDetails(Store::ArticleId(id))) << id;
        Class1().DeleteArticle(Store::ArticleId(id));
    }
    // The one real article survives every delete.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tArticle")).toInt(), 1);
}

TEST_F(ArticleTest, ATextLongerThanItsColumnIsRefusedWhole)
{
    Store::Article record;
    record.strArticleTitle = QStringLiteral("T");
    record.strBioInfo = QString(451, QLatin1Char('b'));
    // A 451-character biography is over its column's limit, so the whole save throws DbError
    // instead of cutting the text short.
    EXPECT_THROW(Class1().Save_Article(record), DbError);
    record.strBioInfo = QString(450, QLatin1Char('b'));
    record.strArtBody = QString(60000, QLatin1Char('x'));
    // 450 characters are accepted for the biography, and the body takes 60000.
    EXPECT_FALSE(Class1().Save_Article(record).isNull());
    // The lengths read back show the texts were stored whole.
    EXPECT_EQ(scalar(QStringLiteral("select length(strBioInfo) as v from tArticle")).toInt(), 450);
    EXPECT_EQ(scalar(QStringLiteral("select length(strArtBody) as v from tArticle")).toInt(), 60000);
}

TEST_F(ArticleTest, ItemsPairTitleAndId)
{
    // An empty table gives an empty list.
    EXPECT_TRUE(Class1().GetArticleName().isEmpty());
    sql(QStringLiteral("insert into tArticle (intArtId, strArtTitle) values (12, 'Spring'), (40000, null)"));
    // A null title comes back as an empty QString paired with its id.
    EXPECT_EQ(Class1().GetArticleName(),
        (QList<Store::ArticleItem> {
            { Store::ArticleId(12), QStringLiteral("Spring") }, { Store::ArticleId(40000), QString() } }));
}

TEST_F(ArticleTest, NullColumnsLoadAsEmptyTexts)
{
    sql(QStringLiteral("insert into tArticle (intArtId, strArtTitle) values (40000, 'Only a title')"));
    const std::optional<Store::Article> record
        = Class1().GetArticleDetails(Store::ArticleId(40000)); // above the 16-bit range
    ASSERT_TRUE(record);
    EXPECT_EQ(record->strArticleTitle, QStringLiteral("Only a title"));
    // Columns that were never written are null and load as empty texts, not as an error.
    EXPECT_EQ(record->strArtBody, QString());
    EXPECT_EQ(record->strResourceHtml, QString());
}

TEST_F(ArticleTest, DeletingAnArticleTakesItsSubmissionDatesAlong)
{
    const qint64 kept = addArticle(QStringLiteral("Kept"));
    const qint64 gone = addArticle(QStringLiteral("Gone"));
    // Each article gets one tReference row, so the delete must remove exactly one of them.
    sql(QStringLiteral("insert into tReference values (?, 1, '2026-01-01'), (?, 1, '2026-01-02')"), { kept, gone });
    Class1().DeleteArticle(Store::ArticleId(gone));
    // group_concat over each table leaves only the kept id, so DeleteArticle also removed the
    // deleted article's tReference row.
    EXPECT_EQ(
        scalar(QStringLiteral("select group_concat(intArtId) as v from tArticle")).toString(), QString::number(kept));
    EXPECT_EQ(
        scalar(QStringLiteral("select group_concat(intArtId) as v from tReference")).toString(), QString::number(kept));
}

TEST_F(ArticleTest, AMissingDatabaseFileIsAnError)
{
    // With the file gone, the next call has no database to open.
    QFile::remove(folder.filePath(QStringLiteral("Brenholt.mdb")));
    try {
        Class1().GetArticleName();
        FAIL() << "no error";
    } catch (const DbError& error) {
        // The DbError names the missing file.
        EXPECT_TRUE(error.text().contains(QLatin1String("Brenholt.mdb"))) << error.what();
    }
    // The failed open does not leave an empty database file behind.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Brenholt.mdb"))));
}

} // namespace
