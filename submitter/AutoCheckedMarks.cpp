#include "submitter/AutoCheckedMarks.h"

void AutoCheckedMarks::remember(const QString& articleId, const QString& directoryId)
{
    QStringList& ids = m_ids[articleId];
    if (!ids.contains(directoryId))
        ids.append(directoryId);
}

QStringList AutoCheckedMarks::idsFor(const QString& articleId) const
{
    return m_ids.value(articleId);
}
