#include "shell/frmMsgWait.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QPainter>

frmMsgWait::frmMsgWait(QWidget* parent)
    : PopupDialog(parent)
{
    // Its own title, so the single-instance check never takes it for a window of the program.
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(Twips::toPixels(4245), Twips::toPixels(1440));
    lblWait = new QLabel(QStringLiteral("Please Wait..."), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setGeometry(Twips::rect(682, 480, 2880, 315));
    lblWait->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(15.75);
    lblWait->setFont(font);
    // The box is shown over the disabled main window, whose children draw greyed: the text
    // keeps its normal colour.
    QPalette palette = lblWait->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, palette.color(QPalette::Active, QPalette::WindowText));
    lblWait->setPalette(palette);
    PutWindowOnTop(this);
}

void frmMsgWait::PutWindowOnTop(QWidget* window)
{
    // Changing a window's flags hides it; a shown window is shown again.
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        window->show();
}

void frmMsgWait::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(245, 246, 248));
    painter.setPen(QColor(38, 70, 120));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
