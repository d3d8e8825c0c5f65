#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// Parsed dictionary files and the replacement store's keys, kept until the kernel tells of a
// change to the file (or, where it cannot be watched, while its size, modification time and
// identity stay the same) and while this program has not written it since, so the scan reads
// each file once instead of once per run or per word.
namespace DictionaryCache {

// A letter file by lower-cased head: its lines in file order. Blank lines are left out.
using LetterIndex = QHash<QString, QStringList>;

// The unit at `at` of `text` case-folded, as in text.toCaseFolded(), which folds one unit into
// one unit and a surrogate pair as one character, without folding the whole text. A lone
// surrogate stays itself (the whole fold may make it U+FFFD): no head holds either, as the
// dictionary files are Windows-1252.
inline char16_t caseFoldedAt(QStringView text, qsizetype at)
{
    const char16_t unit = text[at].unicode();
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::highSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(QChar(unit), text[at + 1])));
    if (QChar::isLowSurrogate(unit) && at > 0 && text[at - 1].isHighSurrogate())
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(text[at - 1], QChar(unit))));
    return QChar::toCaseFolded(unit);
}

// The heads of the head-word file grouped by how they begin, case-folded: the leading word
// (the first character for a head that begins with no word character) and at most two
// characters after it. A scan looks up the words of the article where they stand, not every
// head, hashing each word as it walks it; the two characters after it keep the long lists of
// phrases that share a word ("in ...") apart. Groups are found by a 32-bit hash in one flat
// table, and a group's heads lie side by side, each with its case-folded text, so a look-up
// touches two places in memory. Beginnings whose hashes collide share a group: a caller
// compares the heads with the text anyway.
class FirstWordIndex {
public:
    // A head as the scan needs it.
    struct Head {
        int number; // in the head-word file
        // Its place among the ASCII heads of its letter file, or -1 for a head that is not
        // ASCII. An ASCII occurrence of an ASCII head has the head's lower case, so the lines
        // it finds in the letter file can be kept with the head (HeadLines).
        int placeInLetter;
        QStringView caseFolded;
    };

    // The heads in file order, each with the size of its leading word (1 for a mark) and of its
    // beginning (as above).
    struct Entry {
        QString caseFolded;
        qint32 word;
        qint32 beginning;
        qint32 placeInLetter;
    };
    explicit FirstWordIndex(const std::vector<Entry>& heads = {});

    // Each head is a record of 16-bit units: number, place and size (two units each), then
    // its case-folded text.
    class Iterator {
    public:
        explicit Iterator(const char16_t* record)
            : m_record(record)
        {
        }
        Head operator*() const { return { field(0), field(1), QStringView(m_record + headerUnits, field(2)) }; }
        Iterator& operator++()
        {
            m_record += headerUnits + field(2);
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        qint32 field(int i) const
        {
            qint32 value;
            std::memcpy(&value, m_record + 2 * i, sizeof value);
            return value;
        }
        const char16_t* m_record;
    };
    struct Group {
        Iterator first;
        Iterator last;
        bool longerBeginnings; // heads begin with this and one or two characters more
        Iterator begin() const { return first; }
        Iterator end() const { return last; }
    };

    // The hash of a case-folded beginning, fed unit by unit (FNV-1a).
    class Key {
    public:
        void add(char16_t caseFoldedUnit) { m_value = (m_value ^ caseFoldedUnit) * 16777619u; }
        quint32 value() const { return m_value; }

    private:
        quint32 m_value = 2166136261u;
    };

    // The heads, in file order, that may begin with the beginning whose key this is.
    Group find(Key key) const;

private:
    static constexpr int headerUnits = 6;
    struct Slot {
        quint32 key;
        quint32 first; // the group's records in m_records
        quint32 last : 31;
        quint32 longerBeginnings : 1;
        bool isFree() const { return first == last && !longerBeginnings; }
    };
    // A key's first slot is the top bits of this.
    static quint32 spread(quint32 key) { return key * 2654435769u; }
    size_t slotOf(quint32 key) const;

    std::vector<Slot> m_slots; // a power of two, at least two, at most three quarters full
    int m_shift = 31;
    std::vector<char16_t> m_records;
};

// The heads of the head-word file, numbered in file order.
struct HeadIndex {
    FirstWordIndex byBeginning;
    QString firstMarks; // the case-folded first characters of the heads that begin with no word
    std::array<int, 26> asciiHeadsInLetter {};
};

// Both throw std::runtime_error when the file is missing or unreadable.
std::shared_ptr<const LetterIndex> letterIndex(const QString& path);
std::shared_ptr<const HeadIndex> heads(const QString& headWordPath); // blanks left out

inline bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// "a".."z" as 0..25: the letter file of a word that begins with `first`.
int letterNumber(QChar first);

// The lines of the ASCII heads of one letter file, each with CR LF as the scan hands them on,
// found on a head's first use and kept while neither the head-word file nor the letter file
// changes: every occurrence of a head shares the same texts.
class HeadLines {
public:
    HeadLines(const std::shared_ptr<const HeadIndex>& heads, std::shared_ptr<const LetterIndex> index, int letter);

    // The lines of an ASCII occurrence of the ASCII head at `placeInLetter` of this letter:
    // empty when the letter file has none.
    const QStringList& of(int placeInLetter, QStringView occurrence);
    const LetterIndex& index() const { return *m_index; }
    bool isFor(const HeadIndex* heads, const LetterIndex* index) const
    {
        return heads == m_heads.lock().get() && index == m_index.get();
    }

private:
    std::weak_ptr<const HeadIndex> m_heads; // not kept alive by these lines
    std::shared_ptr<const LetterIndex> m_index;
    std::vector<std::optional<QStringList>> m_lines; // by place in the letter
};

// The lines of the heads of letter file number `letter` in the program folder, which is
// ProgramFolder::path(). Throws like letterIndex. Edits are looked for when `heads` is taken,
// not again for each letter a scan uses.
std::shared_ptr<HeadLines> headLines(
    const std::shared_ptr<const HeadIndex>& heads, int letter, const QString& programFolder);

// The replacement store's keys as modSynonyms::GetIndexList gives them; a missing store is
// read afresh every time.
std::shared_ptr<const QStringList> storeKeys(const QString& storePath);

// Drops what is kept of the file, so that it is read again.
void forget(const QString& path);

} // namespace DictionaryCache
