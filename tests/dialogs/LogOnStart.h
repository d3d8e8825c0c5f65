#pragma once

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The words of an autostart entry's Exec= line, as the desktop's launcher reads them.
inline QStringList execWords(const QByteArray& entry)
{
    QStringList command;
    for (const QString& line : QString::fromUtf8(entry).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Exec=")))
            continue;
        static const QRegularExpression word(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        for (const QRegularExpressionMatch& match : word.globalMatch(line))
            command.append(match.captured(1).replace(QStringLiteral("\\\\\\\\"), QStringLiteral("\\\\")));
    }
    return command;
}

// Whether a running Trevalle holds the lock of the program folder `folder`.
inline bool heldByTrevalle(const QString& folder)
{
    const QByteArray lock = QFile::encodeName(QDir(folder).filePath(QStringLiteral("Trevalle.lock")));
    const int descriptor = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
    const bool held = descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (descriptor >= 0)
        ::close(descriptor);
    return held;
}
