#pragma once

#include <QWidget>

// Gives a widget's one-line text (a button's caption, a label without word wrap) the largest
// font, up to its own, in which the whole text fits the widget's width.
inline void fitTextToWidth(QWidget* widget)
{
    QFont font = widget->font();
    while (widget->sizeHint().width() > widget->width() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        widget->setFont(font);
    }
}
