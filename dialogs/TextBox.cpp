/*
 * Counts and enforces text length the way the stored texts count it, with each line break as CR
 * LF. length adds one for every line feed not already preceded by a carriage return.
 * MultiLineTextBox keeps LF inside the editor and converts to CR LF in text() and back in
 * setText(). It trims any edit that pushes the box over its limit.
 */
#include "dialogs/TextBox.h"

#include <QTextCursor>
#include <QTextDocument>

namespace Dialogs {

namespace TextBox {

    int length(const QString& text)
    {
        int length = int(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            // For example, "a\nb" counts 4 and "a\r\nb" also counts 4, so both forms measure the
            // same.
            if (text.at(i) == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
                ++length;
        }
        return length;
    }

} // namespace TextBox

MultiLineTextBox::MultiLineTextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // contentsChange carries the edit's position and added count, which textChanged lacks. They
    // are kept here so the textChanged handler knows which characters to take back.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        m_lastPosition = position;
        m_lastAdded = added;
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] { keepWithinLimit(m_lastPosition, m_lastAdded); });
}

QString MultiLineTextBox::text() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void MultiLineTextBox::setText(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

void MultiLineTextBox::keepWithinLimit(int position, int added)
{
    // The count is reset at once, so the removal below, which reports no added characters,
    // triggers no further trimming.
    m_lastAdded = 0;
    if (m_maxLength <= 0 || added <= 0)
        return;
    int excess = TextBox::length(toPlainText()) - m_maxLength;
    if (excess <= 0)
        return;
    // Take back the end of what just came in, a block break counting as two characters.
    QTextCursor cursor(document());
    int end = position + added;
    int start = end;
    // Walks back only over the inserted characters, never into older text. With a limit of 10 and
    // a length of 12 after typing 3 characters, the last 2 typed are removed.
    while (excess > 0 && start > position) {
        const QChar removed = document()->characterAt(start - 1);
        excess -= removed == QChar::ParagraphSeparator ? 2 : 1;
        --start;
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace Dialogs
