#pragma once

#include <QWidget>

// Gives a widget's one-line text (a button's caption, a label without word wrap) the largest
// font, up to its own, in which the whole text fits the widget: its width, and the line's
// height (descenders too) its height.
inline void fitTextToWidth(QWidget* widget)
{
    const auto cut = [widget] {
        return widget->sizeHint().width() > widget->width() || widget->fontMetrics().height() > widget->height();
    };
    QFont font = widget->font();
    while (cut() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        widget->setFont(font);
    }
}
