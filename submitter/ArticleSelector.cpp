#include "submitter/ArticleSelector.h"

#include "store/Records.h"

namespace ArticleSelector {

QString titleOf(const QString& item)
{
    const std::optional<Store::ArticleItem> article = Store::ArticleItemText::parse(item);
    return article ? article->title : item;
}

std::optional<qint64> findArticleId(const QStringList& coll, const QString& title)
{
    return Store::ArticleItemText::findId(coll, title);
}

QString offeredWriterText(const QString& preview)
{
    QString text = preview;
    if (text.startsWith(QStringLiteral("(Words"))) {
        // A header with no line break after it is all header: nothing of the article is left.
        const qsizetype lineBreak = text.indexOf(QStringLiteral("\r\n"));
        text = lineBreak < 0 ? QString() : text.mid(lineBreak + 4);
    }
    for (;;) {
        if (text.startsWith(QStringLiteral("\r\n")))
            text.remove(0, 2);
        else if (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        else
            return text;
    }
}

} // namespace ArticleSelector
