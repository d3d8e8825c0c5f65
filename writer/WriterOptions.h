#pragma once

#include <QString>
#include <QStringList>

// The writer's two research choices and the optional "Settings.xml" that names them.
namespace WriterOptions {

// In menu order; each is also the language's name in its menu caption and label.
inline const QStringList Languages = {
    QStringLiteral("English"),
    QStringLiteral("Spanish"),
    QStringLiteral("German"),
    QStringLiteral("French"),
    QStringLiteral("Italian"),
    QStringLiteral("Portuguese"),
    QStringLiteral("Dutch"),
    QStringLiteral("Indonesian"),
    QStringLiteral("Finnish"),
    QStringLiteral("Norwegian"),
};

// In menu order: the caption text and how many sentences a search lists with it.
inline const QStringList SentenceCounts = { QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("Maximum") };
int sentenceLimit(const QString& count); // 50, 100, or 30000 for "Maximum"

// What "Settings.xml" names; "" where it names nothing valid. Values match only exactly.
struct WriterSettings {
    QString language;
    QString sentencesPerSearch;
};

// A missing or malformed file names nothing; nothing is reported.
WriterSettings readWriterSettings(const QString& path);

} // namespace WriterOptions
