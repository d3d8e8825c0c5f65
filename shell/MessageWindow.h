#pragma once

#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"

#include <QRect>

class QLabel;
class QScrollArea;

// What the program's two message boxes share: the pictured background, the message label,
// the close button, the rollover of their buttons and dragging by the background. A box exists
// only while it is shown; its answer outlives it in a static field of its class.
class MessageWindow : public PopupDialog {
    Q_OBJECT

public:
    QLabel* lblMessage;
    PictureButton* imgClose;

    // The close button; also what closing the box any other way (Escape, the window manager)
    // counts as.
    virtual void imgClose_Click() = 0;

    // Shows `text` as a list of entries, one a line (a run's summary): left-aligned, with a gap
    // between entries, and a word too wide for a line (an address) wrapped inside the box. The
    // entries can be selected with the mouse; Ctrl+C, or Copy in the context menu, copies the
    // selection, else the whole message. A message set on lblMessage stays centred.
    void setEntries(const QString& text);

protected:
    // Places and sizes in twips.
    MessageWindow(QSize size, QRect messageLabel, int closeLeft);

    // `spoken` names the button for screen readers: the word its picture shows.
    PictureButton* addButton(
        const QString& name, const QString& spoken, QRect place, const QString& normal, const QString& rollover);
    void unload() { done(0); }

    void reject() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitMessage();
    void letTheMessageBeCopied();
    QString message(qsizetype from, qsizetype to) const;
    QString selectedMessage() const;
    void copyMessage();

    RolloverGroup m_rollovers;
    QScrollArea* m_scroll = nullptr; // while the message is too tall to show whole
    // Where lblMessage's text holds a break opportunity that the message does not, in order.
    QList<qsizetype> m_breaks;
};
