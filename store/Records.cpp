/*
 * Turns directory names, article items and category choices into one-line texts and back, joining
 * an id and a text with a fixed separator; each parse gives none when the separator is missing or
 * the id side is not a number.
 */
#include "store/Records.h"

namespace Store {

namespace {

    const QLatin1String idNameSeparator("__");
    const QLatin1String articleSeparator("__KRV___");
    const QLatin1String categorySeparator("__CatId__");

    // Only a text that reads wholly as a number gives an id: "" or "12a" gives none.
    std::optional<qint64> idOf(const QString& text)
    {
        bool number = false;
        const qint64 id = text.toLongLong(&number);
        return number ? std::optional<qint64>(id) : std::nullopt;
    }

} // namespace

QString IdNameText::build(const IdName& item)
{
    return QString::number(item.id) + idNameSeparator + item.name;
}

std::optional<IdName> IdNameText::parse(const QString& text)
{
    // The first separator splits, so a name may hold "__": "12__a__b" gives id 12, name "a__b".
    const qsizetype split = text.indexOf(idNameSeparator);
    const std::optional<qint64> id = split < 0 ? std::nullopt : idOf(text.left(split));
    if (!id)
        return std::nullopt;
    return IdName { *id, text.mid(split + idNameSeparator.size()) };
}

QString ArticleItemText::build(const ArticleItem& item)
{
    return item.title + articleSeparator + QString::number(item.id);
}

std::optional<ArticleItem> ArticleItemText::parse(const QString& text)
{
    // The last separator splits, so a title may hold it: "A__KRV___B__KRV___7" gives title
    // "A__KRV___B", id 7.
    const qsizetype split = text.lastIndexOf(articleSeparator);
    const std::optional<qint64> id = split < 0 ? std::nullopt : idOf(text.mid(split + articleSeparator.size()));
    if (!id)
        return std::nullopt;
    return ArticleItem { *id, text.left(split) };
}

std::optional<qint64> ArticleItemText::findId(const QStringList& items, const QString& title)
{
    // Texts that do not parse are passed over; the first matching title wins.
    for (const QString& item : items) {
        const std::optional<ArticleItem> article = parse(item);
        if (article && article->title == title)
            return article->id;
    }
    return std::nullopt;
}

QString CategoryChoiceText::build(const CategoryChoice& choice)
{
    return QString::number(choice.directoryId) + categorySeparator + choice.category;
}

std::optional<CategoryChoice> CategoryChoiceText::parse(const QString& text)
{
    // The first separator splits, so a category may hold "__CatId__".
    const qsizetype split = text.indexOf(categorySeparator);
    const std::optional<qint64> id = split < 0 ? std::nullopt : idOf(text.left(split));
    if (!id)
        return std::nullopt;
    return CategoryChoice { *id, text.mid(split + categorySeparator.size()) };
}

} // namespace Store
