#pragma once

#include <QLabel>
#include <QWidget>

// Gives `widget` the largest font, up to its own and down to 6 points, in which `cut` no
// longer holds.
template <typename Cut> void shrinkFontWhile(QWidget* widget, Cut cut)
{
    QFont font = widget->font();
    while (cut() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        widget->setFont(font);
    }
}

// A widget's one-line text (a button's caption, a label without word wrap) fitted to the
// widget: its width, and the line's height (descenders too) its height.
inline void fitTextToWidth(QWidget* widget)
{
    shrinkFontWhile(widget, [widget] {
        return widget->sizeHint().width() > widget->width() || widget->fontMetrics().height() > widget->height();
    });
}

// A label that wraps its text: all its lines fitted to the label's height.
inline void fitWrappedText(QLabel* label)
{
    shrinkFontWhile(label, [label] { return label->heightForWidth(label->width()) > label->height(); });
}
