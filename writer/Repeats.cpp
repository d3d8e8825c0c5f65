/*
 * Walks the texts once with a set of keys, case-folded when case is ignored; a key already seen
 * marks its position a repeat.
 */
#include "writer/Repeats.h"

#include <QSet>

QList<qsizetype> laterRepeats(const QStringList& texts, Qt::CaseSensitivity cs)
{
    QSet<QString> seen;
    QList<qsizetype> repeats;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString key = cs == Qt::CaseSensitive ? texts[i] : texts[i].toCaseFolded();
        if (seen.contains(key))
            repeats.append(i);
        else
            seen.insert(key);
    }
    return repeats;
}
