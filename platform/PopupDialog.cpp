#include "platform/PopupDialog.h"

#include "platform/WindowTitles.h"

#include <QGuiApplication>
#include <QScreen>

PopupDialog::PopupDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(WindowTitles::popup());
}

void PopupDialog::showEvent(QShowEvent* event)
{
    if (m_centred)
        centreOnScreen(this);
    QDialog::showEvent(event);
}

void centreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window->move(frame.topLeft());
}
