#include "dictionary/frmReserved.h"

#include "platform/Twips.h"
#include "platform/WindowTitles.h"

#include <QLineEdit>
#include <QMouseEvent>

frmReserved::frmReserved(const QString &reserved, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
    , txtReserved(new QLineEdit(reserved, this))
    , imgOk(new PictureButton(this))
    , imgClose(new PictureButton(this))
{
    setWindowTitle(WindowTitles::popup());
    setFixedSize(Twips::toPixels(6675), Twips::toPixels(2865));
    setMouseTracking(true);
    txtReserved->setObjectName(QStringLiteral("txtReserved"));
    txtReserved->setFrame(false);
    txtReserved->setGeometry(Twips::rect(580, 1500, 5560, 240));
    txtReserved->setMouseTracking(true);
    txtReserved->installEventFilter(this);
    imgOk->setObjectName(QStringLiteral("imgOk"));
    imgOk->setGeometry(Twips::rect(2977, 2160, 720, 480));
    imgClose->setObjectName(QStringLiteral("imgClose"));
    imgClose->setGeometry(Twips::rect(6190, 80, 345, 375));
    m_rollovers.add(imgClose, QStringLiteral("close_normal_popup.bmp"), QStringLiteral("close_rollover_popup.bmp"));
    m_rollovers.add(imgOk, QStringLiteral("btn_ok.bmp"), QStringLiteral("btn_ok_r.bmp"));
    m_rollovers.restoreAll();
    for (PictureButton *button : {imgOk, imgClose})
        connect(button, &PictureButton::mouseMoved, this, [this, button] { m_rollovers.light(button); });
    connect(imgOk, &PictureButton::clicked, this, &QDialog::accept);
    connect(imgClose, &PictureButton::clicked, this, &QDialog::reject);
}

QString frmReserved::reserved() const
{
    return txtReserved->text();
}

void frmReserved::mousePressEvent(QMouseEvent *event)
{
    m_down = event->position().toPoint();
}

void frmReserved::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(pos() + event->position().toPoint() - m_down);
    m_rollovers.restoreAll();
}

bool frmReserved::eventFilter(QObject *watched, QEvent *event)
{
    // A list longer than the box can be read in its tooltip.
    if (watched == txtReserved && event->type() == QEvent::MouseMove)
        txtReserved->setToolTip(txtReserved->text());
    return QDialog::eventFilter(watched, event);
}
