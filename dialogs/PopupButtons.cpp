/*
 * Places a pop-up's picture buttons, gives them their rollover pictures, and routes their clicks
 * and a handler's steps through the error boundary. A caller adds its buttons with `add` or the
 * `add*` helpers, calls `finish` once to paint them and wire the rollovers and dragging, then
 * connects handlers with `onClick`. `reportedStep` and `storingStep` let a handler run part of its
 * work and learn whether it failed.
 */
#include "dialogs/PopupButtons.h"

#include "platform/Db.h"
#include "platform/ProgramApplication.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "store/StoredQuery.h"

#include <QWidget>

namespace Dialogs {

PopupButtons::PopupButtons(QWidget* window)
    : m_window(window)
{
}

PictureButton* PopupButtons::add(const char* name, int left, int top, int width, int height, const QString& normal,
    const QString& rollover, const QString& tooltip)
{
    PictureButton* button = Twips::place(new PictureButton(m_window), name, left, top, width, height);
    button->setToolTip(tooltip);
    m_rollovers.add(button, normal, rollover);
    return button;
}

PictureButton* PopupButtons::addDone(int left, int top)
{
    return add("imgDone", left, top, 1020, 480, QStringLiteral("btn_done.bmp"), QStringLiteral("btn_done_r.bmp"),
        QStringLiteral("Done"));
}

PictureButton* PopupButtons::addCancel(int left, int top)
{
    return add("imgCancel", left, top, 1110, 480, QStringLiteral("btn_cancel.bmp"), QStringLiteral("btn_cancel_r.bmp"),
        QStringLiteral("Cancel"));
}

PictureButton* PopupButtons::addOk(int left, int top)
{
    PictureButton* ok = add("imgOk", left, top, 720, 480, QStringLiteral("btn_ok.bmp"), QStringLiteral("btn_ok_r.bmp"));
    ok->setAccessibleName(QStringLiteral("OK"));
    return ok;
}

PictureButton* PopupButtons::addClose(int left, const QString& tooltip)
{
    // The close cross always sits at top 80 twips, in the title strip; only its left varies.
    PictureButton* close = add("imgClose", left, 80, 345, 375, QStringLiteral("close_normal_popup.bmp"),
        QStringLiteral("close_rollover_popup.bmp"), tooltip);
    // Without a tooltip the cross still gets a name for screen readers.
    if (tooltip.isEmpty())
        close->setAccessibleName(QStringLiteral("Close"));
    return close;
}

void PopupButtons::finish()
{
    m_rollovers.restoreAll();
    // Runs over the buttons added so far; each is lit as the pointer moves over it.
    for (const Rollover& entry : m_rollovers.entries()) {
        PictureButton* button = entry.button;
        QObject::connect(button, &PictureButton::mouseMoved, m_window, [this, button] { m_rollovers.light(button); });
    }
    WindowBackground::dragging(m_window, m_rollovers);
}

void PopupButtons::onClick(PictureButton* button, const std::function<void()>& handler)
{
    // The source names the window's class and the button, e.g. "EditDir imgDone_Click", so a
    // logged failure says which click failed.
    const QString source = QString::fromLatin1(m_window->metaObject()->className()) + QLatin1Char(' ')
        + button->objectName() + QStringLiteral("_Click");
    QObject::connect(
        button, &PictureButton::clicked, m_window, [source, handler] { atErrorBoundary(source, handler); });
}

bool reportedStep(const QString& source, const std::function<void()>& step)
{
    // Set only if the step returns, so a failure caught by the boundary leaves false.
    bool succeeded = false;
    atErrorBoundary(source, [&] {
        step();
        succeeded = true;
    });
    return succeeded;
}

bool storingStep(const QString& what, const QString& source, const std::function<void()>& step)
{
    return reportedStep(source, [&] {
        try {
            step();
        } catch (const DbError& error) {
            // Only a database held by another program is handled here; any other `DbError` and
            // every other exception go on to the boundary.
            if (!error.heldByAnother())
                throw; // its own text says what went wrong
            Store::saveFailed(error, what, source);
        }
    });
}

} // namespace Dialogs
