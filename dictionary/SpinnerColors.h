#pragma once

#include <QRgb>
#include <QString>

#include <charconv>

// The colour code of the spinner's article and the occurrence texts built on it.
namespace SpinnerColors {

constexpr QRgb black = qRgb(0, 0, 0); // no dictionary word
constexpr QRgb blue = qRgb(0, 0, 255); // known, no options chosen
constexpr QRgb purple = qRgb(176, 0, 176); // options chosen
constexpr QRgb typed = qRgb(175, 0, 176); // typed into the unprepared article

// An occurrence key's characters: its first position and its last, 1-based ("5_9"), written
// in one go, so that a text can be built around them with one allocation.
class KeyText {
public:
    KeyText(int first, int last)
    {
        m_end = std::to_chars(m_text, m_text + sizeof m_text, first).ptr;
        *m_end++ = '_';
        m_end = std::to_chars(m_end, m_text + sizeof m_text, last).ptr;
    }
    QLatin1String view() const { return QLatin1String(m_text, m_end); }

private:
    char m_text[24];
    char* m_end;
};

// An occurrence key. The highlighting scan makes one for every occurrence it colours.
inline QString occurrenceKey(int first, int last)
{
    return KeyText(first, last).view().toString();
}

// A colWrdsinBlue item: the text, "æ", the first position and the one after the last.
inline QString blueItem(QStringView text, int first, int afterLast)
{
    const KeyText key(first, afterLast);
    QString item;
    item.reserve(text.size() + 1 + key.view().size());
    item.append(text).append(QChar(0x00E6)).append(key.view());
    return item;
}

} // namespace SpinnerColors
