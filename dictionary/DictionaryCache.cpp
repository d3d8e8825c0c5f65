#include "dictionary/DictionaryCache.h"

#include "dictionary/DictionaryFiles.h"
#include "dictionary/modSynonyms.h"
#include "platform/FileWatch.h"
#include "platform/RichTextBox.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <tuple>

namespace {

// What tells one version of a file from another where the file cannot be watched. A plain
// stat: it is checked on every use of the file, so it must cost next to nothing.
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
    std::vector<int> watches; // none: the stamp is looked at on every use instead
    QByteArray encodedPath;
    std::optional<Stamp> stamp;
    std::shared_ptr<const void> parsed;

    bool isCurrent() const { return !watches.empty() || stamp == stampOf(encodedPath); }
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> cache;
    return cache;
}

// Forgets the files the kernel says may have changed since the last look.
void forgetChanged()
{
    const FileWatch::Changes changes = FileWatch::instance().takeChanges();
    if (!changes.all && changes.watches.isEmpty())
        return;
    QStringList changed;
    for (auto entry = entries().cbegin(); entry != entries().cend(); ++entry) {
        const std::vector<int>& watches = entry->watches;
        if (changes.all
            || std::any_of(watches.begin(), watches.end(), [&](int watch) { return changes.watches.contains(watch); }))
            changed.append(entry.key());
    }
    for (const QString& path : changed)
        DictionaryCache::forget(path);
}

// The cached parse of `path`, or a fresh one by `parse(path)` when the file changed. A file
// that cannot be looked at is parsed afresh and not kept.
template <typename T, typename Parse> std::shared_ptr<const T> cached(const QString& path, Parse parse)
{
    const auto kept = entries().constFind(path);
    if (kept != entries().cend() && kept->isCurrent())
        return std::static_pointer_cast<const T>(kept->parsed);
    DictionaryCache::forget(path);
    Entry entry;
    entry.encodedPath = QFile::encodeName(path);
    // Watched before it is read, so that an edit made while it is read is not missed.
    entry.watches = FileWatch::instance().watch(entry.encodedPath);
    if (entry.watches.empty()) {
        entry.stamp = stampOf(entry.encodedPath);
        if (!entry.stamp)
            return std::make_shared<const T>(parse(path));
    }
    const auto parsed = std::make_shared<const T>(parse(path));
    entry.parsed = parsed;
    entries().insert(path, std::move(entry));
    return parsed;
}

// The lines of each letter's heads. A letter file's path hangs on the program folder only, so
// it is made once per folder.
struct KeptHeadLines {
    QString programFolder;
    QString path;
    std::shared_ptr<DictionaryCache::HeadLines> lines;
};

std::array<KeptHeadLines, 26>& keptHeadLines()
{
    static std::array<KeptHeadLines, 26> kept;
    return kept;
}

// The text before a line's first "/" (the whole line without one), without the cost of
// splitting the line into all its fields.
QString headOf(const QString& line)
{
    const qsizetype slash = line.indexOf(QLatin1Char('/'));
    return slash < 0 ? line : line.left(slash);
}

// The letter file at `path` as of the last look for changes.
std::shared_ptr<const DictionaryCache::LetterIndex> keptLetterIndex(const QString& path)
{
    return cached<DictionaryCache::LetterIndex>(path, [](const QString& file) {
        DictionaryCache::LetterIndex index;
        for (const QString& line : DictionaryFiles::readLines(file)) {
            if (!line.isEmpty())
                index[headOf(line).toLower()].append(line);
        }
        return index;
    });
}

} // namespace

