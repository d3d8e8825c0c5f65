/*
 * Makes a QLabel act as a push button. A left press and release inside it, or Space or Enter,
 * emits clicked while it is enabled, and every move reports the buttons and position through
 * mouseMoved. RolloverGroup stores each button's normal and rollover file names and resets all of
 * its buttons at once.
 */
#include "platform/PictureButton.h"

#include "platform/ProgramFolder.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Pictures are read once and kept; the same files give the same pictures.
QPixmap loadPicture(const QString& imageFile)
{
    // Keyed by the full path, so the null pixmap of a missing file is kept too and that file is
    // not read again.
    static QHash<QString, QPixmap> cache;
    // An empty path, returned when the program folder cannot be named, gives a null picture and so
    // the file name as text.
    const QString path = ProgramFolder::picturePath(imageFile);
    auto it = cache.constFind(path);
    if (it == cache.constEnd())
        it = cache.insert(path, QPixmap(path));
    return *it;
}

} // namespace

PictureButton::PictureButton(QWidget* parent)
    : QLabel(parent)
{
    // Without tracking, moves would arrive only while a mouse button is held, and mouseMoved could
    // not drive the rollover.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setScaledContents(true);
}

void PictureButton::setPicture(const QString& imageFile)
{
    // Windows give every button its normal picture again at each move over their background.
    if (imageFile == m_picture)
        return;
    m_picture = imageFile;
    const QPixmap pixmap = loadPicture(imageFile);
    if (pixmap.isNull()) {
        setPixmap(QPixmap());
        setText(imageFile);
    } else {
        setText(QString());
        setPixmap(pixmap);
    }
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must follow a left press and land inside the button, so dragging off before
    // letting go cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && isEnabled())
        emit clicked();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseMoved(event->buttons(), event->position().toPoint());
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (isEnabled() && !event->isAutoRepeat())
        emit clicked();
}

void PictureButton::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // A ring the pictures do not have, in the program's highlight colour.
    QPainter painter(this);
    painter.setPen(QPen(QColor(226, 163, 32), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

bool PictureButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange)
        setAccessibleName(toolTip());
    return QLabel::event(event);
}

void RolloverGroup::add(PictureButton* button, const QString& normal, const QString& rollover)
{
    m_entries.append({ button, normal, rollover });
}

void RolloverGroup::light(PictureButton* button) const
{
    for (const Rollover& entry : m_entries)
        entry.button->setPicture(entry.button == button ? entry.rollover : entry.normal);
}

void RolloverGroup::restoreAll() const
{
    for (const Rollover& entry : m_entries)
        entry.button->setPicture(entry.normal);
}
