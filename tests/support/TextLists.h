#pragma once

#include <QStringList>

#include <initializer_list>

// A QStringList from UTF-8 literals, for expected values in tests.
inline QStringList texts(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// The same with the empty slot that the replacement store's lists end with.
inline QStringList withEmptySlot(std::initializer_list<const char*> items)
{
    return texts(items) << QString();
}
