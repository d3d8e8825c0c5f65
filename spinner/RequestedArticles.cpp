#include "spinner/RequestedArticles.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Decimal numbers with an optional sign, a fraction and an exponent.
std::optional<double> numberIn(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toDouble();
}

} // namespace

namespace RequestedArticles {

QString rewritten(const QString& request)
{
    const std::optional<double> number = numberIn(request);
    if (!number || !std::isfinite(*number))
        return request;
    return QString::number(std::nearbyint(std::fabs(*number)), 'f', 0);
}

std::optional<qint32> toList(const QString& request, qint32 possible)
{
    const std::optional<double> number = numberIn(request);
    if (!number || !std::isfinite(*number) || *number < 1 || std::floor(*number) != *number)
        return std::nullopt;
    // A request beyond the possible count, however large, lists every possible article.
    return *number >= double(possible) ? possible : qint32(*number);
}

} // namespace RequestedArticles
