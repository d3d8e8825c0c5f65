#include "shell/MessageWindow.h"

#include "platform/Twips.h"
#include "platform/WindowBackground.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

namespace {

// Runs without a user (tests that start the whole program) set this: every box then answers
// with its close button as soon as it shows and writes its text to the standard error.
bool unattended()
{
    return qEnvironmentVariableIsSet("VELLORIC_UNATTENDED");
}

} // namespace

MessageWindow::MessageWindow(QSize size, QRect messageLabel, int closeLeft)
{
    setFixedSize(Twips::toPixels(size.width()), Twips::toPixels(size.height()));
    setTitleStrip(QStringLiteral("Velloric"));

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(
        Twips::rect(messageLabel.x(), messageLabel.y(), messageLabel.width(), messageLabel.height()));
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessage->setWordWrap(true);
    // Messages name directories, addresses and page texts: markup in them is shown as it stands.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    lblMessage->setFont(font);

    imgClose = addButton(QStringLiteral("imgClose"), QStringLiteral("Close"), QRect(closeLeft, 80, 345, 375),
        QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    connect(imgClose, &PictureButton::clicked, this, [this] { imgClose_Click(); });

    WindowBackground::dragging(this, m_rollovers);
}

PictureButton* MessageWindow::addButton(
    const QString& name, const QString& spoken, QRect place, const QString& normal, const QString& rollover)
{
    auto* button = new PictureButton(this);
    button->setObjectName(name);
    button->setAccessibleName(spoken);
    button->setGeometry(Twips::rect(place.x(), place.y(), place.width(), place.height()));
    button->setPicture(normal);
    m_rollovers.add(button, normal, rollover);
    connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    return button;
}

void MessageWindow::reject()
{
    imgClose_Click();
}

// The box grows downwards, its answer buttons with it, until the whole message shows; a
// message taller than most of the screen scrolls.
void MessageWindow::fitMessage()
{
    const int needed = lblMessage->heightForWidth(lblMessage->width());
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() * 3 / 4 - (height() - lblMessage->height()) : needed;
    const int shown = std::min(needed, std::max(room, lblMessage->height()));
    const int extra = shown - lblMessage->height();
    if (extra <= 0)
        return;
    for (const Rollover& entry : m_rollovers.entries()) {
        if (entry.button->y() >= lblMessage->geometry().bottom())
            entry.button->move(entry.button->x(), entry.button->y() + extra);
    }
    setFixedHeight(height() + extra);
    if (shown == needed) {
        lblMessage->resize(lblMessage->width(), needed);
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("messageScroll"));
    scroll->setGeometry(lblMessage->x(), lblMessage->y(), lblMessage->width(), shown);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(lblMessage);
    // The message stays drawn on the box's own ground: the scroll area would have its page and
    // the label fill their background, and the see-through label then fills it with nothing.
    scroll->viewport()->setAutoFillBackground(false);
    lblMessage->setAutoFillBackground(false);
    scroll->show();
}

void MessageWindow::showEvent(QShowEvent* event)
{
    fitMessage();
    PopupDialog::showEvent(event);
    if (unattended()) {
        QTimer::singleShot(0, this, [this] {
            qWarning().noquote() << lblMessage->text();
            imgClose_Click();
        });
    }
}
