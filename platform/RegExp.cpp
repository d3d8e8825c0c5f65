#include "platform/RegExp.h"

#include <stdexcept>

QRegularExpression RegExp::compiled() const
{
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (multiline)
        options |= QRegularExpression::MultilineOption;
    // Line ends are CR, LF or CR LF, as in the texts the programs handle.
    QRegularExpression re(QStringLiteral("(*ANYCRLF)") + pattern, options);
    if (!re.isValid())
        throw std::invalid_argument(
            "invalid regular expression \"" + pattern.toStdString() + "\": " + re.errorString().toStdString());
    return re;
}

QList<RegExp::Match> RegExp::execute(const QString& text) const
{
    const QRegularExpression re = compiled();
    QList<Match> matches;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        matches.append({ m.captured(), m.capturedStart(), m.capturedLength() });
        if (!global)
            break;
    }
    return matches;
}

bool RegExp::test(const QString& text) const
{
    return compiled().match(text).hasMatch();
}

QString RegExp::replace(const QString& text, const QString& replacement) const
{
    const QRegularExpression re = compiled();
    QString result;
    qsizetype copied = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += QStringView(text).sliced(copied, m.capturedStart() - copied);
        result += replacement;
        copied = m.capturedEnd();
        if (!global)
            break;
    }
    result += QStringView(text).sliced(copied);
    return result;
}
