/*
 * Parses the blue occurrences the scan listed, drops those another occurrence covers and those
 * whose user-chosen key already has an entry, and pairs each remaining one with its buffered
 * dictionary line to form store entries. The entries are then written as text before the store
 * file's last "</Root>". removeAllWordsEntries later takes them out again by key, sparing the keys
 * that held entries before the spin.
 */
#include "spinner/AllWordsEntries.h"

#include "dictionary/Names.h"
#include "dictionary/modSynonyms.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString rootEnd = QStringLiteral("</Root>");

// O leaves the working list when C covers it: O lies within C (but is not C's own range),
// begins inside C, or begins at C's end and is shorter.
bool covers(const KeyNumbers& c, const KeyNumbers& o)
{
    const bool sameRange = o.first == c.first && o.second == c.second;
    const bool within = c.first <= o.first && o.second <= c.second && !sameRange;
    const bool beginsInside = c.first < o.first && o.first < c.second;
    const bool shorterAtEnd = o.first == c.second && o.second - o.first < c.second - c.first;
    // With C = 5_11: 5_11 stays (same range), 6_9 goes (within), 8_14 goes (begins inside), 11_13
    // goes (begins at the end, length 2 < 6), 11_20 stays (length 9).
    return within || beginsInside || shorterAtEnd;
}

void removeCovered(QList<BlueItem>& items)
{
    // Each surviving item serves as the cover in turn. Since covers excludes C's own range, the
    // item at c is never removed while it is the cover, and two items with the same range both
    // stay.
    for (qsizetype c = 0; c < items.size(); ++c) {
        const KeyNumbers cover = items.at(c).numbers;
        for (qsizetype o = 0; o < items.size();) {
            if (covers(cover, items.at(o).numbers)) {
                items.removeAt(o);
                // Removing an item before c shifts the list down, so c is moved back to keep
                // pointing at the same cover.
                if (o < c)
                    --c;
            } else {
                ++o;
            }
        }
    }
}

// An occurrence whose user-chosen key (first, last) has an entry keeps that entry alone.
void removeChosen(QList<BlueItem>& items, const ReplacementSnapshot& store)
{
    QList<KeyNumbers> chosen;
    for (const QString& key : store.keys())
        chosen.append(KeyNumbers::parse(key));
    items.removeIf([&](const BlueItem& item) {
        return std::any_of(chosen.cbegin(), chosen.cend(), [&](const KeyNumbers& key) {
            // A store key holds the last character's position, one less than the blue item's end:
            // item key 5_11 matches store key 5_10.
            return key.first == item.numbers.first && key.second == item.numbers.second - 1;
        });
    });
}

QStringList fieldsOf(const QString& bufferedLine)
{
    QString line = bufferedLine;
    // Only one trailing CR LF is taken off. The first "/" field is the head word and the others
    // are its synonyms.
    if (line.endsWith(crlf))
        line.chop(crlf.size());
    return line.split(QLatin1Char('/'));
}

QString escaped(const QString& text)
{
    QString out = text;
    // '&' is replaced first, so that the ampersands of the entities added afterwards are not
    // escaped a second time.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('\''), QStringLiteral("&apos;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"))
        .remove(QChar(0x201A));
    return out;
}

} // namespace

namespace {

// The key holds only digits and "_", so the last "æ" separates it from the text.
qsizetype keySeparator(const QString& item)
{
    return item.lastIndexOf(QChar(0x00E6));
}

} // namespace

BlueItem BlueItem::parse(const QString& item)
{
    // An item without a separator throws rather than becoming an item with an empty key.
    const qsizetype separator = keySeparator(item);
    if (separator < 0)
        throw SpinError(QStringLiteral("The blue occurrence \"%1\" has no key.").arg(item));
    const QString key = item.mid(separator + 1);
    // "schoolæ5_11" gives text "school", key "5_11" and numbers 5 and 11.
    return { item, item.left(separator), key, KeyNumbers::parse(key) };
}

