#pragma once

#include <QPlainTextEdit>

namespace Dialogs {

// The editors' text boxes keep a line break as CR LF, as the stored texts do, and their
// limits count it as two characters.
namespace TextBox {

    int length(const QString& text); // characters, a bare line feed counted as CR LF

} // namespace TextBox

// A multi-line box with a vertical scroll bar and a limit on its length: typing or pasting
// past the limit keeps only what fits.
class MultiLineTextBox final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    int maxLength() const { return m_maxLength; }

    QString text() const; // line breaks as CR LF
    void setText(const QString& text);

private:
    void keepWithinLimit(int position, int added);

    int m_maxLength = 0; // 0: no limit
    int m_lastPosition = 0; // where the last change came in, and how many characters
    int m_lastAdded = 0;
};

} // namespace Dialogs
