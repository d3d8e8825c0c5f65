#include "dictionary/modSynonyms.h"

#include "platform/Failure.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/XmlDocument.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

const char* const entryName = "SynonymReplacement";
const char* const keyName = "Index";
const char* const valueName = "Synonyms";

const QString valuesByKey = QStringLiteral("//SynonymReplacement[Index=$key]/Synonyms");
const QString entryByKey = QStringLiteral("//SynonymReplacement[Index=$key]");
const QString allKeys = QStringLiteral("//SynonymReplacement/Index");

// The whole store, or the reason it cannot be read.
struct Store {
    XmlDocument doc;
    std::optional<std::runtime_error> failure;

    explicit Store(const QString& path)
    {
        try {
            // Values made of blanks only are values too.
            doc.loadFile(path, pugi::parse_default | pugi::parse_ws_pcdata_single);
        } catch (const std::runtime_error& error) {
            failure = error;
        }
    }

    // A store that does not parse is never changed: the user learns why, and every entry stays.
    void requireLoaded() const
    {
        if (failure)
            throw Failure(QStringLiteral("The chosen options in try.xml cannot be read, so nothing was changed "
                                         "in it. %1")
                              .arg(QString::fromUtf8(failure->what())));
    }

    pugi::xpath_node_set select(const QString& xpath, const QString& key = {}) const
    {
        return doc.select(xpath, { { QStringLiteral("key"), key } });
    }

    // Writes the whole document back, whatever stands beside the root; a store that is
    // nothing but an empty root in its two-tag form.
    void save(const QString& path) const
    {
        requireLoaded();
        if (!isEmptyRoot()) {
            doc.saveFile(path, pugi::format_no_empty_element_tags);
            return;
        }
        RegularFile::replaceOrThrow(path, "<Root></Root>\r\n");
    }

    bool isEmptyRoot() const
    {
        const pugi::xml_node root = doc.root();
        return !root.first_child() && !root.previous_sibling() && !root.next_sibling();
    }
};

// The entries that `keys` lead to, each once, outermost first; one nested in another goes with it.
std::vector<pugi::xml_node> distinctEntries(const std::vector<pugi::xml_node>& keys)
{
    std::set<pugi::xml_node> chosen;
    for (const pugi::xml_node& key : keys)
        chosen.insert(key.parent());
    std::vector<pugi::xml_node> outermost;
    for (const pugi::xml_node& entry : chosen) {
        bool nested = false;
        for (pugi::xml_node up = entry.parent(); up && !nested; up = up.parent())
            nested = chosen.count(up) > 0;
        if (!nested)
            outermost.push_back(entry);
    }
    return outermost;
}

QString textOf(const pugi::xml_node& node)
{
    return XmlDocument::toQString(node.text().get());
}

// The texts of the matches, then the empty slot.
QStringList withEmptySlot(const pugi::xpath_node_set& matches)
{
    QStringList list;
    for (const pugi::xpath_node& match : matches)
        list.append(textOf(match.node()));
    list.append(QString());
    return list;
}

void appendElement(pugi::xml_node parent, const char* name, const QString& text)
{
    parent.append_child(name).text().set(text.toUtf8().constData());
}

// The two numbers of a key "a_b"; empty when it is not two numbers.
std::optional<std::pair<qint64, qint64>> keyNumbers(const QString& key)
{
    const QStringList parts = key.split(QLatin1Char('_'));
    bool firstOk = false;
    bool secondOk = false;
    const qint64 first = parts.value(0).toLongLong(&firstOk);
    const qint64 second = parts.value(1).toLongLong(&secondOk);
    if (parts.size() != 2 || !firstOk || !secondOk)
        return std::nullopt;
    return std::pair { first, second };
}

} // namespace

