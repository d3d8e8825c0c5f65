#include "StoreFixture.h"

#include "store/DirectoryRow.h"
#include "store/Shared.h"

#include <QDate>

namespace {

using DirectoryTest = StoreTest;

QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

TEST(DirectoryRowFormat, RanksAreRightAlignedAndDatesSortAsText)
{
    struct Case {
        QString (*format)(const QVariant&);
        QVariant value;
        const char* shown;
    };
    const Case cases[] = {
        { DirectoryRow::pageRank, 7, "  7" },
        { DirectoryRow::pageRank, 0, "  0" },
        { DirectoryRow::pageRank, 10, " 10" },
        { DirectoryRow::pageRank, QVariant(), "-" },
        { DirectoryRow::trafficRank, QStringLiteral("1234567"), " 1,234,567" },
        { DirectoryRow::trafficRank, QStringLiteral("12345678"), "12,345,678" },
        // Too long with its separators: the digits whole, without them; longer still: cut.
        { DirectoryRow::trafficRank, QStringLiteral("1234567890"), "1234567890" },
        { DirectoryRow::trafficRank, QStringLiteral("98765432101"), "9876543210" },
        { DirectoryRow::trafficRank, QStringLiteral("87"), "        87" },
        { DirectoryRow::trafficRank, QStringLiteral("n/a"), "       n/a" },
        { DirectoryRow::trafficRank, QVariant(), "-" },
        { DirectoryRow::date, QStringLiteral("2026-03-04"), "2026-03-04" },
        { DirectoryRow::date, QDate(2026, 3, 4), "2026-03-04" },
        { DirectoryRow::date, QVariant(), "-" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format(c.value), QString::fromLatin1(c.shown)) << c.value.toString().toStdString();
}

TEST_F(DirectoryTest, EachColumnOfARowShowsItsValue)
{
    const qint64 article = addArticle(QStringLiteral("A"));
    addDirectory({ 40000, QStringLiteral("O'Hara \"Articles\""), QStringLiteral("http://a.example/submit"), 7,
        QStringLiteral("1234567"), QStringLiteral("2025-11-02"), true, true, true, QStringLiteral("me"),
        QStringLiteral("notes 'here'"), true });
    addDirectory({ 2, QVariant(), QVariant(), 0, QVariant(), QVariant(), false, false, false });
    addDirectory({ 3, QStringLiteral("Nulls") });
    sql(QStringLiteral("update tDirectory set strPwdKey = 'directory/40000' where intDirId = 40000"));
    sql(QStringLiteral("insert into tReference values (?, 40000, '2026-12-01')"), { article });

    Class1 shared;
    const QStringList items = shared.GetDirDetails(list, article);
    EXPECT_EQ(items,
        (QStringList {
            QStringLiteral("2__"), QStringLiteral("3__Nulls"), QStringLiteral("40000__O'Hara \"Articles\"") }));
    ASSERT_EQ(list.count(), 3);

    const auto texts = [](const ReportRow& item) {
        QStringList out { item.text };
        for (int column = 1; column <= 14; ++column)
            out.append(item.subItem(column).text);
        return out;
    };
    EXPECT_EQ(
        texts(list.rows()[0]), strings({ "1", "1", "-", "", "  0", "-", "-", "-", "", "-", "-", "", "", "", "" }));
    EXPECT_EQ(
        texts(list.rows()[1]), strings({ "2", "2", "Nulls", "", "-", "-", "-", "-", "-", "-", "", "", "", "", "" }));
    EXPECT_EQ(texts(list.rows()[2]),
        strings({ "3", "3", "O'Hara \"Articles\"", "", "  7", " 1,234,567", "2026-12-01", "2025-11-02", "Yes", "Yes",
            "", "Yes", "", "", "notes 'here'" }));

    const ReportRow& full = list.rows()[2];
    EXPECT_EQ(full.subItem(3).reportIcon, QStringLiteral("EditIcon"));
    EXPECT_EQ(full.subItem(3).tag, QStringLiteral("Add/Edit Login Info"));
    EXPECT_EQ(full.subItem(10).reportIcon, QStringLiteral("HasPassword"));
    EXPECT_EQ(full.subItem(10).tag, QStringLiteral("Login Info Added"));
    EXPECT_EQ(full.subItem(13).reportIcon, QStringLiteral("AddFav"));
    EXPECT_EQ(full.subItem(13).tag, QStringLiteral("Delete from Favorites"));
    EXPECT_EQ(full.subItem(12).reportIcon, QString());
    EXPECT_EQ(list.rows()[0].subItem(13).reportIcon, QStringLiteral("Fav"));
    EXPECT_EQ(list.rows()[0].subItem(13).tag, QStringLiteral("Add to Favorites"));
    EXPECT_EQ(list.rows()[0].subItem(10).reportIcon, QString());
    EXPECT_EQ(shared.GooglePR, 7);
}

TEST_F(DirectoryTest, ALoginWithoutBothPartsShowsNoKey)
{
    addDirectory({ 1, QStringLiteral("User only"), {}, {}, {}, {}, {}, true, {}, QStringLiteral("me") });
    Class1().GetDirDetails(list, 0);
    EXPECT_EQ(list.rows()[0].subItem(9).text, QStringLiteral("Yes"));
    EXPECT_EQ(list.rows()[0].subItem(10).text, QStringLiteral("-"));
    EXPECT_EQ(list.rows()[0].subItem(10).reportIcon, QString());
}

TEST_F(DirectoryTest, TheAutoCheckedMarkComesBackForItsOwnDirectoryOnly)
{
    addDirectory({ 1, QStringLiteral("Twin") });
    addDirectory({ 2, QStringLiteral("Twin") });
    addDirectory({ 3, QStringLiteral("twin") });
    Store::colAutoChecked() = { QStringLiteral("2") };
    Class1().GetDirDetails(list, 0);
    Store::colAutoChecked().clear();
    const auto mark = [&](int row) { return list.rows()[row].subItem(12); };
    EXPECT_EQ(mark(0).reportIcon, QString()) << "the other Twin received nothing";
    EXPECT_EQ(mark(1).reportIcon, QStringLiteral("AutoChecked"));
    EXPECT_EQ(mark(1).tag, QStringLiteral("Successful Auto Submission"));
    EXPECT_EQ(mark(2).reportIcon, QString());
}

TEST_F(DirectoryTest, RefillsRenumberTheWholeListAndUntickIt)
{
    addDirectory({ 1, QStringLiteral("One") });
    addDirectory({ 2, QStringLiteral("Two") });
    Class1 shared;
    shared.GetDirDetails(list, 0);
    list.setChecked(1, true);
    list.setText(1, 0, QStringLiteral("x"));
    EXPECT_TRUE(shared.GetDirDetails(list, 0, QStringLiteral("renumber only")).isEmpty());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.rows()[1].text, QStringLiteral("2"));
    EXPECT_FALSE(list.rows()[1].checked);

    shared.GetDirDetails(list, 0); // not emptied first: rows are added and all renumbered
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.rows()[3].text, QStringLiteral("4"));
    EXPECT_EQ(list.rows()[3].subItem(1).text, QStringLiteral("4"));
}

