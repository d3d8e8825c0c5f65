#include "dictionary/DictionaryCache.h"

#include "dictionary/DictionaryFiles.h"
#include "dictionary/modSynonyms.h"
#include "platform/RichTextBox.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <optional>

namespace {

// What tells one version of a file from another. A plain stat: it is checked on every scan,
// so it must cost next to nothing.
struct Stamp {
    qint64 size;
    qint64 seconds;
    qint64 nanoseconds;
    quint64 inode; // a file replaced whole by another of the same size and time
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

std::optional<Stamp> stampOf(const QByteArray& encodedPath)
{
    struct stat info { };
    if (::stat(encodedPath.constData(), &info) != 0)
        return std::nullopt;
    return Stamp { info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_ino };
}

struct Entry {
    QByteArray encodedPath; // made once
    std::optional<Stamp> stamp;
    std::shared_ptr<const void> parsed;
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> cache;
    return cache;
}

// The cached parse of `path`, or a fresh one by `parse(path)` when the file changed. A file
// that cannot be looked at is parsed afresh and not kept.
template <typename T, typename Parse> std::shared_ptr<const T> cached(const QString& path, Parse parse)
{
    Entry& entry = entries()[path];
    if (entry.encodedPath.isEmpty())
        entry.encodedPath = QFile::encodeName(path);
    const std::optional<Stamp> stamp = stampOf(entry.encodedPath);
    if (!stamp) {
        entries().remove(path);
        return std::make_shared<const T>(parse(path));
    }
    if (!entry.parsed || entry.stamp != stamp) {
        entry.stamp = stamp;
        entry.parsed = nullptr;
        entry.parsed = std::make_shared<const T>(parse(path));
    }
    return std::static_pointer_cast<const T>(entry.parsed);
}

// The text before a line's first "/" (the whole line without one), without the cost of
// splitting the line into all its fields.
QString headOf(const QString& line)
{
    const qsizetype slash = line.indexOf(QLatin1Char('/'));
    return slash < 0 ? line : line.left(slash);
}

} // namespace

namespace DictionaryCache {

FirstWordIndex::FirstWordIndex(const QList<Entry>& heads)
{
    auto keyOf = [&](int number, qsizetype size) {
        Key key;
        for (const QChar unit : QStringView(heads.at(number).caseFolded).left(size))
            key.add(unit.unicode());
        return key.value();
    };
    // The heads ordered by key, in file order within a key: each key's group is one run. The
    // words that longer beginnings start with get a slot too, for their mark.
    std::vector<std::pair<quint32, int>> byKey;
    std::vector<quint32> keys;
    byKey.reserve(heads.size());
    for (int number = 0; number < heads.size(); ++number) {
        byKey.emplace_back(keyOf(number, heads.at(number).beginning), number);
        keys.push_back(byKey.back().first);
        if (heads.at(number).beginning > heads.at(number).word)
            keys.push_back(keyOf(number, heads.at(number).word));
    }
    std::sort(byKey.begin(), byKey.end());
    std::sort(keys.begin(), keys.end());
    const size_t slotsUsed = size_t(std::unique(keys.begin(), keys.end()) - keys.begin());
    m_slots.resize(std::bit_ceil(2 * slotsUsed + 2));
    m_shift = 32 - std::countr_zero(m_slots.size());
    for (const auto& [key, number] : byKey) {
        Slot& slot = m_slots[slotOf(key)];
        if (slot.isFree())
            slot = { key, quint32(m_records.size()), 0, false };
        const Entry& head = heads.at(number);
        const qint32 header[] = { number, head.placeInLetter, qint32(head.caseFolded.size()) };
        const auto* headerUnits = reinterpret_cast<const char16_t*>(header);
        m_records.insert(m_records.end(), headerUnits, headerUnits + std::size(header) * 2);
        m_records.insert(m_records.end(), head.caseFolded.utf16(), head.caseFolded.utf16() + head.caseFolded.size());
        slot.last = quint32(m_records.size());
    }
    for (int number = 0; number < heads.size(); ++number) {
        if (heads.at(number).beginning == heads.at(number).word)
            continue;
        const quint32 key = keyOf(number, heads.at(number).word);
        Slot& slot = m_slots[slotOf(key)];
        if (slot.isFree())
            slot = { key, 0, 0, false };
        slot.longerBeginnings = true;
    }
}

FirstWordIndex::Group FirstWordIndex::find(Key key) const
{
    const Slot& slot = m_slots[slotOf(key.value())];
    return { Iterator(m_records.data() + slot.first), Iterator(m_records.data() + slot.last), slot.longerBeginnings };
}

// The slot of the key, or the free slot where it would go (linear probing).
size_t FirstWordIndex::slotOf(quint32 key) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = quint32(key * 2654435769u) >> m_shift;; i = (i + 1) & mask) {
        if (m_slots[i].isFree() || m_slots[i].key == key)
            return i;
    }
}

