#pragma once

#include "platform/PictureButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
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

// The caption drawn on a picture, as the shipped list of pictures gives it; "" for none.
inline QString pictureCaption(const QString& picture)
{
    QFile list(QStringLiteral(VELLORIC_FIXTURES_DIR "/../../data/images.txt"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.startsWith(picture + QLatin1Char(' ')))
            return line.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty);
    }
    return QString();
}

// The picture buttons of `window` that a screen reader names otherwise than the screen shows
// them: they have no accessible name, or it lacks the words drawn on their picture (captions
// of signs such as "X", "_" or "?" aside). A picture that takes no clicks is no button. Each
// as "object name: name / caption".
inline QStringList namesUnlikeTheirPictures(const QWidget& window)
{
    QStringList unlike;
    for (const PictureButton* button : window.findChildren<PictureButton*>()) {
        if (button->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QString caption = pictureCaption(button->picture());
        const bool words = caption.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")));
        if (button->accessibleName().isEmpty()
            || (words && !button->accessibleName().contains(caption, Qt::CaseInsensitive)))
            unlike.append(button->objectName() + QStringLiteral(": ") + button->accessibleName() + QStringLiteral(" / ")
                + caption);
    }
    return unlike;
}
