#pragma once

#include "platform/RichTextBox.h"

#include <QTextEdit>

#include <vector>

// Shows a RichTextBox and lets the user work on it: the model stays the one truth. Typing,
// deleting, cutting and pasting change the model (not while it is locked); caret and
// selection follow the model both ways; presses and releases report the character under the
// pointer as a 0-based index of the model's text.
class RichTextView final : public QTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RichTextView)

public:
    explicit RichTextView(RichTextBox* model, QWidget* parent = nullptr);

    RichTextBox* model() const { return m_model; }

    // The model index of the character whose cell holds `viewportPoint` (nearest on the line).
    int charIndexAt(QPoint viewportPoint) const;

    int verticalScrollPosition() const;
    void setVerticalScrollPosition(int position);

    // Positions of the shown document and of the model: a CR LF is one paragraph mark here.
    int toDocumentPosition(int modelPosition) const;
    int toModelPosition(int documentPosition) const;

signals:
    void mousePressed(Qt::MouseButton button, int charIndex);
    void mouseReleased(Qt::MouseButton button, int charIndex);
    void keyReleased(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void rebuild();
    void showFormat(int start, int length);
    void showSelection();
    void takeSelection();
    bool edit(QKeyEvent* event);
    void deleteAround(bool forward);

    RichTextBox* m_model;
    std::vector<int> m_lineBreaks; // model positions of the CR of every CR LF, ascending
    bool m_syncing = false;
};
