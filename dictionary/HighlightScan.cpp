#include "dictionary/HighlightScan.h"

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"
#include "dictionary/Names.h"
#include "dictionary/SpinnerColors.h"
#include "dictionary/modSynonyms.h"
#include "platform/ProgramFolder.h"
#include "platform/RichTextBox.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

bool isWordAt(const QString& text, qsizetype position)
{
    return position >= 0 && position < text.size() && RichTextBox::isWordCharacterInline(text.at(position));
}

// A whole-word match of a head in the article.
struct Candidate {
    int head; // its number in the head-word file
    int start;
    int end;
    int placeInLetter;
    friend bool operator<(const Candidate& a, const Candidate& b)
    {
        return a.head != b.head ? a.head < b.head : a.start < b.start;
    }
};

// Every whole-word match of every head, found by walking the article once: at each word only
// the heads that begin with that word are tried, and at each other character only the heads
// that begin with that character. Heads are compared case-folded, and so is the text, unit by
// unit as the walk goes.
QList<Candidate> candidates(const QString& text, const DictionaryCache::HeadIndex& index)
{
    using DictionaryCache::caseFoldedAt;
    using Key = DictionaryCache::FirstWordIndex::Key;
    QList<Candidate> found;
    found.reserve(text.size() / 8);
    // A head ending inside the word at `at` (it ends at `wordEnd`) cannot match; one ending with
    // it needs no look at the next character. The last characters are compared first: most
    // heads that share a beginning differ there.
    auto tryHeads = [&](Key key, qsizetype at, qsizetype wordEnd) {
        const auto heads = index.byBeginning.find(key);
        for (const auto head : heads) {
            const qsizetype size = head.caseFolded.size();
            const qsizetype end = at + size;
            if (end < wordEnd || end > text.size() || caseFoldedAt(text, end - 1) != head.caseFolded.back())
                continue;
            if (end > wordEnd && isWordAt(text, end))
                continue;
            qsizetype same = 0;
            while (same < size && caseFoldedAt(text, at + same) == head.caseFolded[same])
                ++same;
            if (same == size)
                found.append({ head.number, int(at), int(end), head.placeInLetter });
        }
        return heads.longerBeginnings;
    };
    // The heads that begin with the word or mark at `at` (its key made up to `beginningEnd`),
    // then, where there are any, those that begin with it and the next character or two.
    auto tryBeginnings = [&](Key key, qsizetype at, qsizetype beginningEnd, qsizetype wordEnd) {
        if (!tryHeads(key, at, wordEnd))
            return;
        for (qsizetype next = beginningEnd; next < std::min(beginningEnd + 2, text.size()); ++next) {
            key.add(caseFoldedAt(text, next));
            tryHeads(key, at, wordEnd);
        }
    };
    for (qsizetype i = 0; i < text.size();) {
        Key key;
        if (!RichTextBox::isWordCharacterInline(text.at(i))) {
            if (!isWordAt(text, i - 1) && index.firstMarks.contains(caseFoldedAt(text, i))) {
                key.add(caseFoldedAt(text, i));
                tryBeginnings(key, i, i + 1, i);
            }
            ++i;
            continue;
        }
        qsizetype end = i;
        do
            key.add(caseFoldedAt(text, end++));
        while (end < text.size() && RichTextBox::isWordCharacterInline(text.at(end)));
        tryBeginnings(key, i, end, end);
        i = end;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Occurrences glued to these marks are not words of the article ("well-known", "Great!").
bool isSkipped(const QString& text, int start, int end)
{
    if (end < text.size()) {
        switch (text.at(end).unicode()) {
        case u'-':
        case u'!':
        case u'@':
        case u'$':
        case u'%':
        case u'^':
        case u'*':
            return true;
        }
    }
    return text.at(start > 0 ? start - 1 : start) == QLatin1Char('-');
}

// The colWrdsinBlue items from before a scan, found by their first position, so that an
// occurrence is looked up without making its item.
class EarlierBlueItems {
public:
    EarlierBlueItems(const QStringList& items, qsizetype textSize)
        : m_items(items)
        , m_firstAt(textSize + 1, -1)
        , m_next(items.size(), -1)
    {
        for (int i = int(items.size()) - 1; i >= 0; --i) {
            const int first = firstPosition(items.at(i));
            if (first > 0 && first <= textSize) {
                m_next[i] = m_firstAt[first];
                m_firstAt[first] = i;
            }
        }
    }

    // Whether an item is text, "æ" and the key.
    bool contains(QStringView text, int first, int afterLast) const
    {
        const SpinnerColors::KeyText key(first, afterLast);
        for (int i = m_firstAt[first]; i >= 0; i = m_next[i]) {
            const QStringView item = m_items.at(i);
            if (item.size() == text.size() + 1 + key.view().size() && item.startsWith(text)
                && item[text.size()] == QChar(0x00E6) && item.sliced(text.size() + 1) == key.view())
                return true;
        }
        return false;
    }

private:
    // The first position of the key after an item's last "æ", or 0 when there is none. Any item
    // the scan would make gives its own.
    static int firstPosition(QStringView item)
    {
        const qsizetype mark = item.lastIndexOf(QChar(0x00E6));
        int first = 0;
        int digits = 0;
        for (qsizetype i = mark + 1; mark >= 0 && i < item.size() && item[i] != QLatin1Char('_'); ++i) {
            if (!item[i].isDigit() || ++digits > 9)
                return 0;
            first = first * 10 + item[i].digitValue();
        }
        return first;
    }

    const QStringList& m_items;
    std::vector<int> m_firstAt; // by first position: its first item, or -1
    std::vector<int> m_next; // by item: the next item with the same first position, or -1
};

// The places (start and end) of the blue items a scan made. Most starts have one: it is kept
// by start, any other in a set.
class BluePlaces {
public:
    explicit BluePlaces(qsizetype textSize)
        : m_endAt(textSize, -1)
    {
    }

    // False when the place is known already.
    bool insert(int start, int end)
    {
        int& first = m_endAt[start];
        if (first < 0) {
            first = end;
            return true;
        }
        if (first == end)
            return false;
        const qsizetype before = m_more.size();
        m_more.insert(place(start, end));
        return m_more.size() > before;
    }

private:
    static qint64 place(int start, int end) { return (qint64(start) << 32) | quint32(end); }

    std::vector<int> m_endAt; // by start: the end of its first place, or -1
    QSet<qint64> m_more;
};

// A word or phrase that lies inside a longer occurrence of another head is part of it ("up"
// in "pick up", "little" in "a little") and is no word of its own. The occurrences are found
// by their first position.
class Covers {
public:
    Covers(const QList<Candidate>& occurrences, qsizetype textSize)
        : m_occurrences(occurrences)
        , m_firstAt(textSize, -1)
        , m_next(occurrences.size(), -1)
    {
        for (int i = int(occurrences.size()) - 1; i >= 0; --i) {
            const Candidate& occurrence = occurrences.at(i);
            m_next[i] = m_firstAt[occurrence.start];
            m_firstAt[occurrence.start] = i;
            m_longest = std::max(m_longest, occurrence.end - occurrence.start);
        }
    }

    // Whether a longer occurrence for which `counts` holds covers `occurrence`.
    template <typename Counts> bool isCovered(const Candidate& occurrence, Counts counts) const
    {
        const int length = occurrence.end - occurrence.start;
        for (int first = occurrence.start; first >= 0 && first > occurrence.start - m_longest; --first) {
            for (int i = m_firstAt[first]; i >= 0; i = m_next[i]) {
                const Candidate& longer = m_occurrences.at(i);
                if (longer.end >= occurrence.end && longer.end - longer.start > length && counts(longer))
                    return true;
            }
        }
        return false;
    }

private:
    const QList<Candidate>& m_occurrences;
    std::vector<int> m_firstAt; // by first position: its first occurrence, or -1
    std::vector<int> m_next; // by occurrence: the next one with the same first position, or -1
    int m_longest = 0;
};

class Scan {
public:
    Scan(RichTextBox& article, QStringList& colBuffer, QStringList& colWrdsinBlue)
        : m_article(article)
        , m_text(article.text())
        , m_formats(article.length())
        , m_colBuffer(colBuffer)
        , m_colWrdsinBlue(colWrdsinBlue)
    {
        const auto keys = DictionaryCache::storeKeys(modSynonyms::storePath());
        if (keys->size() < 2)
            m_colWrdsinBlue.clear();
        m_storeKeys = QSet<QString>(keys->begin(), keys->end());
        m_storeKeys.remove(QString());
        m_earlierBlueItems.emplace(m_colWrdsinBlue, m_text.size());
    }

    // Heads are coloured in the head-word file's order, each head's matches from the start of
    // the text on and never overlapping, so a later head recolours an earlier one. The look
    // is worked out apart and given to the article at the end, also when the scan fails;
    // colBuffer then holds the lines of this scan only.
    void run()
    {
        m_article.setLocked(true);
        const auto show = qScopeGuard([this] {
            m_colBuffer.resize(m_lines);
            m_article.setFormats(m_formats);
        });
        m_heads = DictionaryCache::heads(DictionaryFiles::headWordFilePath());
        m_programFolder = ProgramFolder::path();
        const QList<Candidate> found = occurrences(candidates(m_text, *m_heads));
        const Covers covers(found, m_text.size());
        for (const Candidate& candidate : found) {
            if (!isChosen(candidate) && covers.isCovered(candidate, [this](const Candidate& longer) {
                    return !linesOf(QStringView(m_text).mid(longer.start, longer.end - longer.start), longer).isEmpty();
                }))
                continue;
            colour(candidate);
        }
    }

private:
    // Each head's matches that do not overlap its earlier ones, less those glued to a mark and
    // the names, which keep their own words (an occurrence the user chose options for aside).
    QList<Candidate> occurrences(const QList<Candidate>& found) const
    {
        QList<Candidate> kept;
        int head = -1;
        int next = 0;
        for (const Candidate& candidate : found) {
            if (candidate.head != head) {
                head = candidate.head;
                next = 0;
            }
            if (candidate.start < next)
                continue;
            next = candidate.end;
            if (!isSkipped(m_text, candidate.start, candidate.end)
                && (!m_names.touch(candidate.start, candidate.end) || isChosen(candidate)))
                kept.append(candidate);
        }
        return kept;
    }

    bool isChosen(const Candidate& candidate) const
    {
        return !m_storeKeys.isEmpty()
            && m_storeKeys.contains(SpinnerColors::occurrenceKey(candidate.start + 1, candidate.end));
    }

    void colour(const Candidate& candidate)
    {
        const int start = candidate.start;
        const int end = candidate.end;
        const QStringView occurrence = QStringView(m_text).mid(start, end - start);
        const QStringList& lines = linesOf(occurrence, candidate);
        if (lines.isEmpty())
            return;
        if (isPurplePhrase(start, end)) {
            // Inside a phrase whose options are chosen: only the spin needs to know it.
            for (const QString& line : lines)
                keepLine(line);
            return;
        }
        keepLine(lines.first());
        const bool phrase = std::find(occurrence.begin(), occurrence.end(), QLatin1Char(' ')) != occurrence.end();
        const bool chosen = isChosen(candidate);
        for (int i = start; i < end; ++i) {
            m_formats[i].color = chosen ? SpinnerColors::purple : SpinnerColors::blue;
            m_formats[i].underline = m_formats[i].underline || phrase;
        }
        if (chosen)
            return;
        // An item of this scan is its place; only the items from before need their text.
        if (!m_bluePlaces.insert(start, end))
            return;
        if (!m_earlierBlueItems->contains(occurrence, start + 1, end + 1))
            m_colWrdsinBlue.append(SpinnerColors::blueItem(occurrence, start + 1, end + 1));
    }

    // The occurrence's lines of its letter file (those of its head lower-cased), each with
    // CR LF. Kept with the head for an ASCII occurrence of an ASCII head, whose lower case is
    // the head's; any other occurrence is looked up by its own lower case.
    const QStringList& linesOf(QStringView occurrence, const Candidate& candidate)
    {
        DictionaryCache::HeadLines& letter = headLines(occurrence.front());
        if (candidate.placeInLetter >= 0 && DictionaryCache::isAscii(occurrence))
            return letter.of(candidate.placeInLetter, occurrence);
        m_otherLines.clear();
        for (const QString& line : letter.index().value(occurrence.toString().toLower()))
            m_otherLines.append(line + QStringLiteral("\r\n"));
        return m_otherLines;
    }

    // The next line of colBuffer, written over the one from before: where a scan of the same
    // article gives the same line, the line is left as it is.
    void keepLine(const QString& line)
    {
        if (m_lines < m_colBuffer.size()) {
            QString& before = m_colBuffer[m_lines];
            if (before.constData() != line.constData() || before.size() != line.size())
                before = line;
        } else {
            m_colBuffer.append(line);
        }
        ++m_lines;
    }

    bool isPurplePhrase(int start, int end) const
    {
        return std::all_of(m_formats.begin() + start, m_formats.begin() + end,
            [](const CharFormat& f) { return f.color == SpinnerColors::purple && f.underline; });
    }

    // The letter file of a word that begins with `first`, read (or taken from the cache) once
    // per scan.
    DictionaryCache::HeadLines& headLines(QChar first)
    {
        const int letter = DictionaryCache::letterNumber(first);
        auto& lines = m_headLines[letter];
        if (!lines)
            lines = DictionaryCache::headLines(m_heads, letter, m_programFolder);
        return *lines;
    }

    RichTextBox& m_article;
    const QString m_text;
    CharFormats m_formats; // black and not underlined until coloured
    QStringList& m_colBuffer;
    qsizetype m_lines = 0; // of this scan in colBuffer
    QStringList& m_colWrdsinBlue;
    QSet<QString> m_storeKeys;
    const Names m_names { m_text };
    std::optional<EarlierBlueItems> m_earlierBlueItems;
    BluePlaces m_bluePlaces { m_text.size() };
    QStringList m_otherLines; // the lines of an occurrence that is not kept with its head
    std::shared_ptr<const DictionaryCache::HeadIndex> m_heads;
    QString m_programFolder;
    std::array<std::shared_ptr<DictionaryCache::HeadLines>, 26> m_headLines;
};

} // namespace

namespace HighlightScan {

void run(RichTextBox& article, QStringList& colBuffer, QStringList& colWrdsinBlue)
{
    Scan(article, colBuffer, colWrdsinBlue).run();
}

} // namespace HighlightScan
