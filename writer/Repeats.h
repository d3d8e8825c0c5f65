#pragma once

#include <QList>
#include <QStringList>

// Positions (0-based, ascending) of the items whose text equals an earlier item's text: what
// removing repeats takes away, so that the first of each text stays in its place.
QList<qsizetype> laterRepeats(const QStringList& texts, Qt::CaseSensitivity cs);