namespace modSynonyms {

QString storePath()
{
    return ProgramFolder::filePath(QStringLiteral("try.xml"));
}

QStringList GetSynonymList(const QString& path, const QString& key)
{
    const Store store(path);
    return withEmptySlot(store.select(valuesByKey, key));
}

void AddReplacement(const QString& path, const QString& key, const QString& occurrence)
{
    if (path.isEmpty())
        return;
    Store store(path);
    store.requireLoaded();
    pugi::xml_node entry = store.doc.root().append_child(entryName);
    appendElement(entry, keyName, key);
    appendElement(entry, valueName, occurrence);
    store.save(path);
}

void AddSynonymToReplacement(const QString& path, const QString& key, const QString& value)
{
    Store store(path);
    store.requireLoaded();
    // A store that cannot be changed keeps what it had; the caller goes on.
    continueAfterFailure([&] {
        const pugi::xpath_node_set values = store.select(valuesByKey, key);
        if (values.empty())
            return;
        appendElement(values.first().node().parent(), valueName, value);
        store.save(path);
    });
}

void ClearReplacements(const QString& path)
{
    Store store(path);
    store.requireLoaded();
    while (pugi::xml_node entry = store.doc.root().child(entryName))
        store.doc.root().remove_child(entry);
    store.save(path);
}

void RemoveSynonymFromReplacement(const QString& path, const QString& key, const QString& value, bool& wholeEntry)
{
    Store store(path);
    store.requireLoaded();
    // As above: the store keeps what it had.
    continueAfterFailure([&] {
        pugi::xml_node target;
        if (wholeEntry) {
            target = store.select(entryByKey, key).first().node();
            wholeEntry = false;
        } else {
            const pugi::xpath_node_set values = store.select(valuesByKey, key);
            if (values.size() > 2) {
                const auto equal = std::find_if(
                    values.begin(), values.end(), [&](const pugi::xpath_node& v) { return textOf(v.node()) == value; });
                if (equal != values.end())
                    target = equal->node();
            } else {
                target = store.select(entryByKey, key).first().node();
            }
        }
        if (target)
            target.parent().remove_child(target);
        store.save(path);
    });
}

void RemoveEntries(const QString& path, const QStringList& keys)
{
    Store store(path);
    store.requireLoaded();
    // As above: the store keeps what it had.
    continueAfterFailure([&] {
        for (const QString& key : keys) {
            const pugi::xml_node target = store.select(entryByKey, key).first().node();
            if (target)
                target.parent().remove_child(target);
        }
        store.save(path);
    });
}

QStringList GetIndexList(const QString& path)
{
    QStringList keys;
    continueAfterFailure([&] { keys = withEmptySlot(Store(path).select(allKeys)); });
    return keys;
}

int RemoveReplacementsInRange(const QString& path, qint64 start, qint64 end)
{
    Store store(path);
    store.requireLoaded();
    // The entries are chosen first and removed after: removing one while walking the keys
    // would free keys still to be walked (a second key of the entry, an entry inside it).
    std::vector<pugi::xml_node> inRange;
    for (const pugi::xpath_node& index : store.select(allKeys)) {
        const auto numbers = keyNumbers(textOf(index.node()));
        if (!numbers)
            return 0;
        if (numbers->first >= start && numbers->second < end)
            inRange.push_back(index.node());
    }
    const std::vector<pugi::xml_node> entries = distinctEntries(inRange);
    for (pugi::xml_node entry : entries)
        entry.parent().remove_child(entry);
    if (!continueAfterFailure([&] { store.save(path); }))
        return 0;
    return int(entries.size());
}

QStringList GetSortedIndexList(const QString& path)
{
    QStringList keys = GetIndexList(path);
    if (keys.isEmpty())
        return keys;
    keys.removeLast();
    QList<std::pair<qint64, QString>> ordered;
    for (const QString& key : keys) {
        bool ok = false;
        const qint64 first = key.section(QLatin1Char('_'), 0, 0).toLongLong(&ok);
        if (!ok)
            return {};
        ordered.append({ first, key });
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    for (const auto& [first, key] : ordered)
        sorted.append(key);
    sorted.append(QString());
    return sorted;
}

QList<std::pair<QString, QStringList>> GetEntries(const QString& path)
{
    const Store store(path);
    QList<std::pair<QString, QStringList>> entries;
    if (store.failure)
        return entries;
    for (const pugi::xpath_node& entry : store.select(QStringLiteral("//SynonymReplacement"))) {
        QStringList values;
        for (const pugi::xml_node& value : entry.node().children(valueName))
            values.append(textOf(value));
        entries.append({ textOf(entry.node().child(keyName)), values });
    }
    return entries;
}

} // namespace modSynonyms
