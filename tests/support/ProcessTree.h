#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>

// A process and the processes it started, as /proc shows them: for the tests and benchmarks
// that look at what a program leaves running and how much memory it holds.
namespace ProcessTree {

inline qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// Whether `pid` runs: it is there and not a zombie.
inline bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

// Every living descendant of `pid`.
inline QList<qint64> descendants(qint64 pid)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 candidate = entry.toLongLong(&ok);
        if (!ok)
            continue;
        for (qint64 up = parentOf(candidate); up > 1; up = parentOf(up)) {
            if (up == pid) {
                found.append(candidate);
                break;
            }
        }
    }
    return found;
}

// Every living process whose environment holds each of `variables` ("NAME=value"), whoever
// started it: a process that left its parent's tree still carries what it inherited.
inline QList<qint64> carrying(const QList<QByteArray>& variables)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!environment.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> held = environment.readAll().split('\0');
        if (std::all_of(variables.begin(), variables.end(), [&](const QByteArray& v) { return held.contains(v); })
            && alive(entry.toLongLong()))
            found.append(entry.toLongLong());
    }
    return found;
}

// The resident memory of one process in KiB; 0 once it has gone.
inline qint64 residentKib(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// `pid` and its descendants together.
inline qint64 treeResidentKib(qint64 pid)
{
    qint64 total = residentKib(pid);
    for (const qint64 child : descendants(pid))
        total += residentKib(child);
    return total;
}

} // namespace ProcessTree
