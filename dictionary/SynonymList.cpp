/*
 * Finds a word's synonyms by scanning its letter file line by line and returning the fields after
 * the head from the first matching line.
 */
#include "dictionary/SynonymList.h"

#include "dictionary/DictionaryFiles.h"

namespace SynonymList {

QStringList synonymsOf(const QString& word)
{
    if (word.isEmpty())
        return {};
    const QString head = word.toLower();
    for (const QString& line : DictionaryFiles::readLines(DictionaryFiles::letterFilePath(word))) {
        QStringList fields = DictionaryFiles::fields(line);
        // A line with a head but no synonym is skipped, so a later line for the same head can
        // still answer.
        if (fields.size() < 2 || fields.first() != head)
            continue;
        fields.removeFirst();
        for (QString& synonym : fields)
            synonym = synonym.trimmed();
        return fields;
    }
    return {};
}

} // namespace SynonymList
