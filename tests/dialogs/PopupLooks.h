#pragma once

#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QStringList>

#include <algorithm>

// What a user sees wrong on a pop-up's face, found from its controls' places and texts.
namespace PopupLooks {

inline bool isMissingPicture(const QWidget& control)
{
    const auto* button = qobject_cast<const PictureButton*>(&control);
    return button && !button->picture().isEmpty() && button->text() == button->picture();
}

// The width a wrapped plain text needs: its longest word, which no line break shortens.
inline int longestWordWidth(const QLabel& label)
{
    const bool plain = label.textFormat() == Qt::PlainText
        || (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
    if (!plain)
        return 0;
    int widest = 0;
    for (const QString& word : label.text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, label.fontMetrics().horizontalAdvance(word));
    return widest + label.width() - label.contentsRect().width();
}

// The texts of `window` that do not show whole: a one-line text wider than its control or a
// line taller than it (its descenders cut), a wrapped text that needs more lines than its
// control's height holds or has a word wider than it, a text in a panel that it runs out of.
// The captions of picture buttons (those that show a text in place of a picture) count too.
// Controls hidden on purpose, those of other windows (a calendar's pop-up) and the file names
// that stand for pictures a test's program folder lacks are left out.
inline QStringList cutTexts(const QWidget& window)
{
    QStringList cut;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isHidden() || control->window() != &window || isMissingPicture(*control))
            continue;
        control->ensurePolished(); // a style sheet's font comes with the polish
        auto* label = qobject_cast<QLabel*>(control);
        auto* button = qobject_cast<QAbstractButton*>(control);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.isEmpty())
            continue;
        const QSize needed = label && label->wordWrap()
            ? QSize(longestWordWidth(*label), label->heightForWidth(label->width()))
            : QSize(control->sizeHint().width(), control->fontMetrics().height());
        // A control that runs out of its parent (a panel) shows only the part inside it.
        const QWidget* parent = control->parentWidget();
        if (parent != &window && parent->isVisibleTo(&window) && !parent->rect().contains(control->geometry()))
            cut.append(QStringLiteral("%1 runs out of %2").arg(text, parent->objectName()));
        else if (needed.width() > control->width() || needed.height() > control->height())
            cut.append(QStringLiteral("%1 needs %2x%3 in %4x%5")
                           .arg(text)
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(control->width())
                           .arg(control->height()));
    }
    return cut;
}

// The texts of `window` shown smaller than the program's texts may be (9 points: 12 pixels on
// a 96 dpi screen): its captions, buttons and the captions of its pictures (a picture button
// with a text in place of a picture).
inline QStringList tinyTexts(const QWidget& window)
{
    constexpr qreal smallestPoints = 9;
    QStringList tiny;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isHidden() || control->window() != &window)
            continue;
        control->ensurePolished(); // a style sheet's font comes with the polish
        auto* label = qobject_cast<QLabel*>(control);
        auto* button = qobject_cast<QAbstractButton*>(control);
        const QString text = label ? label->text() : button ? button->text() : QString();
        const qreal points = QFontInfo(control->font()).pointSizeF();
        if (!text.isEmpty() && points < smallestPoints - 0.01)
            tiny.append(QStringLiteral("%1 at %2 pt").arg(text).arg(points));
    }
    return tiny;
}

// The picture buttons of `window` whose picture is drawn for another size than the button's:
// it shows squeezed or stretched, and its label with it.
inline QStringList resizedPictures(const QWidget& window)
{
    QStringList resized;
    for (auto* button : window.findChildren<PictureButton*>()) {
        const QPixmap picture = button->pixmap();
        if (button->isHidden() || button->window() != &window || picture.isNull() || picture.size() == button->size())
            continue;
        resized.append(QStringLiteral("%1 (%2x%3) in %4x%5")
                           .arg(button->picture())
                           .arg(picture.width())
                           .arg(picture.height())
                           .arg(button->width())
                           .arg(button->height()));
    }
    return resized;
}

// The window's own controls that lie in its title strip, but for those that belong there
// (`onStrip`: the close cross, a title picture) and a face picture that covers the whole window.
inline QStringList controlsUnderTitleStrip(const PopupDialog& window, const QStringList& onStrip)
{
    const QRect strip(0, 0, window.width(), Twips::toPixels(PopupDialog::titleStripTwips));
    QStringList under;
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = control->geometry();
        if (control->isHidden() || onStrip.contains(control->objectName()) || place == window.rect())
            continue;
        if (place.intersects(strip))
            under.append(control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                         : control->objectName());
    }
    return under;
}

} // namespace PopupLooks
