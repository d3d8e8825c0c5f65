/*
 * Builds and reshapes the article preview's CR LF text. PreviewArticle finds a heading line with
 * headingEnd and extends the paragraph under it, or adds a new section at the end.
 * WordCountPreviewArticle and PublishedText both strip an old header through WithoutHeader and
 * check the rest with CountWords; the first puts a fresh header in front and caps line-break runs,
 * the second returns the bare body.
 */
#include "writer/ArticlePreview.h"

#include "writer/PageText.h"

namespace ArticlePreview {

namespace {

    const QString CrLf = QStringLiteral("\r\n");
    const QString HeaderStart = QStringLiteral("(Words");

    // The 0-based end of the heading line that is `subTopic`: it starts a line and a line break
    // follows it directly. -1 when there is none.
    qsizetype headingEnd(const QString& preview, const QString& subTopic)
    {
        if (subTopic.isEmpty())
            return -1;
        // Each case-insensitive match is tried in turn: for "Intro\r\nCats\r\n\r\nx" and "cats",
        // the match at 7 follows an LF and is followed by CR LF, so 11 is returned.
        for (qsizetype at = preview.indexOf(subTopic, 0, Qt::CaseInsensitive); at >= 0;
             at = preview.indexOf(subTopic, at + subTopic.size(), Qt::CaseInsensitive)) {
            const qsizetype end = at + subTopic.size();
            const bool startsLine = at == 0 || preview[at - 1] == u'\n';
            if (startsLine && QStringView(preview).sliced(end).startsWith(CrLf))
                return end;
        }
        return -1;
    }

    QString collapseLineBreakRuns(const QString& text)
    {
        QString out;
        out.reserve(text.size());
        int breaks = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                // Only the first two CR LF pairs of a run are kept, so "a\r\n\r\n\r\nb" becomes
                // "a\r\n\r\nb"; any other character, a lone CR included, starts a new run.
                if (++breaks <= 2)
                    out += CrLf;
                ++i;
                continue;
            }
            breaks = 0;
            out += text[i];
        }
        return out;
    }

} // namespace

QString PreviewArticle(const QString& preview, const QString& subTopic, const QStringList& sentences)
{
    const QString sub = PageText::trimSpaces(subTopic);
    QString addition;
    for (const QString& sentence : sentences)
        addition += PageText::trimSpaces(sentence) + u' ';
    addition.replace(u'\n', u' ');

    QString result = preview;
    const qsizetype end = headingEnd(preview, sub);
    if (end >= 0) {
        const qsizetype paragraph = end + 4; // past the heading's line break and the empty line
        // A heading at the very end leaves no paragraph, so the sentences are appended; otherwise
        // they go just before the paragraph's line break, continuing it after a blank.
        const qsizetype lineEnd = paragraph <= result.size() ? result.indexOf(CrLf, paragraph) : -1;
        if (lineEnd >= 0)
            result.insert(lineEnd, u' ' + addition);
        else
            result += u' ' + addition;
        return result;
    }
    // Only a preview longer than five characters gets an empty line before the new heading. The
    // trimmed sub-topic is written, so a later call finds the heading again.
    if (result.size() > 5)
        result += CrLf + CrLf;
    return result + sub + CrLf + CrLf + addition;
}

QString WithoutHeader(const QString& preview)
{
    if (!preview.startsWith(HeaderStart))
        return preview;
    const qsizetype close = preview.indexOf(u')');
    const qsizetype lineEnd = preview.indexOf(CrLf);
    // The ")" must come within the first 19 characters and before the first line break; "(Words
    // 12 )" closes at index 11.
    if (close < 0 || close >= 19 || (lineEnd >= 0 && lineEnd < close))
        return preview;
    qsizetype body = close + 1;
    for (int i = 0; i < 2 && QStringView(preview).sliced(body).startsWith(CrLf); ++i)
        body += 2;
    return preview.mid(body);
}

int CountWords(const QString& text)
{
    int words = 0;
    bool afterSeparator = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ') {
            afterSeparator = true;
        } else if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            afterSeparator = true;
            ++i;
        } else {
            if (afterSeparator)
                ++words;
            afterSeparator = false;
        }
    }
    return words;
}

QString WordCountPreviewArticle(const QString& preview)
{
    const QString body = WithoutHeader(PageText::trimSpaces(preview));
    if (CountWords(body) == 0)
        return QString();
    const QString header = QStringLiteral("(Words  %1 )").arg(CountWords(body));
    return collapseLineBreakRuns(header + CrLf + CrLf + body);
}

QString PublishedText(const QString& preview)
{
    const QString body = WithoutHeader(PageText::trimSpaces(preview));
    return CountWords(body) == 0 ? QString() : body;
}

} // namespace ArticlePreview
