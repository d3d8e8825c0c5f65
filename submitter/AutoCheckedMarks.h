#pragma once

#include "store/Ids.h"

#include <QHash>
#include <QList>

// The directories whose row showed a successful automatic submission, remembered per
// article: a refill for an article restores the marks of that article's submissions only.
class AutoCheckedMarks final {
public:
    void remember(Store::ArticleId article, Store::DirectoryId directory);
    QList<Store::DirectoryId> idsFor(Store::ArticleId article) const;

private:
    QHash<Store::ArticleId, QList<Store::DirectoryId>> m_ids;
};
