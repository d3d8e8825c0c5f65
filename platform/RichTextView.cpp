/*
 * Mirrors the RichTextBox model in a read-only QTextEdit and turns the user's keys, pastes and
 * clicks into model calls. The model's changed, formatChanged and selectionChanged signals drive
 * rebuild, showFormat and showSelection. The widget's cursor signals drive takeSelection, which
 * writes back into the model. m_syncing is set during each of these updates, so a change one side
 * makes is not echoed back. Model positions count CR LF as two units and document positions count
 * a paragraph mark as one; m_lineBreaks, filled by rebuild, and the block numbers translate
 * between them.
 */
#include "platform/RichTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

QTextCharFormat toTextFormat(const CharFormat& format)
{
    QTextCharFormat result;
    result.setForeground(QColor::fromRgb(format.color));
    result.setFontUnderline(format.underline);
    return result;
}

bool isLineBreakAt(const QString& text, int position)
{
    return position >= 0 && position + 1 < text.size() && text.at(position) == QLatin1Char('\r')
        && text.at(position + 1) == QLatin1Char('\n');
}

} // namespace

RichTextView::RichTextView(RichTextBox* model, QWidget* parent)
    : QTextEdit(parent)
    , m_model(model)
{
    // The widget never edits its own document: every change goes through the model.
    setReadOnly(true);
    // Selection by mouse and keyboard keeps caret movement and copying with the widget, while
    // read-only mode blocks its own editing.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(false);
    // The document is rebuilt from the model on every text change, so it keeps no undo history of
    // its own.
    setUndoRedoEnabled(false);
    connect(m_model, &RichTextBox::changed, this, &RichTextView::rebuild);
    connect(m_model, &RichTextBox::formatChanged, this, &RichTextView::showFormat);
    connect(m_model, &RichTextBox::selectionChanged, this, &RichTextView::showSelection);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextView::takeSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextView::takeSelection);
    // Shows the model's current text once; later changes arrive through the signals.
    rebuild();
}

void RichTextView::rebuild()
{
    // Clearing and refilling the document moves its cursor; the flag keeps takeSelection from
    // writing those positions into the model.
    m_syncing = true;
    document()->clear();
    m_lineBreaks.clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    const QString text = m_model->text();
    const CharFormats formats = m_model->formats();
    int runStart = 0;
    // Writes the pending run [runStart, end) in the format of its first unit, which every unit of
    // the run shares.
    auto flush = [&](int end) {
        if (end > runStart)
            cursor.insertText(text.mid(runStart, end - runStart), toTextFormat(formats.at(runStart)));
    };
    for (int i = 0; i < text.size(); ++i) {
        // A CR LF becomes one block break carrying the CR's format, and `i` steps over the LF so
        // the next run starts after it: for "ab\r\ncd", 2 goes into m_lineBreaks and "ab" and "cd"
        // become two blocks.
        if (isLineBreakAt(text, i)) {
            m_lineBreaks.push_back(i);
            flush(i);
            cursor.insertBlock(QTextBlockFormat(), toTextFormat(formats.at(i)));
            runStart = ++i + 1;
        } else if (i > runStart && !(formats.at(i) == formats.at(runStart))) {
            flush(i);
            runStart = i;
        }
    }
    flush(int(text.size()));
    cursor.endEditBlock();
    m_syncing = false;
    // Called after the flag is cleared, so it is not suppressed; it puts the model's selection
    // onto the new document.
    showSelection();
}

void RichTextView::showFormat(int start, int length)
{
    m_syncing = true;
    const CharFormats formats = m_model->formats();
    QTextCursor cursor(document());
    cursor.beginEditBlock(); // one layout for the whole range, not one per run
    for (int runStart = start; runStart < start + length;) {
        int runEnd = runStart + 1;
        while (runEnd < start + length && formats.at(runEnd) == formats.at(runStart))
            ++runEnd;
        cursor.setPosition(toDocumentPosition(runStart));
        cursor.setPosition(toDocumentPosition(runEnd), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(toTextFormat(formats.at(runStart)));
        runStart = runEnd;
    }
    cursor.endEditBlock();
    m_syncing = false;
}

void RichTextView::showSelection()
{
    // Returns while takeSelection is writing the widget's selection into the model; pushing it
    // back would start a loop.
    if (m_syncing)
        return;
    m_syncing = true;
    QTextCursor cursor(document());
    cursor.setPosition(toDocumentPosition(m_model->selStart()));
    cursor.setPosition(toDocumentPosition(m_model->selStart() + m_model->selLength()), QTextCursor::KeepAnchor);
    // setTextCursor raises the widget's cursor signals, which the flag keeps from reaching
    // takeSelection.
    setTextCursor(cursor);
    m_syncing = false;
}

void RichTextView::takeSelection()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const QTextCursor cursor = textCursor();
    // Both ends are converted back to model positions and the length is their difference, so a
    // selection across a paragraph mark covers both of its units.
    const int start = toModelPosition(cursor.selectionStart());
    m_model->select(start, toModelPosition(cursor.selectionEnd()) - start);
    m_syncing = false;
}

