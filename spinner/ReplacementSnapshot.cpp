/*
 * Parses replacement keys into two integers and keeps a copy of the store's entries. The
 * constructor records the keys in order and gathers each key's values. read builds the copy from
 * the store file, and sortedKeys orders the keys by their first number.
 */
#include "spinner/ReplacementSnapshot.h"

#include "dictionary/modSynonyms.h"

#include <algorithm>

namespace {

int keyPart(const QString& part, const QString& key)
{
    bool ok = false;
    const int value = part.toInt(&ok);
    // An empty part fails, so "_5" and "5_" throw, and so does "5_9_2" because "9_2" is not a
    // number.
    if (!ok)
        throw SpinError(QStringLiteral("The replacement key \"%1\" is not two numbers.").arg(key));
    return value;
}

} // namespace

KeyNumbers KeyNumbers::parse(const QString& key)
{
    // Only the first "_" splits the key.
    const qsizetype separator = key.indexOf(QLatin1Char('_'));
    if (separator < 0)
        throw SpinError(QStringLiteral("The replacement key \"%1\" has no \"_\".").arg(key));
    return { keyPart(key.left(separator), key), keyPart(key.mid(separator + 1), key) };
}

ReplacementSnapshot::ReplacementSnapshot(const QList<StoreEntry>& entries)
{
    for (const StoreEntry& entry : entries) {
        m_keys.append(entry.key);
        // A repeated key appears twice in m_keys, while its values join under one hash entry.
        m_values[entry.key].append(entry.values);
    }
}

ReplacementSnapshot ReplacementSnapshot::read(const QString& storePath)
{
    QList<StoreEntry> entries;
    for (const auto& [key, values] : modSynonyms::GetEntries(storePath))
        entries.append({ key, values });
    return ReplacementSnapshot(entries);
}

QStringList ReplacementSnapshot::sortedKeys() const
{
    QList<std::pair<int, QString>> byFirst;
    for (const QString& key : m_keys)
        byFirst.append({ KeyNumbers::parse(key).first, key });
    // Example: "3_7", "2_1", "3_4" sort to "2_1", "3_7", "3_4".
    std::stable_sort(byFirst.begin(), byFirst.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    for (const auto& [first, key] : byFirst)
        sorted.append(key);
    return sorted;
}
