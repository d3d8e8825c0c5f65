#include "platform/ProgressBarColors.h"

#include <QPalette>
#include <QProgressBar>
#include <QStyleFactory>

namespace {

// The platform's own style may draw the bar in its own colours; this style follows the palette.
QStyle* paletteStyle()
{
    static QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

void setColor(QProgressBar* bar, std::initializer_list<QPalette::ColorRole> roles, const QColor& color)
{
    bar->setStyle(paletteStyle());
    QPalette palette = bar->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, color);
    bar->setPalette(palette);
}

} // namespace

void SetProgressBarColor(QProgressBar* bar, const QColor& color)
{
    setColor(bar, { QPalette::Highlight }, color);
}

void SetProgressBackColor(QProgressBar* bar, const QColor& color)
{
    setColor(bar, { QPalette::Base, QPalette::Window }, color);
}
