/*
 * Tests RichTextView, an on-screen view bound to a RichTextBox model. The view shows the model's
 * text and formats, with each model CR LF (two units) mapped to one document paragraph break.
 * Selection is kept in step in both directions. Typing and Backspace edit the model only while it
 * is unlocked, and a mouse press reports the model index of the character under the pointer.
 */
#include "platform/RichTextView.h"

#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

constexpr QRgb purple = qRgb(176, 0, 176);

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor is
// placed one past the mapped position to read the character at it.
QTextCharFormat shownFormat(RichTextView& view, int modelPosition)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(view.toDocumentPosition(modelPosition) + 1);
    return cursor.charFormat();
}

struct Shown {
    RichTextBox model;
    RichTextView view { &model };

    // The window must be shown and exposed before cursor rectangles and simulated clicks mean
    // anything.
    Shown()
    {
        view.resize(400, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
};

} // namespace

TEST(RichTextView, ShowsTextLinesAndLooksOfTheModel)
{
    Shown s;
    s.model.setText(QStringLiteral("one two\r\nthree"));
    EXPECT_EQ(s.view.toPlainText(), QStringLiteral("one two\nthree"));
    s.model.setColor(10, 3, purple);
    s.model.setUnderline(10, 3, true);
    EXPECT_EQ(shownFormat(s.view, 10).foreground().color().rgb(), purple);
    EXPECT_TRUE(shownFormat(s.view, 12).fontUnderline());
    EXPECT_FALSE(shownFormat(s.view, 13).fontUnderline());
    // In "one two\r\nthree" the CR LF takes model units 7 and 8 but is a single document break at
    // 7. So the 't' at document 8 is model 9.
    EXPECT_EQ(s.view.toModelPosition(8), 9);
    EXPECT_EQ(s.view.toDocumentPosition(9), 8);
}

TEST(RichTextView, SelectionFollowsBothWays)
{
    Shown s;
    s.model.setText(QStringLiteral("ab\r\ncd\r\nef"));
    s.model.select(4, 4); // "cd" and its line break
    EXPECT_EQ(s.view.textCursor().selectedText(), QStringLiteral("cd") + QChar::ParagraphSeparator);
    QTextCursor cursor = s.view.textCursor();
    // In the document "ab\ncd\nef", positions 6 to 8 cover "ef", which in the model starts at 8
    // after two CR LF pairs.
    cursor.setPosition(6);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    s.view.setTextCursor(cursor);
    EXPECT_EQ(s.model.selStart(), 8);
    EXPECT_EQ(s.model.selLength(), 2);
}

TEST(RichTextView, TypingChangesTheModelOnlyWhileUnlocked)
{
    Shown s;
    s.model.setText(QStringLiteral("ab"));
    s.model.setSelStart(2);
    QTest::keyClicks(&s.view, QStringLiteral("c"));
    QTest::keyClick(&s.view, Qt::Key_Return);
    QTest::keyClicks(&s.view, QStringLiteral("d"));
    EXPECT_EQ(s.model.text(), QStringLiteral("abc\r\nd"));
    // The first Backspace removes "d". The second removes both units of the CR LF.
    QTest::keyClick(&s.view, Qt::Key_Backspace);
    QTest::keyClick(&s.view, Qt::Key_Backspace);
    EXPECT_EQ(s.model.text(), QStringLiteral("abc")) << "a line break goes whole";
    EXPECT_EQ(s.view.toPlainText(), QStringLiteral("abc"));

    s.model.setLocked(true);
    QTest::keyClicks(&s.view, QStringLiteral("zz"));
    QTest::keyClick(&s.view, Qt::Key_Backspace);
    EXPECT_EQ(s.model.text(), QStringLiteral("abc"));
}

TEST(RichTextView, PressReportsTheCharacterUnderThePointer)
{
    Shown s;
    s.model.setText(QStringLiteral("wide words here"));
    QList<int> pressed;
    QObject::connect(
        &s.view, &RichTextView::mousePressed, &s.view, [&](Qt::MouseButton, int index) { pressed.append(index); });
    QTextCursor cursor(s.view.document());
    // Clicking just inside the left and right edges of each character must report that same
    // character both times.
    for (int position : { 0, 5, 9 }) {
        cursor.setPosition(position);
        const QRect left = s.view.cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect right = s.view.cursorRect(cursor);
        const int y = left.center().y();
        QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, QPoint(left.x() + 1, y));
        QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, QPoint(right.x() - 1, y));
    }
    EXPECT_EQ(pressed, (QList<int> { 0, 0, 5, 5, 9, 9 }));
}
