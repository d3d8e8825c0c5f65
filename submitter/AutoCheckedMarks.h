#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The directories (by id) whose row showed a successful automatic submission, remembered per
// article: a refill for an article restores the marks of that article's submissions only.
class AutoCheckedMarks final {
public:
    void remember(const QString& articleId, const QString& directoryId);
    QStringList idsFor(const QString& articleId) const;

private:
    QHash<QString, QStringList> m_ids;
};
