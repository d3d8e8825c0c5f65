// The legacy texts of lists and kept choices, each built and read by its one codec.

#include "store/Records.h"

#include <gtest/gtest.h>

namespace {

using namespace Store;

// Each codec must round-trip, even when a name holds the codec's own separator ("Home__Garden",
// "A__KRV___B") or is null. The fixed texts pin the layouts: for an IdName, the id, "__" and the
// name. For an article, the title, "__KRV___" and the id, so the id is read after the last
// separator. For a category, the id, "__CatId__" and the name.
TEST(LegacyTexts, EachTextIsBuiltAndReadBackWhateverItsNameHolds)
{
    for (const IdName& item : { IdName { 12, QStringLiteral("Dir") }, IdName { 40000, QStringLiteral("Home__Garden") },
             IdName { 2, QString() } }) {
        const QString text = IdNameText::build(item);
        EXPECT_EQ(IdNameText::parse(text), item) << text.toStdString();
    }
    EXPECT_EQ(IdNameText::build({ 7, QStringLiteral("A") }), QStringLiteral("7__A"));

    for (const ArticleItem& item : { ArticleItem { 4, QStringLiteral("Dogs") },
             ArticleItem { 9, QStringLiteral("A__KRV___B") }, ArticleItem { 40000, QString() } }) {
        const QString text = ArticleItemText::build(item);
        EXPECT_EQ(ArticleItemText::parse(text), item) << text.toStdString();
    }
    EXPECT_EQ(ArticleItemText::build({ 12, QStringLiteral("Spring") }), QStringLiteral("Spring__KRV___12"));

    for (const CategoryChoice& choice : { CategoryChoice { 10, QStringLiteral("Arts") },
             CategoryChoice { 11, QStringLiteral("Home__CatId__Garden") }, CategoryChoice { 3, QString() } }) {
        const QString text = CategoryChoiceText::build(choice);
        EXPECT_EQ(CategoryChoiceText::parse(text), choice) << text.toStdString();
    }
    EXPECT_EQ(CategoryChoiceText::build({ 2, QStringLiteral("Arts") }), QStringLiteral("2__CatId__Arts"));
}

// parse gives no value when the separator is missing, or when the id part is empty or not all
// digits, as in "x__Dir", "__Dir" or "Dogs__KRV___4x".
TEST(LegacyTexts, ATextWithoutItsSeparatorOrIdIsNotRead)
{
    for (const char* text : { "", "Dir", "x__Dir", "__Dir" })
        EXPECT_FALSE(IdNameText::parse(QString::fromLatin1(text))) << text;
    for (const char* text : { "", "Dogs", "Dogs__KRV___", "Dogs__KRV___4x" })
        EXPECT_FALSE(ArticleItemText::parse(QString::fromLatin1(text))) << text;
    for (const char* text : { "", "Arts", "a__CatId__Arts" })
        EXPECT_FALSE(CategoryChoiceText::parse(QString::fromLatin1(text))) << text;
}

TEST(LegacyTexts, AnArticlesIdIsFoundByItsExactTitle)
{
    const QStringList items { QStringLiteral("Dogs__KRV___4"), QStringLiteral("dogs__KRV___5"),
        QStringLiteral("Dogs__KRV___9"), QStringLiteral("broken") };
    // findId compares titles by case and takes the first match, so "Dogs" gives 4, not 9. An item
    // that cannot be parsed, such as "broken", is never matched, not even by its whole text.
    EXPECT_EQ(ArticleItemText::findId(items, QStringLiteral("Dogs")), 4);
    EXPECT_EQ(ArticleItemText::findId(items, QStringLiteral("dogs")), 5);
    EXPECT_FALSE(ArticleItemText::findId(items, QStringLiteral("broken")));
}

} // namespace