namespace DictionaryCache {

FirstWordIndex::FirstWordIndex(const std::vector<Entry>& heads)
{
    auto keyOf = [&](const Entry& head, qsizetype size) {
        Key key;
        for (const QChar unit : QStringView(head.caseFolded).left(size))
            key.add(unit.unicode());
        return key.value();
    };
    // Keys in the order of their first slots (whatever the table's size), so the table is
    // filled from its start to its end; a key's heads stay in file order, one run.
    struct Keyed {
        quint32 spread;
        quint32 key;
        qint32 number;
        bool operator<(const Keyed& other) const
        {
            return std::tie(spread, key, number) < std::tie(other.spread, other.key, other.number);
        }
    };
    std::vector<Keyed> byKey;
    std::vector<Keyed> marked; // the words that longer beginnings start with, for their mark
    byKey.reserve(heads.size());
    size_t units = 0;
    for (qint32 number = 0; number < qint32(heads.size()); ++number) {
        const Entry& head = heads[number];
        const quint32 key = keyOf(head, head.beginning);
        byKey.push_back({ spread(key), key, number });
        if (head.beginning > head.word) {
            const quint32 word = keyOf(head, head.word);
            marked.push_back({ spread(word), word, 0 });
        }
        units += headerUnits + head.caseFolded.size();
    }
    std::sort(byKey.begin(), byKey.end());
    std::sort(marked.begin(), marked.end());
    marked.erase(
        std::unique(marked.begin(), marked.end(), [](const Keyed& a, const Keyed& b) { return a.key == b.key; }),
        marked.end());
    size_t groups = 0;
    for (size_t i = 0; i < byKey.size(); ++i)
        groups += i == 0 || byKey[i].key != byKey[i - 1].key;
    const size_t used = groups + marked.size();
    m_slots.resize(std::bit_ceil(used + used / 3 + 2));
    m_shift = 32 - std::countr_zero(m_slots.size());
    m_records.reserve(units);
    for (const Keyed& keyed : byKey) {
        Slot& slot = m_slots[slotOf(keyed.key)];
        if (slot.isFree())
            slot = { keyed.key, quint32(m_records.size()), 0, 0 };
        const Entry& head = heads[keyed.number];
        const qint32 header[] = { keyed.number, head.placeInLetter, qint32(head.caseFolded.size()) };
        const auto* headerStart = reinterpret_cast<const char16_t*>(header);
        m_records.insert(m_records.end(), headerStart, headerStart + headerUnits);
        m_records.insert(m_records.end(), head.caseFolded.utf16(), head.caseFolded.utf16() + head.caseFolded.size());
        slot.last = quint32(m_records.size());
    }
    for (const Keyed& keyed : marked) {
        Slot& slot = m_slots[slotOf(keyed.key)];
        if (slot.isFree())
            slot = { keyed.key, 0, 0, 0 };
        slot.longerBeginnings = 1;
    }
}

FirstWordIndex::Group FirstWordIndex::find(Key key) const
{
    const Slot& slot = m_slots[slotOf(key.value())];
    return { Iterator(m_records.data() + slot.first), Iterator(m_records.data() + slot.last),
        slot.longerBeginnings != 0 };
}

// The slot of the key, or the free slot where it would go (linear probing).
size_t FirstWordIndex::slotOf(quint32 key) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = spread(key) >> m_shift;; i = (i + 1) & mask) {
        if (m_slots[i].isFree() || m_slots[i].key == key)
            return i;
    }
}

int letterNumber(QChar first)
{
    const auto number = [](QChar c) { return DictionaryFiles::letterFileName(QString(c)).front().unicode() - 'a'; };
    // Worked out once for the ASCII characters: asked for every head and every occurrence.
    static const auto ascii = [&] {
        std::array<qint8, 0x80> numbers;
        for (char16_t c = 0; c < numbers.size(); ++c)
            numbers[c] = qint8(number(QChar(c)));
        return numbers;
    }();
    return first.unicode() < ascii.size() ? ascii[first.unicode()] : number(first);
}

HeadLines::HeadLines(
    const std::shared_ptr<const HeadIndex>& heads, std::shared_ptr<const LetterIndex> index, int letter)
    : m_heads(heads)
    , m_index(std::move(index))
    , m_lines(heads->asciiHeadsInLetter.at(letter))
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
    KeptHeadLines& letterKept = keptHeadLines().at(letter);
    if (letterKept.programFolder != programFolder)
        letterKept = { programFolder, DictionaryFiles::letterFilePath(QString(QChar(u'a' + letter))), nullptr };
    const std::shared_ptr<const LetterIndex> index = keptLetterIndex(letterKept.path);
    if (!letterKept.lines || !letterKept.lines->isFor(heads.get(), index.get()))
        letterKept.lines = std::make_shared<HeadLines>(heads, index, letter);
    return letterKept.lines;
}

std::shared_ptr<const LetterIndex> letterIndex(const QString& path)
{
    forgetChanged();
    return keptLetterIndex(path);
}

std::shared_ptr<const HeadIndex> heads(const QString& headWordPath)
{
    DictionaryFiles::completePendingHead();
    forgetChanged();
    return cached<HeadIndex>(headWordPath, [](const QString& file) {
        const QStringList lines = DictionaryFiles::readLines(file);
        HeadIndex index;
        std::vector<FirstWordIndex::Entry> entries;
        entries.reserve(lines.size());
        for (const QString& line : lines) {
            const QString head = headOf(line);
            if (head.isEmpty())
                continue;
            const QString caseFolded = head.toCaseFolded();
            const int place = isAscii(head) ? index.asciiHeadsInLetter[letterNumber(head.front())]++ : -1;
            qsizetype wordSize
                = std::find_if_not(head.begin(), head.end(), RichTextBox::isWordCharacter) - head.begin();
            if (wordSize == 0) {
                wordSize = 1;
                if (!index.firstMarks.contains(caseFolded.front()))
                    index.firstMarks.append(caseFolded.front());
            }
            entries.push_back({ caseFolded, qint32(wordSize), qint32(std::min(head.size(), wordSize + 2)), place });
        }
        index.byBeginning = FirstWordIndex(entries);
        return index;
    });
}

std::shared_ptr<const QStringList> storeKeys(const QString& storePath)
{
    forgetChanged();
    return cached<QStringList>(storePath, modSynonyms::GetIndexList);
}

void forget(const QString& path)
{
    if (entries().remove(path)) {
        QSet<int> needed;
        for (const Entry& entry : std::as_const(entries()))
            needed.unite(QSet<int>(entry.watches.begin(), entry.watches.end()));
        FileWatch::instance().keepOnly(needed);
    }
    for (KeptHeadLines& kept : keptHeadLines()) {
        if (kept.path == path)
            kept.lines = nullptr;
    }
}

} // namespace DictionaryCache
