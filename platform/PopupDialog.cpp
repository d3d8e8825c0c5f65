/*
 * Gives pop-ups a frameless tool window that is recentred at each show, an optional painted title
 * strip, and Enter routed to a chosen default button. The strip is on exactly when m_titleStrip is
 * not null, which is why an empty title is stored as an empty string that is not null.
 */
#include "platform/PopupDialog.h"

#include "platform/Twips.h"
#include "platform/WindowTitles.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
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

void PopupDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !m_defaultButton) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // Emitting the button's own signal runs the same handlers as a mouse click. Auto-repeat is
    // ignored, so a held Enter clicks only once.
    if (m_defaultButton->isEnabled() && !event->isAutoRepeat())
        emit m_defaultButton->clicked();
}

void PopupDialog::setTitleStrip(const QString& title)
{
    m_titleStrip = title.isNull() ? QStringLiteral("") : title;
    update();
}

void PopupDialog::paintEvent(QPaintEvent* event)
{
    if (m_titleStrip.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QColor ink(38, 70, 120);
    const int strip = Twips::toPixels(titleStripTwips);
    painter.fillRect(rect(), QColor(245, 246, 248));
    painter.fillRect(QRect(0, 0, width(), strip), ink);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Verdana"));
    font.setBold(true);
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.drawText(QRect(12, 0, width() - 24, strip), Qt::AlignVCenter | Qt::AlignLeft, m_titleStrip);
    painter.setPen(ink);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void centreOnScreen(QWidget* window)
{
    // A window may have no screen yet. Then the primary screen is used, and with no screen at all
    // the window stays where it is.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window->move(frame.topLeft());
}
