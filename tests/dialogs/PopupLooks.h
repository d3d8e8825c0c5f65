#pragma once

#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>

// What a user sees wrong on a pop-up's face, found from its controls' places and texts.
namespace PopupLooks {

// The texts of `window` that do not show whole: a one-line text wider than its control or a
// line taller than it (its descenders cut), a wrapped text that needs more lines than its
// control's height holds, a text in a panel that it runs out of. Controls
// hidden on purpose and those of other windows (a calendar's pop-up) are left out.
inline QStringList cutTexts(const QWidget& window)
{
    QStringList cut;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isHidden() || control->window() != &window || qobject_cast<PictureButton*>(control))
            continue;
        auto* label = qobject_cast<QLabel*>(control);
        auto* button = qobject_cast<QAbstractButton*>(control);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.isEmpty())
            continue;
        const QSize needed = label && label->wordWrap()
            ? QSize(0, label->heightForWidth(label->width()))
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