TEST_F(DirectoryTest, ARefillOfASortedListKeepsTheSortAndNumbersTheRowsAsShown)
{
    addDirectory({ 1, QStringLiteral("beta"), {}, 3 });
    addDirectory({ 2, QStringLiteral("Alpha"), {}, 10 });
    addDirectory({ 3, QStringLiteral("gamma"), {}, QVariant() });
    list.sort(4, Qt::DescendingOrder); // page rank, by its text
    Class1().GetDirDetails(list, 0);
    const auto shown = [this](int column) {
        QStringList texts;
        for (const ReportRow& row : list.rows())
            texts.append(row.columnText(column));
        return texts;
    };
    EXPECT_EQ(shown(2), (QStringList { QStringLiteral("gamma"), QStringLiteral("Alpha"), QStringLiteral("beta") }))
        << "as texts, \"-\" comes after \" 10\", which comes after \"  3\"";
    EXPECT_EQ(shown(0), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
    EXPECT_EQ(shown(1), shown(0));
    QStringList keys;
    for (const ReportRow& row : list.rows())
        keys.append(row.key);
    EXPECT_EQ(keys, (QStringList { QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1") }))
        << "each row keeps its own directory's id wherever the sort puts it";

    list.clear();
    list.sort(2, Qt::DescendingOrder);
    Class1().GetDirDetails(list, 0);
    EXPECT_EQ(shown(2), (QStringList { QStringLiteral("gamma"), QStringLiteral("beta"), QStringLiteral("Alpha") }));
    EXPECT_EQ(shown(1), (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
}

TEST_F(DirectoryTest, ASubmissionDateIsKeptPerArticleAndDirectory)
{
    const qint64 article = addArticle(QStringLiteral("A"));
    const qint64 other = addArticle(QStringLiteral("B"));
    addDirectory({ 40000, QStringLiteral("Dir") });

    Class1 submitter;
    EXPECT_TRUE(submitter.Save_LastSubmitted(article, 40000, QDate(2026, 12, 14), true));
    EXPECT_TRUE(submitter.Save_LastSubmitted(article, 40000, QDate(2026, 12, 15), false));

    Class1().GetDirDetails(list, article);
    EXPECT_EQ(list.rows()[0].subItem(6).text, QStringLiteral("2026-12-15"));
    list.clear();
    Class1().GetDirDetails(list, other);
    EXPECT_EQ(list.rows()[0].subItem(6).text, QStringLiteral("-"));
}

TEST_F(DirectoryTest, ASubmissionDateThatCannotBeStoredSaysSo)
{
    const qint64 article = addArticle(QStringLiteral("A"));
    Class1 submitter;
    QFile::remove(folder.filePath(QStringLiteral("Brenholt.mdb")));
    EXPECT_THROW(submitter.Save_LastSubmitted(article, 7, QDate(2026, 12, 14), true), DbError);
}

TEST_F(DirectoryTest, TheAddressAndLoginComeFromTheDirectoryRow)
{
    addDirectory({ 40000, QStringLiteral("D"), QStringLiteral("http://d.example/add"), {}, {}, {}, {}, true, {},
        QStringLiteral("user") });
    addDirectory({ 2, QStringLiteral("E"), QStringLiteral("http://e.example/add") });
    const Store::DirectoryAddress address = Class1().GetDirURL(40000);
    EXPECT_EQ(address.strDirURL, QStringLiteral("http://d.example/add"));
    EXPECT_FALSE(address.login); // not asked for

    const Store::DirectoryAddress none = Class1().GetDirURL(4711, true);
    EXPECT_EQ(none.strDirURL, QString());
    EXPECT_FALSE(none.login); // no row

    const Store::DirectoryAddress withLogin = Class1().GetDirURL(40000, true);
    EXPECT_EQ(withLogin.strDirURL, QStringLiteral("http://d.example/add"));
    ASSERT_TRUE(withLogin.login);
    EXPECT_EQ(withLogin.login->intDirId, 40000);
    EXPECT_EQ(withLogin.login->strUName, QStringLiteral("user")); // a user name without a password loads too
    EXPECT_EQ(withLogin.login->strPwd, QString());

    const Store::DirectoryAddress empty = Class1().GetDirURL(2, true);
    EXPECT_EQ(empty.strDirURL, QStringLiteral("http://e.example/add"));
    ASSERT_TRUE(empty.login);
    EXPECT_EQ(empty.login->strUName, QString());
    EXPECT_EQ(empty.login->strPwd, QString());
}

TEST_F(DirectoryTest, AFavouriteTogglesOnItsDirectory)
{
    addDirectory({ 40000, QStringLiteral("F") });
    Class1 submitter;
    submitter.AddFav(40000, true);
    EXPECT_EQ(scalar(QStringLiteral("select bitFav as v from tDirectory")).toInt(), 1);
    EXPECT_TRUE(submitter.GetFav(40000));
    submitter.AddFav(40000, false);
    EXPECT_EQ(scalar(QStringLiteral("select bitFav as v from tDirectory")).toInt(), 0);
    EXPECT_FALSE(submitter.GetFav(40000));
    EXPECT_FALSE(submitter.GetFav(4711)) << "no such directory";
}

TEST_F(DirectoryTest, DirectoriesOfOneNameKeepTheirOwnFavourite)
{
    addDirectory({ 1, QStringLiteral("Same"), {}, {}, {}, {}, {}, {}, {}, {}, {}, false });
    addDirectory({ 2, QStringLiteral("Same"), {}, {}, {}, {}, {}, {}, {}, {}, {}, true });
    EXPECT_FALSE(Class1().GetFav(1));
    EXPECT_TRUE(Class1().GetFav(2));
}

TEST_F(DirectoryTest, EditingLoadsNameNotesFlagsAndLogin)
{
    addDirectory({ 0, QStringLiteral("Zero"), {}, {}, {}, {}, true, QVariant(), {}, {}, QVariant() });
    const std::optional<Store::DirectoryLogin> editor = Class1().GetDirToEdit(0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->intDirId, 0);
    EXPECT_EQ(editor->strArtDir, QStringLiteral("Zero"));
    EXPECT_EQ(editor->strUserNotes, QString());
    EXPECT_EQ(editor->strUName, QString());
    EXPECT_EQ(editor->strPwd, QString());
    EXPECT_FALSE(editor->blnPwdUnread);
    EXPECT_TRUE(editor->bitHtml);
    EXPECT_FALSE(editor->bitLogin);

    EXPECT_FALSE(Class1().GetDirToEdit(4711));
}

TEST_F(DirectoryTest, AutoSubmitDirectoriesAndCategoriesComeAsIdNameItems)
{
    Class1 shared;
    EXPECT_TRUE(shared.GetAutoDir().isEmpty());
    EXPECT_TRUE(shared.GetCatNames(1).isEmpty());
    addDirectory({ 40000, QStringLiteral("Auto"), {}, {}, {}, {}, {}, {}, true });
    addDirectory({ 2, QVariant(), {}, {}, {}, {}, {}, {}, true });
    addDirectory({ 3, QStringLiteral("Manual"), {}, {}, {}, {}, {}, {}, false });
    sql(QStringLiteral("insert into tDirCategory values (50000, 40000, 'Health'), (6, 40000, 'Home__Garden'), "
                       "(7, 40000, null), (8, 3, 'Other')"));
    EXPECT_EQ(shared.GetAutoDir(), (QList<Store::IdName> { { 2, QString() }, { 40000, QStringLiteral("Auto") } }));
    EXPECT_EQ(shared.GetCatNames(40000),
        (QList<Store::IdName> {
            { 7, QString() }, { 50000, QStringLiteral("Health") }, { 6, QStringLiteral("Home__Garden") } }));
    EXPECT_EQ(shared.GetArtCatNames(40000, QStringLiteral("Health")), 50000);
    EXPECT_EQ(shared.GetArtCatNames(40000, QStringLiteral("None")), 0);

    const qint64 article = addArticle(QStringLiteral("A"));
    EXPECT_TRUE(shared.AddArtCategory(50000, article));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) as v from tArtCategory where intDirCatId = 50000")).toInt(), 1);
}

} // namespace
