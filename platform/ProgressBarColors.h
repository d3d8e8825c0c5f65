#pragma once

#include <QColor>

class QProgressBar;

// The colours of a progress bar: the bar itself and the background it grows over. Each call
// changes one of the two and keeps the other.
void SetProgressBarColor(QProgressBar* bar, const QColor& color);
void SetProgressBackColor(QProgressBar* bar, const QColor& color);
