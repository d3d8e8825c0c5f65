#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;
class RolloverGroup;

// The background of a window (the window itself or one of its picture strips). Every mouse
// move over it is reported, so the window can give its picture buttons their normal pictures
// back; with `dragWindow` it also drags that window: a press of any button keeps the pointer's
// place, and a move while the left button alone is held moves the window by the pointer's
// travel from there.
class WindowBackground final : public QObject {
    Q_OBJECT

public:
    explicit WindowBackground(QWidget* surface);

    // `maxTopTwips`: drag only while the pointer is at most that far below the surface's top
    // edge; negative for no limit.
    void dragWindow(QWidget* window, int maxTopTwips = -1);

    // The usual pop-up background: the whole window drags, and a move over it gives the
    // window's picture buttons their normal pictures back.
    static WindowBackground* dragging(QWidget* window, const RolloverGroup& rollovers);

    // Shows the picture `imageFile` of the program folder's "images" folder (the window's
    // captions and frames drawn at its controls' places) as the window's background; the
    // plain `colour` where it cannot be read.
    static void showPicture(QWidget* window, const QString& imageFile, QColor colour);

signals:
    void mouseMoved();
    void shown(); // the window is shown (again)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drag(QPoint position);

    QWidget* m_surface;
    QPointer<QWidget> m_window;
    int m_maxTopTwips = -1;
    QPoint m_down; // sngDownX, sngDownY: the place of the last press, in pixels of the surface
};
