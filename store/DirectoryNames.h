#pragma once

#include "store/Records.h"

#include <QHash>
#include <QStringList>

namespace Store::DirectoryNames {

// What a list of directories shows for each of them, in their order: the name, and where
// another directory of the list has the same name, the host of its address too
// ("Twin (b.example)"), or its address without the scheme when they share the host too
// ("Pair (c.example/two)"), so that the two can be told apart. `addresses` by directory id.
QStringList shown(const QList<IdName>& directories, const QHash<DirectoryId, QString>& addresses);

} // namespace Store::DirectoryNames
