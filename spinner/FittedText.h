#pragma once

#include <QAbstractButton>

// Gives a button's caption the largest font, up to its own, in which the whole caption fits
// the button's width.
inline void fitTextToWidth(QAbstractButton* button)
{
    QFont font = button->font();
    while (button->sizeHint().width() > button->width() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        button->setFont(font);
    }
}
