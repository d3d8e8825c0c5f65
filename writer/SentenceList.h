#pragma once

#include <QListWidget>
#include <QRgb>

// The writer's sentence list: one sentence per row, each with a check state and a colour
// value. No check box is drawn: a row shows its state only through its colour (alternating
// by position, the checked colour for checked rows; black with white text until the rows are
// first coloured). The current row is drawn highlighted while the list has the focus.
class SentenceList final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SentenceList)

public:
    static constexpr QRgb EvenRowColour = qRgb(233, 235, 234);
    static constexpr QRgb OddRowColour = qRgb(255, 255, 255);
    static constexpr QRgb CheckedColour = qRgb(255, 229, 170);
    static constexpr int HorizontalExtent = 3500;

    explicit SentenceList(QWidget* parent = nullptr);

    void addSentence(const QString& text);
    QString sentence(int row) const;
    QStringList sentences() const;

    // A change of check state recolours the rows.
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    void setRowsChecked(const QList<int>& rows, bool checked); // one recolouring for all
    QList<int> checkedRows() const;

    QRgb colourValue(int row) const; // 0: not coloured yet
    int horizontalExtent() const { return m_extent; } // 0 until the rows are first coloured

    void ColourSentenceRows();
    void HighlightCheckedSentences();

signals:
    // A press of a row (it is the current row by then); Space or Enter on the current row; a
    // right press anywhere, or the menu key (at the current row).
    void rowLeftPressed(int row);
    void rowKeyPressed(int row);
    void rightPressed(QPoint globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setColour(int row, QRgb colour);
    void setCheckedQuietly(int row, bool checked);
    void recolour();

    int m_extent = 0;
};
