/*
 * The non-const subItem grows the list up to the asked column, while the const one answers an
 * empty sub-item for any column it lacks.
 */
#include "store/ListView.h"

ListSubItem& ListItem::subItem(int column)
{
    Q_ASSERT(column >= 1);
    while (subItems.size() < column)
        subItems.append(ListSubItem());
    // Column 1 is subItems[0].
    return subItems[column - 1];
}

ListSubItem ListItem::subItem(int column) const
{
    return column >= 1 && column <= subItems.size() ? subItems.at(column - 1) : ListSubItem();
}

ListItem& ListView::add(const QString& text)
{
    items.append(ListItem { text, false, {} });
    return items.last();
}
