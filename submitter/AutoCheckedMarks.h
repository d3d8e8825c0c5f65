#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The directories whose row showed a successful automatic submission, remembered per article:
// a refill for an article restores the marks of that article's submissions only.
class AutoCheckedMarks final {
public:
    void remember(const QString& articleId, const QString& directoryName);
    QStringList namesFor(const QString& articleId) const;

private:
    QHash<QString, QStringList> m_names;
};
