/*
 * Watches one surface widget through an event filter: each mouse move emits mouseMoved and each
 * show emits shown. Once dragWindow names a window, a move with the left button alone drags it by
 * the pointer's travel from the last press. dragging wires both signals to restore a rollover
 * group. showPicture needs no instance.
 */
#include "platform/WindowBackground.h"

#include "platform/PictureButton.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

WindowBackground::WindowBackground(QWidget* surface)
    : QObject(surface)
    , m_surface(surface)
{
    // Without tracking, moves with no button held would not reach the filter, and mouseMoved would
    // miss them.
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
}

void WindowBackground::dragWindow(QWidget* window, int maxTopTwips)
{
    m_window = window;
    m_maxTopTwips = maxTopTwips;
}

WindowBackground* WindowBackground::dragging(QWidget* window, const RolloverGroup& rollovers)
{
    auto* background = new WindowBackground(window);
    background->dragWindow(window);
    // Both lambdas hold rollovers by reference, so the group must outlive the window that owns
    // these connections.
    connect(background, &WindowBackground::mouseMoved, window, [&rollovers] { rollovers.restoreAll(); });
    // A window hidden under the pointer (Done hides a kept dialog) shows again unlit.
    connect(background, &WindowBackground::shown, window, [&rollovers] { rollovers.restoreAll(); });
    return background;
}

void WindowBackground::showPicture(QWidget* window, const QString& imageFile, QColor colour)
{
    const QPixmap picture(ProgramFolder::picturePath(imageFile));
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, picture.isNull() ? QBrush(colour) : QBrush(colour, picture));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

bool WindowBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_down = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::LeftButton)
            drag(mouse->position().toPoint());
        emit mouseMoved();
    } else if (event->type() == QEvent::Show) {
        emit shown();
    }
    return false;
}

void WindowBackground::drag(QPoint position)
{
    if (!m_window)
        return;
    if (m_maxTopTwips >= 0 && Twips::fromPixels(position.y()) > m_maxTopTwips)
        return;
    // When the surface moves with the window, the pointer ends back at m_down, so no new press is
    // needed: pressed at (10,10), a move to (15,12) shifts the window by (5,2).
    m_window->move(m_window->pos() + (position - m_down));
}
