/*
 * Keeps, per article, the directories it was auto-checked at, each once and in first-seen order;
 * an unknown article gives an empty list.
 */
#include "submitter/AutoCheckedMarks.h"

void AutoCheckedMarks::remember(Store::ArticleId article, Store::DirectoryId directory)
{
    QList<Store::DirectoryId>& ids = m_ids[article];
    if (!ids.contains(directory))
        ids.append(directory);
}

QList<Store::DirectoryId> AutoCheckedMarks::idsFor(Store::ArticleId article) const
{
    return m_ids.value(article);
}
