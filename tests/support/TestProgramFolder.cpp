/*
 * Builds a test's program folder by copying the named entries of the folder
 * VELLORIC_PROGRAM_SOURCE names, folders with all they hold, into a fresh temporary folder. It
 * then reads and writes files there by relative path. The folder is made under `parent` when one
 * is given, else in the system's temporary folder.
 */
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

void copyTree(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (!info.exists())
        throw std::runtime_error("missing shipped file " + from.toStdString());
    if (info.isFile()) {
        QDir().mkpath(QFileInfo(to).path());
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(to);
        if (!QFile::copy(from, to))
            throw std::runtime_error("cannot copy " + from.toStdString());
        // Owner write permission is added so a test can change or delete the copy of a read-only
        // shipped file.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
        return;
    }
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        copyTree(QDir(from).filePath(name), QDir(to).filePath(name));
}

} // namespace

TestProgramFolder::TestProgramFolder(const QStringList& shipped, const QString& parent)
    : m_dir(parent.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(parent).filePath(QStringLiteral("folder-XXXXXX"))))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary program folder");
    for (const QString& relative : shipped)
        copyTree(QDir(shippedSource()).filePath(relative), m_dir.filePath(relative));
}

void TestProgramFolder::write(const QString& relative, const QByteArray& content) const
{
    QDir().mkpath(QFileInfo(filePath(relative)).path());
    QFile file(filePath(relative));
    // A short write throws, as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + relative.toStdString());
}

QByteArray TestProgramFolder::read(const QString& relative) const
{
    QFile file(filePath(relative));
    // A missing or unreadable file reads as an empty array, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString TestProgramFolder::fixture(const QString& relative)
{
    return QDir(QStringLiteral(VELLORIC_FIXTURES_DIR)).filePath(relative);
}

QStringList TestProgramFolder::allShipped()
{
    return QDir(shippedSource()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

QString TestProgramFolder::shippedSource()
{
    return qEnvironmentVariable("VELLORIC_PROGRAM_SOURCE");
}
