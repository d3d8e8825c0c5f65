/*
 * Compiles the pattern lazily and caches it with the options it was made from, so execute, test
 * and replace each go through compiled() and reuse the cached expression until the pattern or a
 * switch changes; execute and replace walk the matches in order and stop after the first unless
 * global is set.
 */
#include "platform/RegExp.h"

#include <stdexcept>

const QRegularExpression& RegExp::compiled() const
{
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (ignoreCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (multiline)
        options |= QRegularExpression::MultilineOption;
    // Rebuilt only when never made or when the pattern or options differ from those it was made
    // from, so changing a public field between calls takes effect on the next use.
    if (!m_isCompiled || m_compiledPattern != pattern || m_compiledOptions != options) {
        // Line ends are CR, LF or CR LF, as in the texts the programs handle.
        m_compiled = QRegularExpression(QStringLiteral("(*ANYCRLF)") + pattern, options);
        m_isCompiled = true;
        m_compiledPattern = pattern;
        m_compiledOptions = options;
    }
    // Checked on every call, not only when compiling, so a bad pattern throws on each use rather
    // than once.
    if (!m_compiled.isValid())
        throw std::invalid_argument(
            "invalid regular expression \"" + pattern.toStdString() + "\": " + m_compiled.errorString().toStdString());
    return m_compiled;
}

QList<RegExp::Match> RegExp::execute(const QString& text) const
{
    const QRegularExpression& re = compiled();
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
    const QRegularExpression& re = compiled();
    QString result;
    qsizetype copied = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the end of the previous match and the start of this one; with
        // pattern "a", global and replacement "o", "banana" becomes "bonono", and without global
        // "bonana".
        result += QStringView(text).sliced(copied, m.capturedStart() - copied);
        result += replacement;
        copied = m.capturedEnd();
        if (!global)
            break;
    }
    // The rest of the text after the last replaced match, or all of it when nothing matched.
    result += QStringView(text).sliced(copied);
    return result;
}