AllWordsEntries buildAllWordsEntries(const QStringList& blueItems, const QStringList& bufferedLines,
    const ReplacementSnapshot& store, const QString& article)
{
    QList<BlueItem> items;
    for (const QString& item : blueItems)
        items.append(BlueItem::parse(item));
    removeCovered(items);
    removeChosen(items, store);

    // Lines are keyed by their lowercased head, so an occurrence matches its line regardless of
    // case.
    QHash<QString, QStringList> lines;
    for (auto line = bufferedLines.crbegin(); line != bufferedLines.crend(); ++line) {
        const QStringList fields = fieldsOf(*line);
        lines.insert(fields.first().toLower(), fields); // walking backwards leaves the first line of each head
    }
    const QString firstHead = bufferedLines.isEmpty() ? QString() : fieldsOf(bufferedLines.first()).first().toLower();

    const Names names(article);
    AllWordsEntries result;
    for (const BlueItem& item : items) {
        const QString head = item.text.toLower();
        // An occurrence that already has values under its key gets no new entry. It is recorded as
        // unwanted, so the clean-up spares its key, only when its head matches the first buffered
        // line.
        if (!store.values(item.key).isEmpty()) {
            // Only the first buffered line is compared here, as the spin always did.
            if (!bufferedLines.isEmpty() && firstHead == head)
                result.unwanted.append(item.item);
            continue;
        }
        const auto line = lines.constFind(head);
        // Both ends are passed to names.touch one lower than the key: 5_11 asks about 4 and 10.
        if (line == lines.cend() || names.touch(item.numbers.first - 1, item.numbers.second - 1))
            continue;
        // The occurrence's own text comes first, followed by each trimmed synonym: "school" with
        // the line "school/college/academy" gives school, college, academy.
        StoreEntry entry { item.key, { item.text } };
        for (qsizetype f = 1; f < line->size(); ++f)
            entry.values.append(line->at(f).trimmed());
        result.entries.append(entry);
    }
    return result;
}

QString allWordsEntriesText(const QList<StoreEntry>& entries)
{
    QString text;
    for (const StoreEntry& entry : entries) {
        // The key goes into Index unescaped; only the values pass through escaped.
        text += QStringLiteral("<SynonymReplacement><Index>") + entry.key + QStringLiteral("</Index>") + crlf;
        for (const QString& value : entry.values)
            text += QStringLiteral("<Synonyms>") + escaped(value) + QStringLiteral("</Synonyms>") + crlf;
        text += QStringLiteral("</SynonymReplacement>");
    }
    return text;
}

QString insertBeforeRootEnd(const QString& storeText, const QString& entriesText)
{
    // Anything after the last "</Root>" is dropped and replaced by a single CR LF.
    const qsizetype end = storeText.lastIndexOf(rootEnd);
    if (end < 0)
        throw SpinError(QStringLiteral("The replacement store has no closing \"</Root>\"."));
    return storeText.left(end) + entriesText + rootEnd + crlf;
}

void appendAllWordsEntries(const QString& storePath, const QList<StoreEntry>& entries)
{
    QFile in(storePath);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(storePath, in.errorString()).toStdString());
    // The whole file is read as UTF-8, and the new text is written back through
    // RegularFile::replaceOrThrow.
    const QString text = insertBeforeRootEnd(QString::fromUtf8(in.readAll()), allWordsEntriesText(entries));
    RegularFile::replaceOrThrow(storePath, text.toUtf8());
}

void removeAllWordsEntries(const QString& storePath, const QStringList& blueItems, const QStringList& unwanted)
{
    // For an item without "æ", keySeparator gives -1, so its key is the whole item.
    const auto keyOf = [](const QString& item) { return item.mid(keySeparator(item) + 1); };
    QSet<QString> kept;
    for (const QString& item : unwanted)
        kept.insert(keyOf(item));
    QStringList spun;
    for (const QString& item : blueItems) {
        // Keys are compared as strings, and a key listed by several blue items is passed more than
        // once.
        if (!kept.contains(keyOf(item)))
            spun.append(keyOf(item));
    }
    modSynonyms::RemoveEntries(storePath, spun);
}
