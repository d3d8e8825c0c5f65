#include "writer/Mirelda.h"

#include "platform/Twips.h"

Mirelda::Mirelda(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Article Writer"));
    resize(Twips::toPixels(15330), Twips::toPixels(9060));
}
