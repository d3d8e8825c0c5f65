/*
 * Finds the span of the word or phrase that a click or a drag picks. It walks left from the
 * pressed character to the previous delimiter, then right to the next one, using 1-based positions
 * over the article's text and formatting. Underlining decides whether a delimiter belongs to a
 * known phrase. It also strips marks from a shown occurrence and counts whole-word finds by
 * searching again and again.
 */
#include "spinner/OccurrencePicking.h"

#include "platform/RichTextBox.h"
#include "platform/Windows1252.h"

namespace OccurrencePicking {

namespace {

    // The character at 1-based `position`.
    QChar at(const RichTextBox& article, int position)
    {
        // text() is 0-based, hence position - 1; the callers keep position within 1..length.
        return article.text().at(position - 1);
    }

    bool underlined(const RichTextBox& article, int position)
    {
        // Positions outside 1..length count as not underlined, so checking i + 1 at the last
        // character gives false.
        return position >= 1 && position <= article.length() && article.format(position - 1).underline;
    }

} // namespace

bool isDelimiter(QChar c)
{
    int code = Windows1252::codeOf(c);
    // A character with no Windows-1252 code is read as '?', which is a delimiter.
    if (code < 0)
        code = '?';
    // Example: 'é' is code 233 in Windows-1252, so it is a word character; '-' is 45, so it is a
    // delimiter.
    const bool word
        = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code >= 127;
    return !word;
}

Occurrence clicked(const RichTextBox& article, int charIndex, bool hadSelection)
{
    const int length = article.length();
    // Start stays 1 when no delimiter lies before the word; end stays length + 1 when the word
    // runs to the end.
    Occurrence found { 1, length + 1 };
    // The 0-based charIndex read as a 1-based position is the character before the pressed one.
    // Example: in "cat dog" a click on the blank (charIndex 3) scans back from 't' and finds no
    // delimiter, so start is 1; the blank at 4 then ends the word, giving {1, 4}, "cat".
    for (int i = std::min(charIndex, length); i >= 1; --i) {
        if (isDelimiter(at(article, i))) {
            found.start = i + 1;
            break;
        }
    }
    for (int i = found.start; i <= length; ++i) {
        // With a selection, a delimiter followed by an underlined character is passed over, so the
        // word runs on into the phrase.
        if (isDelimiter(at(article, i)) && !(hadSelection && underlined(article, i + 1))) {
            found.end = i;
            break;
        }
    }
    return found;
}

Occurrence dragged(const RichTextBox& article, int charIndex, Occurrence current)
{
    const int length = article.length();
    int start = 1;
    int end = length + 1;
    bool lastUnderlined = false; // of the last delimiter examined
    for (int i = std::min(charIndex, length); i >= 1; --i) {
        if (isDelimiter(at(article, i))) {
            // Underlined delimiters are stepped over, so the start lands before the whole phrase.
            lastUnderlined = underlined(article, i);
            if (!lastUnderlined) {
                start = i + 1;
                break;
            }
        }
    }
    for (int i = start; i <= length; ++i) {
        if (isDelimiter(at(article, i))) {
            lastUnderlined = underlined(article, i);
            if (!lastUnderlined) {
                end = i;
                break;
            }
        }
    }
    if (lastUnderlined) // the phrase under the release point runs on to the end of the text
        return { start, end };
    // With no occurrence yet, the drag picks only the word under the release point.
    if (current.start == 0)
        return { start, end };
    // Example: current {5, 9} and a release on the word {1, 4} give {1, 9}; a release to the right
    // keeps current.start and takes the released word's end.
    if (start < current.start)
        return { start, current.end };
    return { current.start, end };
}

QString shownText(const QString& occurrence)
{
    QString shown = occurrence;
    // Every instance of each mark is removed, not only those at the ends.
    for (const QChar mark : { QLatin1Char(','), QLatin1Char('.'), QLatin1Char('"'), QLatin1Char('!') })
        shown.remove(mark);
    return shown;
}

int wholeWordCount(RichTextBox& article, const QString& word)
{
    int count = 0;
    for (int p = 0;;) {
        const int found = article.find(word, p, -1, RichTextBox::WholeWord);
        if (found < 0)
            return count;
        // The find selects its match, so selLength() is the match's length; the next search starts
        // one character past it.
        p = found + article.selLength() + 1;
        ++count;
    }
}

} // namespace OccurrencePicking
