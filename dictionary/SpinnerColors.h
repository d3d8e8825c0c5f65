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

// An occurrence key: its first position and its last, 1-based ("5_9").
// Written in one go: the highlighting scan makes one for every occurrence it colours.
inline QString occurrenceKey(int first, int last)
{
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, first).ptr;
    *end++ = '_';
    end = std::to_chars(end, text + sizeof text, last).ptr;
    return QString::fromLatin1(text, end - text);
}

// A colWrdsinBlue item: the text, "æ", the first position and the one after the last.
inline QString blueItem(const QString& text, int first, int afterLast)
{
    return text + QChar(0x00E6) + occurrenceKey(first, afterLast);
}

} // namespace SpinnerColors
