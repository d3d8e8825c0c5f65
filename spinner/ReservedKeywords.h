#pragma once

#include <QSet>
#include <QString>

// The reserved test over one reading of the comma-separated list: an occurrence text is
// reserved when it equals, lower-cased, one element trimmed and lower-cased. The occurrence
// text itself is not trimmed.
class ReservedKeywords final {
public:
    explicit ReservedKeywords(const QString& list);

    bool isSet() const { return m_set; }
    bool contains(const QString& occurrenceText) const
    {
        return m_set && m_keywords.contains(occurrenceText.toLower());
    }

private:
    bool m_set = false;
    QSet<QString> m_keywords;
};
