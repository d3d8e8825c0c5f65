#include "platform/WindowFocus.h"

#include <QPointer>
#include <QWidget>

namespace WindowFocus {

namespace {

    QPointer<QWidget>& kept()
    {
        static QPointer<QWidget> widget;
        return widget;
    }

} // namespace

void keep(QWidget* widget)
{
    // A second window disabled after the first finds no focus left: the first one's stays.
    if (QWidget* focused = widget->window()->focusWidget())
        kept() = focused;
}

void giveBack()
{
    QWidget* widget = kept();
    kept() = nullptr;
    // Its window takes it back at once, or when it is active again.
    if (widget && widget->isEnabled() && widget->isVisible())
        widget->setFocus(Qt::PopupFocusReason);
}

} // namespace WindowFocus
