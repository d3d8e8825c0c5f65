#pragma once

#include <QScrollBar>

// A scroll bar whose pictures at rest, with no pointer over it and no button held, are drawn
// once for each look and kept (in QPixmapCache): a bar that is drawn again, or the same bar of
// a window opened again, is copied from the picture. Qt's raster painter splits every fill of
// 96 rows or more over its thread pool, and for a bar this narrow the hand-offs cost far more
// than the pixels: about a millisecond each time a bar of 330 rows is drawn. While the pointer
// works the bar, it is drawn as QScrollBar draws it, which alone knows the part under the
// pointer; so is a bar that a style sheet draws.
class CachedScrollBar final : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};
