/*
 * Finds which characters of a text belong to names, working over its words in a single pass.
 * wordsOf splits the text into words. The constructor then marks each capitalised word that either
 * does not begin a sentence or runs on into another capitalised word, and it records that word's
 * apostrophe-separated parts in m_words. The marks are turned into the prefix count m_before, so
 * touch answers any range with two lookups.
 */
#include "dictionary/Names.h"

#include "platform/RichTextBox.h"

#include <QList>

#include <algorithm>

namespace {

bool isApostrophe(QChar c)
{
    // Accepts both the typewriter apostrophe and U+2019, the right single quotation mark.
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isBlank(QChar c)
{
    // 0x00A0 is the no-break space.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0);
}

// A word of the text; an apostrophe between letters belongs to it ("O'Brien", "I'm").
struct Word {
    qsizetype start;
    qsizetype end;
};

QList<Word> wordsOf(QStringView text)
{
    QList<Word> words;
    for (qsizetype i = 0; i < text.size();) {
        if (!RichTextBox::isWordCharacterInline(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        // An apostrophe stays in the word only when a word character follows it, so in "Jones'"
        // the word ends before the mark.
        while (i < text.size()
            && (RichTextBox::isWordCharacterInline(text[i])
                || (isApostrophe(text[i]) && i + 1 < text.size() && RichTextBox::isWordCharacterInline(text[i + 1]))))
            ++i;
        words.append({ start, i });
    }
    return words;
}

// The pronoun "I" is written with a capital wherever it stands.
bool isCapitalised(QStringView word)
{
    const QChar first = word.front();
    if (!first.isUpper() && !first.isTitleCase())
        return false;
    return !(first == QLatin1Char('I') && (word.size() == 1 || isApostrophe(word[1])));
}

// Words whose full stop ends no sentence: initials and the titles written before names.
bool isAbbreviation(QStringView word)
{
    static const QStringList titles { QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Ms"),
        QStringLiteral("Dr"), QStringLiteral("Prof"), QStringLiteral("St"), QStringLiteral("Mt"), QStringLiteral("Ft"),
        QStringLiteral("Sr"), QStringLiteral("Jr"), QStringLiteral("Gen"), QStringLiteral("Sen"), QStringLiteral("Rep"),
        QStringLiteral("Gov"), QStringLiteral("Lt"), QStringLiteral("Col"), QStringLiteral("Capt"),
        QStringLiteral("Sgt"), QStringLiteral("Rev"), QStringLiteral("Hon"), QStringLiteral("Pres"),
        QStringLiteral("vs") };
    // Any single letter counts as an initial ("J"). Titles are matched case-sensitively, so "mr"
    // is not one.
    return (word.size() == 1 && word.front().isLetter()) || titles.contains(word);
}

// Whether the text between two words ends a sentence; `before` is the word before it.
bool endsSentence(QStringView between, QStringView before)
{
    // Line breaks, "!", "?" and an ellipsis anywhere in the gap end the sentence.
    for (qsizetype i = 0; i < between.size(); ++i) {
        switch (between[i].unicode()) {
        case u'\r':
        case u'\n':
        case u'\v':
        case 0x2028:
        case 0x2029:
        case u'!':
        case u'?':
        case 0x2026:
            return true;
        case u'.':
            // Only a "." directly after the word can belong to an abbreviation. In "Mr. Frank" the
            // gap ". " starts with "." after "Mr", so no sentence ends there.
            if (i > 0 || !isAbbreviation(before))
                return true;
        }
    }
    return false;
}

// Blanks, a hyphen or "&" between the words of one name.
bool joins(QStringView between)
{
    // Exactly one hyphen joins, so "--" and " - " do not.
    if (between == QLatin1String("-"))
        return true;
    qsizetype marks = 0;
    for (const QChar c : between) {
        if (c == QLatin1Char('&'))
            ++marks;
        else if (!isBlank(c))
            return false;
    }
    // "A & B" joins, but "A && B" does not, and neither does any gap holding something other than
    // blanks and one "&".
    return marks <= 1 && !between.isEmpty();
}

} // namespace

Names::Names(QStringView text)
    : m_before(text.size() + 1, 0)
{
    const QList<Word> words = wordsOf(text);
    const auto word = [&](qsizetype k) { return text.mid(words[k].start, words[k].end - words[k].start); };
    const auto between = [&](qsizetype k) { return text.mid(words[k].end, words[k + 1].start - words[k].end); };
    const auto capitalised = [&](qsizetype k) { return k < words.size() && isCapitalised(word(k)); };
    // A capitalised word followed in the same name by another.
    const auto runsOn = [&](qsizetype k) {
        if (k + 1 >= words.size() || !joins(between(k)))
            return false;
        if (capitalised(k + 1))
            return true;
        // Only the lower-case "and" links two names; "And" does not.
        return word(k + 1) == QLatin1String("and") && k + 2 < words.size() && joins(between(k + 1))
            && capitalised(k + 2);
    };
    std::vector<bool> inName(text.size(), false);
    // The first word of the text begins a sentence.
    bool sentenceStart = true;
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (k > 0)
            sentenceStart = endsSentence(between(k - 1), word(k - 1));
        // In "Chuck and Pat went", "Chuck" begins a sentence but runs on through "and" to "Pat",
        // so it is marked. "Pat" is marked because it does not begin a sentence, and "and" is
        // never marked because it is not capitalised.
        if (capitalised(k) && (!sentenceStart || runsOn(k))) {
            std::fill(inName.begin() + words[k].start, inName.begin() + words[k].end, true);
            qsizetype from = words[k].start;
            // The word is cut at each apostrophe, so "Frank's" stores "Frank" and "s".
            for (qsizetype i = from; i <= words[k].end; ++i) {
                if (i == words[k].end || isApostrophe(text[i])) {
                    m_words.insert(text.mid(from, i - from).toString());
                    from = i + 1;
                }
            }
        }
    }
    // Afterwards, m_before[i] holds the number of name characters in [0, i).
    for (qsizetype i = 0; i < text.size(); ++i)
        m_before[i + 1] = m_before[i] + (inName[i] ? 1 : 0);
}

bool Names::touch(qsizetype start, qsizetype end) const
{
    // Clamping keeps out-of-range positions inside the vector and keeps end no smaller than start.
    // For example, with name characters at 4..8, touch(0,5) compares m_before[5] = 1 with
    // m_before[0] = 0 and returns true.
    start = std::clamp<qsizetype>(start, 0, qsizetype(m_before.size()) - 1);
    end = std::clamp<qsizetype>(end, start, qsizetype(m_before.size()) - 1);
    return m_before[end] > m_before[start];
}
