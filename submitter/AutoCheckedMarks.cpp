#include "submitter/AutoCheckedMarks.h"

void AutoCheckedMarks::remember(const QString& articleId, const QString& directoryName)
{
    QStringList& names = m_names[articleId];
    if (!names.contains(directoryName))
        names.append(directoryName);
}

QStringList AutoCheckedMarks::namesFor(const QString& articleId) const
{
    return m_names.value(articleId);
}
