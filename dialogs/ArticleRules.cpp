/*
 * Counts characters and words for the editor's counters and decides whether an article may be
 * stored. refusal runs its checks in a fixed order: every text blank, then the title, the
 * description and the body, then a duplicate title. The first check that fails supplies the
 * message returned.
 */
#include "dialogs/ArticleRules.h"

#include "dialogs/TextBox.h"
#include "store/Records.h"

#include <algorithm>

namespace {

// Trimmed as the checks trim: blanks only; tabs and line breaks stay.
bool blankOnly(const QString& text)
{
    // Only U+0020 counts as a blank; an empty text counts as blank, while " \t" does not.
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool anotherArticleHasTitle(const QString& title, Store::ArticleId currentId, const QList<Store::ArticleItem>& articles)
{
    // Titles are compared exactly, case and spaces included; the entry whose id is currentId is
    // skipped.
    return std::any_of(articles.begin(), articles.end(),
        [&](const Store::ArticleItem& article) { return article.title == title && article.id != currentId; });
}

} // namespace

namespace Dialogs::ArticleRules {

bool isWord(const QString& token)
{
    if (token.isEmpty())
        return false;
    // Only the first character is looked at, and only ASCII letters count: "a1" is a word, "1st"
    // and "Émile" are not.
    const char16_t first = token.at(0).unicode();
    return (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
}

int countWords(const QString& text)
{
    QString spaced = text;
    // "one\r\ntwo  3x" becomes "one two  3x" and splits into "one", "two", "" and "3x", which
    // gives 2 words.
    spaced.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    int words = 0;
    for (const QString& token : spaced.split(QLatin1Char(' ')))
        words += isWord(token) ? 1 : 0;
    return words;
}

QString lengthCounter(const QString& text, int maxLength)
{
    return QStringLiteral("(%1 of %2 chars)").arg(TextBox::length(text)).arg(maxLength);
}

QString bodyCounter(const QString& body)
{
    return QStringLiteral("(%1 chars, %2 words)").arg(TextBox::length(body)).arg(countWords(body));
}

QString refusal(const Store::Article& a, Store::ArticleId currentId, const QList<Store::ArticleItem>& articles)
{
    const QString texts[] = { a.strArticleTitle, a.strArtSubTitle, a.strArticleCategory, a.strAuthorFname,
        a.strAuthorLname, a.strEmail, a.strArtUrl, a.strArtEmail, a.strBioInfo, a.strResourceInfo, a.strResourceHtml,
        a.strKeywords, a.strDescription, a.strDescHtml, a.strArtBody, a.strArtHtmlBody };
    // An article with every one of its sixteen texts blank gets the general message before any
    // single-field one.
    if (std::all_of(std::begin(texts), std::end(texts), blankOnly))
        return QStringLiteral("Please add the article details.");
    if (blankOnly(a.strArticleTitle))
        return QStringLiteral("Please add article title.");
    if (blankOnly(a.strDescription))
        return QStringLiteral("Please add description under Article Resources tab.");
    if (blankOnly(a.strArtBody))
        return QStringLiteral("Please add article body.");
    // The duplicate check comes last, so missing-field messages take precedence.
    if (anotherArticleHasTitle(a.strArticleTitle, currentId, articles))
        return QStringLiteral("Article with same title already exists in project.");
    return {};
}

} // namespace Dialogs::ArticleRules
