#include "platform/CachedScrollBar.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionSlider>

namespace {

// The palette's colours, all of them: a palette made anew with the same colours draws the same
// bar. Empty for a palette with a brush other than a plain colour, which is not kept.
QString coloursKey(const QPalette& palette)
{
    QString key;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
                return {};
            key += QString::number(brush.style() == Qt::NoBrush ? 0 : quint64(brush.color().rgba64()), 16)
                + QLatin1Char('.');
        }
    }
    return key;
}

// Everything of the option that the style draws from, and the style itself; empty when the
// picture is not to be kept.
QString lookKey(const QStyleOptionSlider& option, const QStyle* style, qreal ratio)
{
    const QString colours = coloursKey(option.palette);
    if (colours.isEmpty())
        return {};
    return QString::asprintf("CachedScrollBar-%p-%s-%dx%d@%g-%x-%d-%d-%d-%d-%d-%d-%d-%d-%d-",
               static_cast<const void*>(style), qUtf8Printable(style->name()), option.rect.width(),
               option.rect.height(), ratio, uint(option.state), int(option.direction), int(option.orientation),
               option.minimum, option.maximum, option.sliderPosition, option.sliderValue, option.singleStep,
               option.pageStep, int(option.upsideDown))
        + colours;
}

} // namespace

void CachedScrollBar::paintEvent(QPaintEvent* event)
{
    // A style sheet's rules may tell bars apart by what the key does not hold (a name, a
    // property): such a bar is drawn afresh, as one under the pointer is.
    if (underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton || style()->inherits("QStyleSheetStyle")) {
        QScrollBar::paintEvent(event);
        return;
    }
    // What QScrollBar draws when no part of it is pressed or under the pointer.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const qreal ratio = devicePixelRatioF();
    const QString key = lookKey(option, style(), ratio);
    if (key.isEmpty()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        painter.end();
        QPixmapCache::insert(key, picture);
    }
    QPainter(this).drawPixmap(0, 0, picture);
}
