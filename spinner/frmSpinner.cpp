#include "spinner/frmSpinner.h"

#include "platform/Twips.h"
#include "platform/WindowTitles.h"

frmSpinner::frmSpinner(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(WindowTitles::popup());
    resize(Twips::toPixels(15360), Twips::toPixels(9060));
}
