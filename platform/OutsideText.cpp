/*
 * Walks the text code point by code point. Each control character is replaced by a printable
 * escape, and the walk notes whether any control or right-to-left character was seen. The isolates
 * are added only after the whole text has been read.
 */
#include "platform/OutsideText.h"

#include <QList>

namespace {

const QChar firstStrongIsolate(0x2068);
const QChar popDirectionalIsolate(0x2069);

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f
        || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool isRightToLeft(char32_t c)
{
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN;
}

QString escaped(char32_t c)
{
    switch (c) {
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case '\t':
        return QStringLiteral("\\t");
    default:
        return QStringLiteral("\\u") + QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
}

} // namespace

QString outsideText(const QString& text)
{
    QString shown;
    bool setApart = false;
    for (const char32_t c : text.toUcs4()) {
        const bool control = isControl(c);
        // Once set, the flag stays set, so one such character anywhere sets the whole text apart.
        setApart = setApart || control || isRightToLeft(c);
        if (control)
            shown += escaped(c);
        else
            shown += QStringView(QChar::fromUcs4(c));
    }
    return setApart ? firstStrongIsolate + shown + popDirectionalIsolate : shown;
}
