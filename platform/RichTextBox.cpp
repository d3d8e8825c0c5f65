/*
 * Keeps the box's text, one format per UTF-16 unit, the selection and the lock flag, and reports
 * each kind of change by signal. Incoming text first passes normaliseLineBreaks, so formats stay
 * index-aligned with CR LF text. Edits go through replace and look changes through applyFormat.
 * Text changes reset or move the selection, and select clamps it into the text. Signals fire after
 * the state is updated, so handlers read the new values.
 */
#include "platform/RichTextBox.h"

#include <algorithm>

namespace {

// Every line break becomes CR LF; a break that grows to two characters repeats its look.
void normaliseLineBreaks(QString& text, CharFormats& formats)
{
    // Text without any CR or LF is kept as it is, and no copy is made.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return;
    QString outText;
    CharFormats outFormats;
    outText.reserve(text.size());
    outFormats.reserve(formats.size());
    // Works per UTF-16 unit, so `formats` must hold at least as many entries as `text`; callers
    // resize it first.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            outText.append(c);
            outFormats.append(formats.at(i));
            continue;
        }
        outText.append(QStringLiteral("\r\n"));
        // Both units of the new pair take the break's format, keeping one format per unit: "a\rb"
        // with looks [A, R, B] becomes "a\r\nb" with [A, R, R, B].
        outFormats.append({ formats.at(i), formats.at(i) });
        // A CR directly followed by LF is one break: the LF is skipped and its own format is
        // dropped, the CR's being used for both units.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
    }
    text = outText;
    formats = outFormats;
}

} // namespace

RichTextBox::RichTextBox(QObject* parent)
    : QObject(parent)
{
}