int RichTextView::toDocumentPosition(int modelPosition) const
{
    // Each CR LF that ends before the position is one character shorter here.
    const auto breaksBefore = std::lower_bound(m_lineBreaks.begin(), m_lineBreaks.end(), modelPosition - 1);
    // With a break at 2, model 4 (the 'c' of "ab\r\ncd") counts one break before 3 and maps to 3;
    // model 2 counts none and stays 2.
    return modelPosition - int(breaksBefore - m_lineBreaks.begin());
}

int RichTextView::toModelPosition(int documentPosition) const
{
    // Each block before the position adds the one extra unit its CR LF has in the model: document
    // 3 lies in block 1 and maps to model 4.
    return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

int RichTextView::charIndexAt(QPoint viewportPoint) const
{
    const QTextCursor cursor = cursorForPosition(viewportPoint);
    // The cursor's position is the caret position nearest to the point, which may lie after the
    // character that was hit.
    int position = cursor.position();
    // The nearest caret position lies after the character when the point is on its right half.
    if (position > cursor.block().position() && viewportPoint.x() < cursorRect(cursor).x())
        --position;
    return toModelPosition(position);
}

int RichTextView::verticalScrollPosition() const
{
    // The scroll bar's raw value, in its own units.
    return verticalScrollBar()->value();
}

void RichTextView::setVerticalScrollPosition(int position)
{
    verticalScrollBar()->setValue(position);
}

void RichTextView::mousePressEvent(QMouseEvent* event)
{
    // Reported before the caret moves, so a handler still sees the selection of before.
    emit mousePressed(event->button(), charIndexAt(event->position().toPoint()));
    QTextEdit::mousePressEvent(event);
}

void RichTextView::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    // Reported after the base class has handled the release, so a handler sees the selection the
    // release produced.
    emit mouseReleased(event->button(), charIndexAt(event->position().toPoint()));
}

void RichTextView::keyReleaseEvent(QKeyEvent* event)
{
    QTextEdit::keyReleaseEvent(event);
    // Emitted after the base class, so the caret has already moved for navigation keys.
    emit keyReleased(event->key());
}

void RichTextView::keyPressEvent(QKeyEvent* event)
{
    // A locked box, and any key that edit does not handle, go to the read-only base class, which
    // can only move the caret, select or copy.
    if (!m_model->locked() && edit(event)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextView::insertFromMimeData(const QMimeData* source)
{
    // Drops and pastes that take the widget's own paths land here; only their plain text reaches
    // the model, replacing the selection.
    if (!m_model->locked() && source->hasText())
        m_model->setSelText(source->text());
}

// Applies an editing key to the model; false for keys that only move or copy.
bool RichTextView::edit(QKeyEvent* event)
{
    // Paste and Cut are matched first, so their key combinations are never inserted as typed text.
    if (event->matches(QKeySequence::Paste)) {
        m_model->setSelText(QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Cut)) {
        QApplication::clipboard()->setText(m_model->selText());
        // Cut copies the selection to the clipboard, then replaces it with nothing.
        m_model->setSelText(QString());
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        deleteAround(event->key() == Qt::Key_Delete);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter inserts the CR LF pair the model stores.
        m_model->setSelText(QStringLiteral("\r\n"));
    } else if (!event->text().isEmpty() && (event->text().at(0).isPrint() || event->key() == Qt::Key_Tab)
        && !(event->modifiers() & Qt::ControlModifier)) {
        m_model->setSelText(event->text());
    } else {
        // Every other key only moves or copies, which the base class handles.
        return false;
    }
    return true;
}

void RichTextView::deleteAround(bool forward)
{
    if (m_model->selLength() == 0) {
        // A line break goes as a whole.
        const QString text = m_model->text();
        const int caret = m_model->selStart();
        // Backspace at 0 and Delete at the end have nothing to remove.
        if (forward ? caret >= text.size() : caret == 0)
            return;
        // Backspace after a CR LF removes both units: caret 4 in "ab\r\nc" finds the break at 2
        // and selects (2, 2). Delete on a CR selects its pair the same way.
        const int start = forward ? caret : caret - (isLineBreakAt(text, caret - 2) ? 2 : 1);
        m_model->select(start, isLineBreakAt(text, start) ? 2 : 1);
    }
    // Removes the selection, whether the user's or the one just chosen.
    m_model->setSelText(QString());
}
