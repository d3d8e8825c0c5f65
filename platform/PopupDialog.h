#pragma once

#include "platform/PictureButton.h"

#include <QDialog>
#include <QPointer>

// The base of every pop-up window: borderless, kept out of the task bar, titled "Velloric  ",
// and centred on the screen each time it is shown unless told otherwise.
class PopupDialog : public QDialog {
    Q_OBJECT

public:
    explicit PopupDialog(QWidget* parent = nullptr);

    // For the pop-ups that open where the platform places new windows.
    void setCentred(bool centred) { m_centred = centred; }

    // Pop-ups whose background has no picture of its own get a light face, a border and a
    // title strip across the top that shows `title`.
    void setTitleStrip(const QString& title);
    QString titleStrip() const { return m_titleStrip; } // null when none
    static constexpr int titleStripTwips = 480; // its height

    // Enter clicks `button` (its OK or Done) while it is enabled, wherever the focus is but on
    // another button, as on a dialog's default button.
    void setDefaultButton(PictureButton* button) { m_defaultButton = button; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_centred = true;
    QString m_titleStrip; // none when null
    QPointer<PictureButton> m_defaultButton;
};

// Centres a window on the screen it is on (the primary screen before it is shown).
void centreOnScreen(QWidget* window);
