#include "dictionary/DictionaryCache.h"

#include "dictionary/DictionaryFiles.h"
#include "platform/RichTextBox.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

struct Entry {
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const void> parsed;
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> cache;
    return cache;
}

// The cached parse of `path`, or a fresh one by `parse` when the file changed.
template <typename T, typename Parse> std::shared_ptr<const T> cached(const QString& path, Parse parse)
{
    const QFileInfo info(path);
    Entry& entry = entries()[path];
    if (!entry.parsed || entry.size != info.size() || entry.modified != info.lastModified()) {
        entry = Entry { info.lastModified(), info.size(), nullptr };
        entry.parsed = std::make_shared<const T>(parse(DictionaryFiles::readLines(path)));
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

std::shared_ptr<const LetterIndex> letterIndex(const QString& path)
{
    return cached<LetterIndex>(path, [](const QStringList& lines) {
        LetterIndex index;
        for (const QString& line : lines) {
            if (!line.isEmpty())
                index[headOf(line).toLower()].append(line);
        }
        return index;
    });
}

std::shared_ptr<const HeadIndex> heads(const QString& headWordPath)
{
    DictionaryFiles::completePendingHead();
    return cached<HeadIndex>(headWordPath, [](const QStringList& lines) {
        HeadIndex index;
        index.heads.reserve(lines.size());
        for (const QString& line : lines) {
            const QString head = headOf(line);
            if (head.isEmpty())
                continue;
            const int number = int(index.heads.size());
            index.heads.append(head);
            const auto wordEnd = std::find_if_not(head.begin(), head.end(), RichTextBox::isWordCharacter);
            if (wordEnd == head.begin())
                index.byFirstMark[head.front().toCaseFolded()].append(number);
            else
                index.byFirstWord[QStringView(head.begin(), wordEnd).toString().toCaseFolded()].append(number);
        }
        return index;
    });
}

void forget(const QString& path)
{
    entries().remove(path);
}

} // namespace DictionaryCache
