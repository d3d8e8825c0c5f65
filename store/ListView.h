#pragma once

#include <QList>
#include <QString>

// A list view in report mode without a widget: what the list fills of Class1 write and a
// window shows (a QTreeWidget row per item). Column 0 is the item's own text; columns 1 and
// up are its sub-items. An icon is a key of the window's image list; a tag is the text the
// window shows as the icon cell's tooltip.
struct ListSubItem {
    QString text;
    QString reportIcon;
    QString tag;
};

struct ListItem {
    QString text;
    bool checked = false;
    QList<ListSubItem> subItems; // subItems[0] is column 1

    // Column 1 and up; writing a column past the last one adds the columns between.
    ListSubItem& subItem(int column);
    ListSubItem subItem(int column) const;
};

struct ListView {
    QList<ListItem> items;

    ListItem& add(const QString& text);
    void clear() { items.clear(); }
    int count() const { return int(items.size()); }
};
