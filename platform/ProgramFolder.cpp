#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace ProgramFolder {

namespace {

    // The files the programs or the user change: copied in only when missing, and kept private,
    // since they hold logins, articles and the account key.
    bool isUserFile(const QString& name)
    {
        static const QRegularExpression userFiles(
            QStringLiteral("^(Brenholt\\.mdb|try\\.xml|Velloric\\.ini|[a-z]?synonyms\\.syn)$"));
        return userFiles.match(name).hasMatch();
    }

    QString userFolder()
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("Velloric"));
    }

    bool sameContent(const QString& a, const QString& b)
    {
        QFile first(a);
        QFile second(b);
        if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
            return false;
        return first.readAll() == second.readAll();
    }

    void fail(const QString& what)
    {
        throw std::runtime_error(what.toStdString());
    }

    // Copies through a temporary file, so a second program starting at the same moment never
    // reads half a file. A user file is never put over one that appeared meanwhile.
    void copyFile(const QString& from, const QString& to, bool userFile)
    {
        const QString partial = to + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(from, partial))
            fail(QStringLiteral("\"%1\" could not be copied to \"%2\".").arg(from, partial));
        QFile::setPermissions(partial, userFile ? privateMode : privateMode | QFile::ReadGroup | QFile::ReadOther);
        if (userFile) {
            // The journal of a database deleted by hand would be played into the fresh copy.
            for (const char* journal : { "-wal", "-shm", "-journal" })
                QFile::remove(to + QLatin1String(journal));
        } else {
            QFile::remove(to);
        }
        if (!QFile::rename(partial, to)) {
            QFile::remove(partial);
            if (!QFileInfo::exists(to))
                fail(QStringLiteral("\"%1\" could not be written.").arg(to));
        }
    }

} // namespace

QString path()
{
    const QString home = qEnvironmentVariable("VELLORIC_HOME");
    return home.isEmpty() ? ownPath() : QDir(home).absolutePath();
}

QString ownPath()
{
    if (!installedShippedFolder(QCoreApplication::applicationDirPath()).isEmpty())
        return userFolder();
    return QCoreApplication::applicationDirPath();
}

QString filePath(const QString& relative)
{
    return QDir(path()).filePath(relative);
}

QString canonical(const QString& folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QDir(folder).absolutePath() : path;
}

QString installedShippedFolder(const QString& executableFolder)
{
    if (QFileInfo::exists(QDir(executableFolder).filePath(QStringLiteral("Brenholt.mdb"))))
        return {};
    const QString shipped = QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../../share/velloric")));
    return QFileInfo::exists(QDir(shipped).filePath(QStringLiteral("Brenholt.mdb"))) ? shipped : QString();
}

void prepare()
{
    requireOwnFolder(path());
    if (!qEnvironmentVariableIsEmpty("VELLORIC_HOME"))
        return;
    const QString shipped = installedShippedFolder(QCoreApplication::applicationDirPath());
    if (!shipped.isEmpty())
        fill(shipped, path());
}

void requireOwnFolder(const QString& folder)
{
    // Another user's folder could hand this user's programs settings, logins and schedules of
    // its own, and would receive this user's articles and error log.
    struct stat info { };
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && info.st_uid != ::getuid())
        fail(QStringLiteral("The program folder \"%1\" belongs to another user. Velloric and Trevalle work only on a "
                            "folder of your own: start them as that user, or name a folder of yours in VELLORIC_HOME.")
                 .arg(folder));
}

void fill(const QString& shippedFolder, const QString& programFolder)
{
    if (!QDir().mkpath(programFolder))
        fail(QStringLiteral("The program folder \"%1\" could not be made.").arg(programFolder));
    // Other users of the machine have no business with a user's logins and articles.
    QFile::setPermissions(programFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QDir shipped(shippedFolder);
    QDirIterator files(shippedFolder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString relative = shipped.relativeFilePath(from);
        const QString to = QDir(programFolder).filePath(relative);
        const bool userFile = isUserFile(QFileInfo(from).fileName());
        if (QFileInfo::exists(to) && (userFile || sameContent(from, to)))
            continue;
        if (!QDir().mkpath(QFileInfo(to).path()))
            fail(QStringLiteral("The folder \"%1\" could not be made.").arg(QFileInfo(to).path()));
        copyFile(from, to, userFile);
    }
}

void keepPrivate(const QString& path)
{
    QFile file(path);
    if (file.exists() && (file.permissions() & ~(privateMode | QFileDevice::ReadUser | QFileDevice::WriteUser)))
        file.setPermissions(privateMode);
}

} // namespace ProgramFolder
