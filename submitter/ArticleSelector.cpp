#include "submitter/ArticleSelector.h"

namespace ArticleSelector {

QString separator()
{
    return QStringLiteral("__KRV___");
}

QString titleOf(const QString& item)
{
    const qsizetype at = item.indexOf(separator());
    return at < 0 ? item : item.left(at);
}

std::optional<qint64> findArticleId(const QStringList& coll, const QString& title)
{
    for (const QString& item : coll) {
        const qsizetype at = item.indexOf(separator());
        if (at < 0 || item.left(at) != title)
            continue;
        bool number = false;
        const qint64 id = item.mid(at + separator().size()).toLongLong(&number);
        if (number)
            return id;
    }
    return std::nullopt;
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
