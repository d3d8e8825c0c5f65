/*
 * A blank list leaves the test unset; otherwise each comma-separated element is stored trimmed and
 * lower-cased.
 */
#include "spinner/ReservedKeywords.h"

#include <QStringList>

ReservedKeywords::ReservedKeywords(const QString& list)
    : m_set(!list.trimmed().isEmpty())
{
    if (!m_set)
        return;
    for (const QString& element : list.split(QLatin1Char(',')))
        m_keywords.insert(element.trimmed().toLower());
}
