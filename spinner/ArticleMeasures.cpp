/*
 * Small text measures: a word count, a percentage with two decimals in the current locale, and a
 * number read from a caption.
 */
#include "spinner/ArticleMeasures.h"

#include <QLocale>

#include <cmath>

namespace ArticleMeasures {

int wordCount(const QString& text)
{
    int words = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only spaces and CR LF pairs separate words; a lone CR, a lone LF or a tab belongs to a
        // word, so "a\r\nb c" counts 3.
        const bool lineBreak
            = text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        const bool separator = lineBreak || text.at(i) == QLatin1Char(' ');
        if (lineBreak)
            ++i;
        words += !separator && !inWord;
        inWord = !separator;
    }
    return words;
}

std::optional<QString> percentage(qint64 n, qint64 total)
{
    if (total <= 0)
        return std::nullopt;
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(double(n) * 10000.0 / double(total)) / 100.0;
    return QLocale().toString(rounded, 'f', QLocale::FloatingPointShortest) + QLatin1Char('%');
}

qint64 shownTotal(const QString& caption)
{
    // The number is read from the 14th character on; toLongLong gives 0 when the rest is not
    // wholly a number.
    return caption.mid(13).toLongLong();
}

} // namespace ArticleMeasures
