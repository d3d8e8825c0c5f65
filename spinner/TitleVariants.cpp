#include "spinner/TitleVariants.h"

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"
#include "spinner/ReservedKeywords.h"
#include "spinner/WordForm.h"

#include <QRegularExpression>

namespace {

bool isWordCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// Every whole-word occurrence of `word` (exact case) replaced by `synonym`, taken literally.
QString replaceWholeWord(const QString& title, const QString& word, const QString& synonym)
{
    QString out;
    qsizetype from = 0;
    for (qsizetype at = title.indexOf(word); at >= 0; at = title.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || !isWordCharacter(title.at(at - 1));
        const bool endsWord = end == title.size() || !isWordCharacter(title.at(end));
        if (!startsWord || !endsWord)
            continue;
        out += QStringView(title).mid(from, at - from);
        const QString fitting = WordForm::matchCase(word, synonym);
        WordForm::fitArticle(out, fitting);
        out += fitting;
        from = end;
    }
    out += QStringView(title).mid(from);
    return out;
}

} // namespace

QStringList titleVariants(const QString& title, const ReservedKeywords& reserved, const HeadLinesOf& headLinesOf)
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z0-9_]+"));
    QStringList rows;
    for (const QRegularExpressionMatch& match : words.globalMatch(title)) {
        const QString word = match.captured();
        if (reserved.contains(word))
            continue;
        for (const QStringList& fields : headLinesOf(word)) {
            for (qsizetype f = 1; f < fields.size(); ++f)
                rows.append(replaceWholeWord(title, word, fields.at(f)));
        }
    }
    if (rows.isEmpty() && !title.isEmpty())
        rows.append(title);
    return rows;
}

QStringList titleVariants(const QString& title, const ReservedKeywords& reserved)
{
    return titleVariants(title, reserved, [](const QString& word) {
        const auto index = DictionaryCache::letterIndex(DictionaryFiles::letterFilePath(word));
        QList<QStringList> lines;
        for (const QString& line : index->value(word.toLower()))
            lines.append(DictionaryFiles::fields(line));
        return lines;
    });
}
