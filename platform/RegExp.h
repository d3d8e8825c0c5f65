#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// A regular expression as the programs use it: a pattern with IgnoreCase, Global and Multiline
// switches; matches report their text, 0-based first index and length in UTF-16 units.
// Alternatives are tried left to right, and "^" and "$" in multi-line mode see CR, LF and
// CR LF as line ends. A pattern that does not compile makes every use throw
// std::invalid_argument, so the failure reaches the caller. The pattern is compiled at its
// first use and kept until the pattern or a switch changes: keep an object to match often.
class RegExp final {
public:
    struct Match {
        QString value;
        qsizetype firstIndex = 0;
        qsizetype length = 0;
    };

    QString pattern;
    bool ignoreCase = false;
    bool global = false;
    bool multiline = false;

    RegExp() = default;
    RegExp(const QString& pattern, bool ignoreCase, bool global)
        : pattern(pattern)
        , ignoreCase(ignoreCase)
        , global(global)
    {
    }

    // Every match when global, else the first one only.
    QList<Match> execute(const QString& text) const;
    bool test(const QString& text) const;
    // Replaces the matches (every one when global) by `replacement`, taken literally; one pass.
    QString replace(const QString& text, const QString& replacement) const;

private:
    const QRegularExpression& compiled() const;

    // What `m_compiled` was made from, once it was made.
    mutable bool m_isCompiled = false;
    mutable QString m_compiledPattern;
    mutable QRegularExpression::PatternOptions m_compiledOptions;
    mutable QRegularExpression m_compiled;
};
