#pragma once

#include <QLabel>

// An image control that acts as a button. Its pictures are files of the program folder's
// "images" folder, named relative to it ("btn_help.bmp"). A missing or unreadable picture
// leaves the button blank (with its name as text) instead of failing the handler.
// It works from the keyboard too: Tab reaches it (a mouse click leaves the focus where it
// is), Space and Enter click it, and its tooltip is its name for screen readers.
class PictureButton final : public QLabel {
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPicture(const QString& imageFile);
    QString picture() const { return m_picture; }

signals:
    void clicked();
    void mouseMoved(Qt::MouseButtons buttons, QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_picture;
    bool m_pressed = false;
};

// A normal and a rollover picture of one button.
struct Rollover {
    PictureButton* button;
    QString normal;
    QString rollover;
};

// The rollover convention of a window: a move over one button lights it and restores the
// others; a move over the background restores them all.
class RolloverGroup final {
public:
    void add(PictureButton* button, const QString& normal, const QString& rollover);
    void light(PictureButton* button) const;
    void restoreAll() const;
    const QList<Rollover>& entries() const { return m_entries; }

private:
    QList<Rollover> m_entries;
};
