/*
 * Converts between characters and Windows-1252 codes: codes 0x80..0x9F go through the table, and
 * every other code maps to the character of the same number.
 */
#include "platform/Windows1252.h"

namespace {

// Characters of the codes 0x80..0x9F; an unused code holds itself.
constexpr char16_t kHighControls[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

namespace Windows1252 {

int codeOf(QChar c)
{
    const char16_t unit = c.unicode();
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == unit)
            return 0x80 + i;
    }
    // A character that is outside the table and above 0xFF, or inside 0x80..0x9F, has no code:
    // U+3042 gives -1.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    return -1;
}

QChar charOf(unsigned char code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHighControls[code - 0x80]);
    return QChar(char16_t(code));
}

} // namespace Windows1252
