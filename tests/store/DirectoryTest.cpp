/*
 * Checks the directory queries of Class1 against a store that the fixture seeds with tDirectory
 * rows through addDirectory, and in some tests with raw SQL for tReference and tDirCategory. Each
 * test then reads the rows back through a fresh or shared Class1 and compares them field by field.
 * The asserts show what addDirectory's positional fields are: id, name, address, page rank,
 * traffic rank, added date, html, login, auto-submit, user name, notes and favourite. Fields left
 * out of the braces come back as absent values, not as zero or false.
 */
#include "StoreFixture.h"

#include "store/DirectoryNames.h"

#include <QDate>

namespace {

using DirectoryTest = StoreTest;

TEST_F(DirectoryTest, EachFieldOfAListingHoldsItsValue)
{
    const qint64 article = addArticle(QStringLiteral("A"));
    // The name carries both quote kinds so that a value stored through SQL must come back
    // unchanged.
    addDirectory({ 40000, QStringLiteral("O'Hara \"Articles\""), QStringLiteral("http://a.example/submit"), 7,
        QStringLiteral("1234567"), QStringLiteral("2025-11-02"), true, true, true, QStringLiteral("me"),
        QStringLiteral("notes 'here'"), true });
    // The explicit 0 and false values give engaged optionals, unlike the omitted fields of id 3,
    // which read back as nullopt.
    addDirectory({ 2, QVariant(), QVariant(), 0, QVariant(), QVariant(), false, false, false });
    addDirectory({ 3, QStringLiteral("Nulls") });
    addDirectory({ 4, QStringLiteral("User only"), {}, {}, {}, {}, {}, true, {}, QStringLiteral("me") });
    // A password entry is stored only as this key, and loginComplete needs both the key and a user
    // name; id 4 has the user name alone.
    sql(QStringLiteral("update tDirectory set strPwdKey = 'directory/40000' where intDirId = 40000"));
    // A tReference row for this article and directory is what supplies lastSubmitted, here
    // 2026-12-01 against an added date of 2025-11-02.
    sql(QStringLiteral("insert into tReference values (?, 40000, '2026-12-01')"), { article });

    // The indices below depend on the listings coming back in the order of ids 2, 3, 4 and then
    // 40000.
    const QList<Store::DirectoryListing> listings = Class1().GetDirDetails(Store::ArticleId(article));
    ASSERT_EQ(listings.size(), 4);
    const Store::DirectoryListing& nulls = listings[1];
    const Store::DirectoryListing& userOnly = listings[2];
    const Store::DirectoryListing& full = listings[3];

    EXPECT_EQ(listings[0].id, Store::DirectoryId(2));
    // A null name stays null rather than becoming an empty string.
    EXPECT_TRUE(listings[0].name.isNull());
    EXPECT_EQ(listings[0].pageRank, 0);
    EXPECT_EQ(listings[0].html, false);
    EXPECT_EQ(listings[0].login, false);

    EXPECT_EQ(nulls.id, Store::DirectoryId(3));
    EXPECT_EQ(nulls.name, QStringLiteral("Nulls"));
    EXPECT_EQ(nulls.pageRank, std::nullopt);
    EXPECT_TRUE(nulls.trafficRank.isNull());
    EXPECT_FALSE(nulls.lastSubmitted.isValid());
    EXPECT_FALSE(nulls.addedOn.isValid());
    EXPECT_EQ(nulls.html, std::nullopt);
    EXPECT_EQ(nulls.login, std::nullopt);
    EXPECT_FALSE(nulls.loginComplete);
    EXPECT_FALSE(nulls.autoSubmit);
    EXPECT_FALSE(nulls.favourite);
    EXPECT_EQ(nulls.notes, QString());

    EXPECT_EQ(full.id, Store::DirectoryId(40000));
    EXPECT_EQ(full.name, QStringLiteral("O'Hara \"Articles\""));
    EXPECT_EQ(full.pageRank, 7);
    EXPECT_EQ(full.trafficRank, QStringLiteral("1234567"));
    EXPECT_EQ(full.lastSubmitted, QDate(2026, 12, 1));
    EXPECT_EQ(full.addedOn, QDate(2025, 11, 2));
    EXPECT_EQ(full.html, true);
    EXPECT_EQ(full.login, true);
    EXPECT_TRUE(full.loginComplete) << "a user name and a password entry stored";
    EXPECT_TRUE(full.autoSubmit);
    EXPECT_TRUE(full.favourite);
    EXPECT_EQ(full.notes, QStringLiteral("notes 'here'"));

    EXPECT_EQ(userOnly.login, true);
    EXPECT_FALSE(userOnly.loginComplete) << "no password stored";
}

TEST_F(DirectoryTest, ASubmissionDateIsKeptPerArticleAndDirectory)
{
    const qint64 article = addArticle(QStringLiteral("A"));
    const qint64 other = addArticle(QStringLiteral("B"));
    addDirectory({ 40000, QStringLiteral("Dir") });

    Class1 submitter;
    // A second save for the same article and directory replaces the date, so the 15th is read back
    // over the 14th.
    EXPECT_TRUE(
        submitter.Save_LastSubmitted(Store::ArticleId(article), Store::DirectoryId(40000), QDate(2026, 12, 14), true));
    EXPECT_TRUE(
        submitter.Save_LastSubmitted(Store::ArticleId(article), Store::DirectoryId(40000), QDate(2026, 12, 15), false));

    // value(0) yields a default listing if none comes back, so the date comparison then fails
    // instead of crashing.
    EXPECT_EQ(Class1().GetDirDetails(Store::ArticleId(article)).value(0).lastSubmitted, QDate(2026, 12, 15));
    // Article B still lists the directory, but without a date, because dates are kept per article.
    const QList<Store::DirectoryListing> forOther = Class1().GetDirDetails(Store::ArticleId(other));
    ASSERT_EQ(forOther.size(), 1);
    EXPECT_FALSE(forOther[0].lastSubmitted.isValid());
}

TEST_F(DirectoryTest, ASubmissionDateThatCannotBeStoredSaysSo)
{
    const qint64 article = addArticle(QStringLiteral("A"));
    Class1 submitter;
    // The database file is removed after the submitter is built, so the save itself must fail and
    // throw DbError rather than return false.
    QFile::remove(folder.filePath(QStringLiteral("Brenholt.mdb")));
    EXPECT_THROW(
        submitter.Save_LastSubmitted(Store::ArticleId(article), Store::DirectoryId(7), QDate(2026, 12, 14), true),
        DbError);
}

TEST_F(DirectoryTest, TheAddressAndLoginComeFromTheDirectoryRow)
{
    addDirectory({ 40000, QStringLiteral("D"), QStringLiteral("http://d.example/add"), {}, {}, {}, {}, true, {},
        QStringLiteral("user") });
    addDirectory({ 2, QStringLiteral("E"), QStringLiteral("http://e.example/add") });
    // Without the second argument no login is loaded, even though this row has one.
    const Store::DirectoryAddress address = Class1().GetDirURL(Store::DirectoryId(40000));
    EXPECT_EQ(address.strDirURL, QStringLiteral("http://d.example/add"));
    EXPECT_FALSE(address.login); // not asked for

    // An unknown id gives an empty address and no login rather than throwing.
    const Store::DirectoryAddress none = Class1().GetDirURL(Store::DirectoryId(4711), true);
    EXPECT_EQ(none.strDirURL, QString());
    EXPECT_FALSE(none.login); // no row

    const Store::DirectoryAddress withLogin = Class1().GetDirURL(Store::DirectoryId(40000), true);
    EXPECT_EQ(withLogin.strDirURL, QStringLiteral("http://d.example/add"));
    ASSERT_TRUE(withLogin.login);
    EXPECT_EQ(withLogin.login->intDirId, Store::DirectoryId(40000));
    EXPECT_EQ(withLogin.login->strUName, QStringLiteral("user")); // a user name without a password loads too
    EXPECT_EQ(withLogin.login->strPwd, QString());

    // A row with no user name still gives a login object, with empty strings in it.
    const Store::DirectoryAddress empty = Class1().GetDirURL(Store::DirectoryId(2), true);
    EXPECT_EQ(empty.strDirURL, QStringLiteral("http://e.example/add"));
    ASSERT_TRUE(empty.login);
    EXPECT_EQ(empty.login->strUName, QString());
    EXPECT_EQ(empty.login->strPwd, QString());
}

TEST_F(DirectoryTest, AFavouriteTogglesOnItsDirectory)
{
    addDirectory({ 40000, QStringLiteral("F") });
    Class1 submitter;
    submitter.AddFav(Store::DirectoryId(40000), true);
    // The favourite flag is stored as 1 or 0 in bitFav.
    EXPECT_EQ(scalar(QStringLiteral("select bitFav as v from tDirectory")).toInt(), 1);
    EXPECT_TRUE(submitter.GetFav(Store::DirectoryId(40000)));
    submitter.AddFav(Store::DirectoryId(40000), false);
    EXPECT_EQ(scalar(QStringLiteral("select bitFav as v from tDirectory")).toInt(), 0);
    EXPECT_FALSE(submitter.GetFav(Store::DirectoryId(40000)));
    EXPECT_FALSE(submitter.GetFav(Store::DirectoryId(4711))) << "no such directory";
}

TEST_F(DirectoryTest, DirectoriesOfOneNameKeepTheirOwnFavourite)
{
    // Both rows share a name, so a lookup keyed by name could not return false for id 1 and true
    // for id 2.
    addDirectory({ 1, QStringLiteral("Same"), {}, {}, {}, {}, {}, {}, {}, {}, {}, false });
    addDirectory({ 2, QStringLiteral("Same"), {}, {}, {}, {}, {}, {}, {}, {}, {}, true });
    EXPECT_FALSE(Class1().GetFav(Store::DirectoryId(1)));
    EXPECT_TRUE(Class1().GetFav(Store::DirectoryId(2)));
}

TEST_F(DirectoryTest, EditingLoadsNameNotesFlagsAndLogin)
{
    // Id 0 is a real row here, with html set and login explicitly null.
    addDirectory({ 0, QStringLiteral("Zero"), {}, {}, {}, {}, true, QVariant(), {}, {}, QVariant() });
    const std::optional<Store::DirectoryLogin> editor = Class1().GetDirToEdit(Store::DirectoryId(0));
    ASSERT_TRUE(editor);
    // The loaded editor leaves intDirId null.
    EXPECT_TRUE(editor->intDirId.isNull());
    EXPECT_EQ(editor->strArtDir, QStringLiteral("Zero"));
    EXPECT_EQ(editor->strUserNotes, QString());
    EXPECT_EQ(editor->strUName, QString());
    EXPECT_EQ(editor->strPwd, QString());
    // Nothing is stored for the password, so it is not marked unread.
    EXPECT_FALSE(editor->blnPwdUnread);
    EXPECT_TRUE(editor->bitHtml);
    EXPECT_FALSE(editor->bitLogin);

    // An unknown id gives nullopt rather than an empty editor.
    EXPECT_FALSE(Class1().GetDirToEdit(Store::DirectoryId(4711)));
}

TEST_F(DirectoryTest, AutoSubmitDirectoriesAndCategoriesComeAsIdNameItems)
{
    // One instance is queried before and after rows exist, so its results must not be cached.
    Class1 shared;
    EXPECT_TRUE(shared.GetAutoDir().isEmpty());
    EXPECT_TRUE(shared.GetCatNames({ Store::DirectoryId(1) }).isEmpty());
    addDirectory({ 40000, QStringLiteral("Auto"), {}, {}, {}, {}, {}, {}, true });
    addDirectory({ 2, QVariant(), {}, {}, {}, {}, {}, {}, true });
    addDirectory({ 3, QStringLiteral("Manual"), {}, {}, {}, {}, {}, {}, false });
    sql(QStringLiteral("insert into tDirCategory values (50000, 40000, 'Health'), (6, 40000, 'Home__Garden'), "
                       "(7, 40000, null), (8, 3, 'Other')"));
    const Store::DirectoryId autoDir(40000), unnamed(2), manual(3);
    // Only rows with auto-submit set appear, and the null-named id 2 comes before id 40000.
    EXPECT_EQ(
        shared.GetAutoDir(), (QList<Store::IdName> { { unnamed, QString() }, { autoDir, QStringLiteral("Auto") } }));
    // Every directory's categories in one statement; one without any has no entry.
    const QHash<Store::DirectoryId, QList<Store::CategoryName>> categories
        = shared.GetCatNames({ autoDir, unnamed, manual });
    // Categories come ordered by name with the null name first: 7, 50000, 6. That is not id order.
    EXPECT_EQ(categories.value(autoDir),
        (QList<Store::CategoryName> { { Store::CategoryId(7), QString() },
            { Store::CategoryId(50000), QStringLiteral("Health") },
            { Store::CategoryId(6), QStringLiteral("Home__Garden") } }));
    EXPECT_EQ(
        categories.value(manual), (QList<Store::CategoryName> { { Store::CategoryId(8), QStringLiteral("Other") } }));
    // A directory with no categories is absent from the hash rather than mapped to an empty list.
    EXPECT_FALSE(categories.contains(unnamed));
    // An empty id list gives an empty hash.
    EXPECT_TRUE(shared.GetCatNames({}).isEmpty());
}

// Two directories of one name are told apart by their sites, or by their addresses when they
// share the site; a directory whose name is its own shows the name alone.
TEST_F(DirectoryTest, DirectoriesOfOneNameShowTheirSites)
{
    // The Twin pair differ in host, so each shows its host with the scheme dropped: a.example and
    // b.example.
    addDirectory({ 1, QStringLiteral("Twin"), QStringLiteral("http://a.example/submit") });
    addDirectory({ 2, QStringLiteral("Twin"), QStringLiteral("https://b.example/submit") });
    // The Pair rows share the host c.example, so the host alone cannot tell them apart, and the
    // path is added.
    addDirectory({ 3, QStringLiteral("Pair"), QStringLiteral("http://c.example/one") });
    addDirectory({ 4, QStringLiteral("Pair"), QStringLiteral("http://c.example/two") });
    addDirectory({ 5, QStringLiteral("Single"), QStringLiteral("http://d.example/") });
    QList<Store::IdName> directories;
    QList<Store::DirectoryId> ids;
    // "Gone" gets id 6, which has no row, so it has no address and is shown as its bare name.
    for (const char* name : { "Twin", "Twin", "Pair", "Pair", "Single", "Gone" }) {
        // Ids run 1 to 6 in step with the names, matching the rows added above.
        ids.append(Store::DirectoryId(ids.size() + 1));
        directories.append({ ids.last(), QString::fromLatin1(name) });
    }
    const QHash<Store::DirectoryId, QString> addresses = Class1().GetDirAddresses(ids);
    EXPECT_EQ(addresses.size(), 5) << "an id of no directory has no address";
    EXPECT_EQ(addresses.value(Store::DirectoryId(2)), QStringLiteral("https://b.example/submit"));
    EXPECT_EQ(Store::DirectoryNames::shown(directories, addresses),
        (QStringList { QStringLiteral("Twin (a.example)"), QStringLiteral("Twin (b.example)"),
            QStringLiteral("Pair (c.example/one)"), QStringLiteral("Pair (c.example/two)"), QStringLiteral("Single"),
            QStringLiteral("Gone") }));
}

} // namespace