int letterNumber(QChar first)
{
    return DictionaryFiles::letterFileName(QString(first)).front().unicode() - 'a';
}

HeadLines::HeadLines(std::shared_ptr<const HeadIndex> heads, std::shared_ptr<const LetterIndex> index, int letter)
    : m_heads(std::move(heads))
    , m_index(std::move(index))
    , m_lines(m_heads->asciiHeadsInLetter.at(letter))
{
}

const QStringList& HeadLines::of(int placeInLetter, QStringView occurrence)
{
    std::optional<QStringList>& lines = m_lines.at(placeInLetter);
    if (!lines) {
        lines.emplace();
        for (const QString& line : m_index->value(occurrence.toString().toLower()))
            lines->append(line + QStringLiteral("\r\n"));
    }
    return *lines;
}

std::shared_ptr<HeadLines> headLines(
    const std::shared_ptr<const HeadIndex>& heads, int letter, const QString& programFolder)
{
    // A letter file's path hangs on the program folder only, so it is made once per folder.
    struct Kept {
        QString programFolder;
        QString path;
        std::shared_ptr<HeadLines> lines;
    };
    static std::array<Kept, 26> kept;
    Kept& letterKept = kept.at(letter);
    if (letterKept.programFolder != programFolder)
        letterKept = { programFolder, DictionaryFiles::letterFilePath(QString(QChar(u'a' + letter))), nullptr };
    const std::shared_ptr<const LetterIndex> index = letterIndex(letterKept.path);
    if (!letterKept.lines || !letterKept.lines->isFor(heads.get(), index.get()))
        letterKept.lines = std::make_shared<HeadLines>(heads, index, letter);
    return letterKept.lines;
}

std::shared_ptr<const LetterIndex> letterIndex(const QString& path)
{
    return cached<LetterIndex>(path, [](const QString& file) {
        LetterIndex index;
        for (const QString& line : DictionaryFiles::readLines(file)) {
            if (!line.isEmpty())
                index[headOf(line).toLower()].append(line);
        }
        return index;
    });
}

std::shared_ptr<const HeadIndex> heads(const QString& headWordPath)
{
    DictionaryFiles::completePendingHead();
    return cached<HeadIndex>(headWordPath, [](const QString& file) {
        const QStringList lines = DictionaryFiles::readLines(file);
        HeadIndex index;
        QList<FirstWordIndex::Entry> entries;
        entries.reserve(lines.size());
        index.heads.reserve(lines.size());
        index.caseFoldedHeads.reserve(lines.size());
        for (const QString& line : lines) {
            const QString head = headOf(line);
            if (head.isEmpty())
                continue;
            const QString caseFolded = head.toCaseFolded();
            index.heads.append(head);
            index.caseFoldedHeads.append(caseFolded);
            const int place = isAscii(head) ? index.asciiHeadsInLetter[letterNumber(head.front())]++ : -1;
            qsizetype wordSize
                = std::find_if_not(head.begin(), head.end(), RichTextBox::isWordCharacter) - head.begin();
            if (wordSize == 0) {
                wordSize = 1;
                if (!index.firstMarks.contains(caseFolded.front()))
                    index.firstMarks.append(caseFolded.front());
            }
            entries.append({ caseFolded, wordSize, std::min(head.size(), wordSize + 2), place });
        }
        index.byBeginning = FirstWordIndex(entries);
        return index;
    });
}

std::shared_ptr<const QStringList> storeKeys(const QString& storePath)
{
    return cached<QStringList>(storePath, modSynonyms::GetIndexList);
}

void forget(const QString& path)
{
    entries().remove(path);
}

} // namespace DictionaryCache
