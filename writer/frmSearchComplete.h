#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The notice that a research run has finished: a translucent box that slides up at the
// bottom right corner of the screen, rests five seconds and slides down again, then closes
// itself. A click sends it down at once.
class frmSearchComplete final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmSearchComplete)

public:
    explicit frmSearchComplete(QWidget* parent = nullptr);

    QLabel* lblText;
    QTimer* Timer1; // slides in
    QTimer* Timer2; // the rest
    QTimer* Timer3; // slides out

    // Keeps `window` above every window that is not itself topmost.
    static void PutWindowOnTop(QWidget* window);

    int topTwips() const { return m_top; }
    int restTwips() const { return m_rest; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1_Timer();
    void Timer3_Timer();
    void slideOut();
    void moveToTop(int twips);

    int m_left = 0; // twips
    int m_rest = 0; // twips: the screen's height, just below its bottom edge
    int m_top = 0; // twips
};
