#include "shell/MessageWindow.h"

#include "platform/Twips.h"
#include "platform/WindowBackground.h"

#include <QDebug>
#include <QLabel>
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
    lblMessage->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    lblMessage->setFont(font);

    imgClose = addButton(QStringLiteral("imgClose"), QRect(closeLeft, 80, 345, 375),
        QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    connect(imgClose, &PictureButton::clicked, this, [this] { imgClose_Click(); });

    WindowBackground::dragging(this, m_rollovers);
}

PictureButton* MessageWindow::addButton(
    const QString& name, QRect place, const QString& normal, const QString& rollover)
{
    auto* button = new PictureButton(this);
    button->setObjectName(name);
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

void MessageWindow::showEvent(QShowEvent* event)
{
    PopupDialog::showEvent(event);
    if (unattended()) {
        QTimer::singleShot(0, this, [this] {
            qWarning().noquote() << lblMessage->text();
            imgClose_Click();
        });
    }
}
