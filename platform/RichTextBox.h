#pragma once

#include "platform/CharFormat.h"

#include <QObject>
#include <QString>

#include <optional>

// The document of a rich text box, without a widget: plain text whose line breaks are always
// CR LF, one CharFormat per UTF-16 unit, a selection (0-based start and length) and a
// read-only flag. Windows keep their logic on this model; RichTextView shows it.
//
// Code may change the text whatever `locked` says; the flag only stops the user's typing.
class RichTextBox final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RichTextBox)

public:
    enum FindOption { NoOptions = 0, WholeWord = 1, MatchCase = 2 };
    Q_DECLARE_FLAGS(FindOptions, FindOption)

    explicit RichTextBox(QObject* parent = nullptr);

    // Plain text. Setting it gives every character the default look (black, no underline)
    // and puts the caret at the start. Lone CR and lone LF become CR LF.
    QString text() const { return m_text; }
    void setText(const QString& text);

    // Text and look together, as the RTF reader and writer exchange them. Formats missing at
    // the end take the default look, surplus ones are dropped.
    CharFormats formats() const { return m_formats; }
    void setRichText(const QString& text, const CharFormats& formats);

    int length() const { return int(m_text.size()); }
    CharFormat format(int position) const { return m_formats.at(position); }

    // The selection. Setting the start collapses the selection to a caret (length 0); both
    // are clamped to the text.
    int selStart() const { return m_selStart; }
    int selLength() const { return m_selLength; }
    void setSelStart(int start);
    void setSelLength(int length);
    void select(int start, int length);
    QString selText() const { return m_text.mid(m_selStart, m_selLength); }

    // Replaces the selection, as typing or pasting does: the new characters take the look of
    // the character before the selection (the first character's look at the very start), and
    // the caret ends after them.
    void setSelText(const QString& text);

    // The look of the selection: empty when its characters differ. An empty selection reports
    // the look new text would take at the caret.
    std::optional<QRgb> selColor() const;
    std::optional<bool> selUnderline() const;
    void setSelColor(QRgb color);
    void setSelUnderline(bool underline);

    // The look of a range, without touching the selection.
    void setColor(int start, int length, QRgb color);
    void setUnderline(int start, int length, bool underline);

    // The look of every character at once (surplus formats are dropped, missing ones keep
    // their look), reported as one change of the range that differs.
    void setFormats(const CharFormats& formats);

    bool locked() const { return m_locked; }
    void setLocked(bool locked);

    // Looks for `what` from `start` up to `end` (-1: the end of the text). Whole words have no
    // letter, digit or underscore right before or after them. A find selects what it finds and
    // returns its start; it returns -1 and leaves the selection alone when there is nothing.
    int find(const QString& what, int start, int end = -1, FindOptions options = NoOptions);

    static bool isWordCharacter(QChar c);
    // The same answer, with ASCII decided in place: for loops that test every character of a
    // long text.
    static bool isWordCharacterInline(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return isWordCharacter(c);
        return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
    }

signals:
    // The text changed (typing, pasting, setText, setRichText): the control's Change event.
    void changed();
    // The look of [start, start + length) changed; the text did not.
    void formatChanged(int start, int length);
    void selectionChanged();
    void lockedChanged(bool locked);

private:
    CharFormat insertionFormat() const;
    template <typename Property>
    auto selectionLook(Property property) const -> std::optional<decltype(property(CharFormat()))>;
    void applyFormat(int start, int length, const auto& change);
    void replace(int start, int length, const QString& text, const CharFormats& formats);

    QString m_text;
    CharFormats m_formats;
    int m_selStart = 0;
    int m_selLength = 0;
    bool m_locked = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RichTextBox::FindOptions)