bool RichTextBox::isWordCharacter(QChar c)
{
    // Marks count as word characters, so combining accents stay inside a word for the whole-word
    // find.
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

void RichTextBox::setText(const QString& text)
{
    // Default-constructed entries, one per unit, give every character the default look.
    setRichText(text, CharFormats(text.size()));
}

void RichTextBox::setRichText(const QString& text, const CharFormats& formats)
{
    QString newText = text;
    CharFormats newFormats = formats;
    // Padding or trimming to the text length before normalising leaves every index of the text
    // backed by a format.
    newFormats.resize(newText.size());
    normaliseLineBreaks(newText, newFormats);
    m_text = newText;
    m_formats = newFormats;
    // The caret goes back to 0, and both signals fire even if the selection was already there.
    m_selStart = 0;
    m_selLength = 0;
    emit changed();
    emit selectionChanged();
}

void RichTextBox::setSelStart(int start)
{
    select(start, 0);
}

void RichTextBox::setSelLength(int length)
{
    select(m_selStart, length);
}

void RichTextBox::select(int start, int length)
{
    // Start is clamped to [0, length] and length to what remains after it: with 10 units,
    // select(8, 5) gives start 8 and length 2, and select(-3, 4) gives start 0 and length 4.
    const int newStart = std::clamp(start, 0, this->length());
    const int newLength = std::clamp(length, 0, this->length() - newStart);
    // No signal when nothing changes, so a view that writes back the selection it was just shown
    // raises no further signal.
    if (newStart == m_selStart && newLength == m_selLength)
        return;
    m_selStart = newStart;
    m_selLength = newLength;
    emit selectionChanged();
}

CharFormat RichTextBox::insertionFormat() const
{
    // Empty text has no unit to copy, so the default look is used.
    if (m_formats.isEmpty())
        return {};
    // Uses the unit before the selection start, or the first unit when the caret is at 0: with
    // "ab" and formats [A, B], a caret at 2 takes B and a caret at 0 takes A.
    return m_formats.at(m_selStart > 0 ? m_selStart - 1 : 0);
}

void RichTextBox::setSelText(const QString& text)
{
    QString newText = text;
    // Every new unit takes the same look, so normalising only repeats that look for the units it
    // adds.
    CharFormats newFormats(newText.size(), insertionFormat());
    normaliseLineBreaks(newText, newFormats);
    replace(m_selStart, m_selLength, newText, newFormats);
}

// Takes start and length unchecked, so they must already lie inside the text, as the clamped
// selection does; `formats` must match `text` in size.
void RichTextBox::replace(int start, int length, const QString& text, const CharFormats& formats)
{
    m_text.replace(start, length, text);
    m_formats.remove(start, length);
    // Default entries open the gap and the copy then fills it, so m_formats grows or shrinks
    // exactly as m_text did.
    m_formats.insert(start, formats.size(), CharFormat());
    std::copy(formats.begin(), formats.end(), m_formats.begin() + start);
    // The caret ends right after the inserted text, with the selection collapsed.
    m_selStart = start + int(text.size());
    m_selLength = 0;
    emit changed();
    emit selectionChanged();
}

// One property of the selection's look, or nothing when its characters differ in it.
template <typename Property>
auto RichTextBox::selectionLook(Property property) const -> std::optional<decltype(property(CharFormat()))>
{
    // An empty selection reports the look that typing at the caret would produce.
    if (m_selLength == 0)
        return property(insertionFormat());
    // Every other unit is compared with the first, and the loop stops at the first mismatch.
    const auto first = property(m_formats.at(m_selStart));
    for (int i = m_selStart + 1; i < m_selStart + m_selLength; ++i) {
        if (property(m_formats.at(i)) != first)
            return std::nullopt;
    }
    return first;
}

std::optional<QRgb> RichTextBox::selColor() const
{
    return selectionLook([](const CharFormat& f) { return f.color; });
}

std::optional<bool> RichTextBox::selUnderline() const
{
    return selectionLook([](const CharFormat& f) { return f.underline; });
}

void RichTextBox::setSelColor(QRgb color)
{
    setColor(m_selStart, m_selLength, color);
}

void RichTextBox::setSelUnderline(bool underline)
{
    setUnderline(m_selStart, m_selLength, underline);
}

void RichTextBox::setColor(int start, int length, QRgb color)
{
    applyFormat(start, length, [color](CharFormat& f) { f.color = color; });
}

void RichTextBox::setUnderline(int start, int length, bool underline)
{
    applyFormat(start, length, [underline](CharFormat& f) { f.underline = underline; });
}

void RichTextBox::applyFormat(int start, int length, const auto& change)
{
    // Clamped as in select; an empty range changes nothing and emits nothing.
    start = std::clamp(start, 0, this->length());
    length = std::clamp(length, 0, this->length() - start);
    if (length == 0)
        return;
    for (int i = start; i < start + length; ++i)
        change(m_formats[i]);
    // Only formatChanged is emitted, not changed, because the text is the same.
    emit formatChanged(start, length);
}

void RichTextBox::setFormats(const CharFormats& formats)
{
    // Only the overlapping part is compared: surplus entries are ignored, and units past the end
    // of `formats` keep their look.
    const int count = int(std::min(formats.size(), m_formats.size()));
    int first = 0;
    while (first < count && formats.at(first) == m_formats.at(first))
        ++first;
    // Skipping equal entries from both ends narrows the report: old [A, A, B, B] and new [A, C, C,
    // B] give first 1 and end 3, so formatChanged(1, 2).
    int end = count;
    while (end > first && formats.at(end - 1) == m_formats.at(end - 1))
        --end;
    // Nothing differs, so no signal.
    if (first == end)
        return;
    std::copy(formats.begin() + first, formats.begin() + end, m_formats.begin() + first);
    emit formatChanged(first, end - first);
}

void RichTextBox::setLocked(bool locked)
{
    // The signal fires only on a real change.
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit lockedChanged(locked);
}

int RichTextBox::find(const QString& what, int start, int end, FindOptions options)
{
    // An empty pattern never matches.
    if (what.isEmpty())
        return -1;
    // Matches must end by `limit`, because the search runs on the text cut at it; a negative
    // `end`, or one past the text, means the whole text.
    const int limit = end < 0 ? length() : std::min(end, length());
    const Qt::CaseSensitivity cs = options.testFlag(MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QStringView range = QStringView(m_text).left(limit);
    // After a rejected hit the search resumes one unit later, so overlapping hits are tried: "cat"
    // with WholeWord in "concat cat" rejects 3 (after 'n') and selects 7.
    for (qsizetype at = range.indexOf(what, std::max(start, 0), cs); at >= 0; at = range.indexOf(what, at + 1, cs)) {
        const qsizetype after = at + what.size();
        // The boundary test reads the full text, so a word character just past `end` still rejects
        // a whole-word hit.
        const bool whole = (at == 0 || !isWordCharacter(m_text.at(at - 1)))
            && (after >= m_text.size() || !isWordCharacter(m_text.at(after)));
        if (!options.testFlag(WholeWord) || whole) {
            select(int(at), int(what.size()));
            return int(at);
        }
    }
    return -1;
}
