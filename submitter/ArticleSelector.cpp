#include "submitter/ArticleSelector.h"

namespace ArticleSelector {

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
