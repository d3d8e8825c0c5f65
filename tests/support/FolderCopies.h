#pragma once

#include <QDir>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// A copy of a folder as the user makes one: every file with its times and modes.
inline bool copyFolder(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), from, to }) == 0;
}

// One way a user copies the program folder A to C and moves A to D (renamed as a backup),
// and which of C and D is worked from first.
struct CopyAndMove {
    const char* name;
    std::function<bool(const QString& a, const QString& c, const QString& d)> make;
    bool copyFirst;
};

// `cp -a A C; mv A D` and `mv A D; cp -a D C`, each with either folder worked from first.
inline QList<CopyAndMove> copyAndMoveOrders()
{
    const auto copyThenMove
        = [](const QString& a, const QString& c, const QString& d) { return copyFolder(a, c) && QDir().rename(a, d); };
    const auto moveThenCopy
        = [](const QString& a, const QString& c, const QString& d) { return QDir().rename(a, d) && copyFolder(d, c); };
    return {
        { "copy, then move; the copy first", copyThenMove, true },
        { "copy, then move; the moved one first", copyThenMove, false },
        { "move, then copy the moved one; the copy first", moveThenCopy, true },
        { "move, then copy the moved one; the moved one first", moveThenCopy, false },
    };
}

// Where A, C and D lie: a temporary folder of their own.
struct CopyAndMovePlaces {
    QTemporaryDir root;
    QString a = root.filePath(QStringLiteral("A"));
    QString copy = root.filePath(QStringLiteral("C"));
    QString moved = root.filePath(QStringLiteral("D"));
};
