/*
 * Builds variants of a title by scanning its words with one regular expression, asking a line
 * source for each word's synonyms, and rewriting every whole-word occurrence of that word.
 * TitleNames decides whether a character range of the title belongs to a name. It combines the
 * article's names with a sentence reading of the title itself, unless the title is in title case.
 * Both the word scan and the replacement consult it. replaceWholeWord fixes each synonym's
 * capitals, and the article before it, through WordForm. The three-argument titleVariants reads
 * the lines from the cached letter index.
 */
#include "spinner/TitleVariants.h"

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"
#include "dictionary/Names.h"
#include "spinner/ReservedKeywords.h"
#include "spinner/WordForm.h"

#include <QRegularExpression>

namespace {

// Matches ASCII letters, digits and underscore only, the same set as titleWords, so the whole-word
// checks agree with the word scan. Any other character, including a non-ASCII letter, counts as a
// word boundary.
bool isWordCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

const QRegularExpression& titleWords()
{
    // Built once, on the first call, and shared by every caller after it.
    static const QRegularExpression words(QStringLiteral("[A-Za-z0-9_]+"));
    return words;
}

// The names of a title.
class TitleNames {
public:
    TitleNames(const QString& title, const QString& article)
        : m_title(title)
        , m_asSentence(title)
        , m_ofArticle(article)
        , m_titleCase(isTitleCase(title))
    {
    }

    // True when the range [start, end) of the title is part of a name: either a word the article
    // holds as a name, or, for a title not in title case, a range the sentence reading touches.
    bool at(qsizetype start, qsizetype end) const
    {
        return m_ofArticle.holdsWord(QStringView(m_title).mid(start, end - start))
            || (!m_titleCase && m_asSentence.touch(start, end));
    }

private:
    // Two words or more, and every word of four letters or more begins with a capital.
    static bool isTitleCase(const QString& title)
    {
        int words = 0;
        for (const QRegularExpressionMatch& match : titleWords().globalMatch(title)) {
            const QString word = match.captured();
            ++words;
            // Words of three characters or fewer may stay small: "Ten Tips for a Clean Kitchen" is
            // title case, while "Ten tips for a Clean Kitchen" is not, because "tips" has four
            // letters.
            if (word.size() > 3 && !word.front().isUpper())
                return false;
        }
        // A single word never counts as title case, so a one-word title is always read as a
        // sentence.
        return words > 1;
    }

    // Held by reference, so a TitleNames must not outlive the title it was built from; in
    // titleVariants both live within one call.
    const QString& m_title;
    const Names m_asSentence;
    const Names m_ofArticle;
    const bool m_titleCase;
};

// Every whole-word occurrence of `word` (exact case) that is no name replaced by `synonym`,
// taken literally.
QString replaceWholeWord(const QString& title, const QString& word, const QString& synonym, const TitleNames& names)
{
    QString out;
    qsizetype from = 0;
    // Searching again from at + 1 rather than from end also finds overlapping occurrences. A
    // skipped occurrence leaves `from` unchanged, so the text up to the next kept occurrence is
    // copied whole.
    for (qsizetype at = title.indexOf(word); at >= 0; at = title.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || !isWordCharacter(title.at(at - 1));
        const bool endsWord = end == title.size() || !isWordCharacter(title.at(end));
        // Occurrences that are inside a longer word or inside a name are left as they stand.
        if (!startsWord || !endsWord || names.at(at, end))
            continue;
        out += QStringView(title).mid(from, at - from);
        const QString fitting = WordForm::matchCase(word, synonym);
        // Runs on `out`, which ends just before the replaced word, so an "a" or "an" there changes
        // to fit the synonym: "a tip" with the synonym "idea" becomes "an idea".
        WordForm::fitArticle(out, fitting);
        out += fitting;
        from = end;
    }
    // Copies the text after the last replaced occurrence, or the whole title when nothing was
    // replaced.
    out += QStringView(title).mid(from);
    return out;
}

} // namespace

QStringList titleVariants(
    const QString& title, const QString& article, const ReservedKeywords& reserved, const HeadLinesOf& headLinesOf)
{
    const TitleNames names(title, article);
    QStringList rows;
    for (const QRegularExpressionMatch& match : titleWords().globalMatch(title)) {
        const QString word = match.captured();
        // Reserved words and words inside names get no variants.
        if (reserved.contains(word) || names.at(match.capturedStart(), match.capturedEnd()))
            continue;
        // Field 0 is the head word itself, so each later field is one synonym and yields one row.
        for (const QStringList& fields : headLinesOf(word)) {
            for (qsizetype f = 1; f < fields.size(); ++f)
                rows.append(replaceWholeWord(title, word, fields.at(f), names));
        }
    }
    if (rows.isEmpty() && !title.isEmpty())
        rows.append(title);
    return rows;
}

QStringList titleVariants(const QString& title, const QString& article, const ReservedKeywords& reserved)
{
    return titleVariants(title, article, reserved, [](const QString& word) {
        // The word's letter file is indexed through the cache; heads are compared lower-cased,
        // hence the lookup by word.toLower().
        const auto index = DictionaryCache::letterIndex(DictionaryFiles::letterFilePath(word));
        QList<QStringList> lines;
        for (const QString& line : index->value(word.toLower()))
            lines.append(DictionaryFiles::fields(line));
        return lines;
    });
}
