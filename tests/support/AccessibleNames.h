#pragma once

#include "platform/PictureButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

// The controls of `window` that a screen reader could not name: picture buttons, text boxes,
// lists, and buttons without a text of their own, that have no accessible name. Each is given
// by its object name, or its class when it has none.
inline QStringList unnamedControls(const QWidget& window)
{
    QStringList unnamed;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const bool needsName = qobject_cast<PictureButton*>(control) || qobject_cast<QLineEdit*>(control)
            || qobject_cast<QTextEdit*>(control) || qobject_cast<QPlainTextEdit*>(control)
            || (qobject_cast<QAbstractItemView*>(control) && !qobject_cast<QHeaderView*>(control))
            || (button && button->text().isEmpty());
        if (needsName && control->accessibleName().isEmpty())
            unnamed.append(control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                           : control->objectName());
    }
    return unnamed;
}
