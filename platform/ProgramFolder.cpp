#include "platform/ProgramFolder.h"

#include "platform/Failure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstring>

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
        throw Failure(what);
    }

    // Qt names files by text: a path whose bytes are not UTF-8 turns into the text of another
    // path (each such byte a replacement character), and every file of it would be opened
    // elsewhere, or nowhere.
    bool nameable(const QByteArray& path)
    {
        return QFile::encodeName(QFile::decodeName(path)) == path;
    }

    // The path as a user can read it: each byte that is not part of UTF-8 text shown as \xHH.
    QString readable(const QByteArray& path)
    {
        QString text;
        for (qsizetype at = 0; at < path.size();) {
            // A character of UTF-8 takes one to four bytes.
            qsizetype length = 1;
            while (length <= 4 && !nameable(path.mid(at, length)))
                ++length;
            if (length <= 4) {
                text += QFile::decodeName(path.mid(at, length));
                at += length;
            } else {
                text += QStringLiteral("\\x") + QString::number(uchar(path[at]), 16).toUpper().rightJustified(2, u'0');
                ++at;
            }
        }
        return text;
    }

    // The text of the folder `path`, whose kind `what` the refusal names.
    QString named(const QByteArray& path, const QString& what)
    {
        if (!nameable(path))
            fail(QStringLiteral("The path of %1 \"%2\" is not UTF-8 text (a byte shown as \\x and two digits is not), "
                                "so Velloric and Trevalle cannot open the files in it. Please rename the folder whose "
                                "name holds such a byte, then start them again.")
                     .arg(what, readable(path)));
        return QFile::decodeName(path);
    }

    QString userFolder()
    {
        // Qt takes the user's data folder from these variables by text as well.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const QByteArray base = dataHome.startsWith('/') ? dataHome : qgetenv("HOME") + "/.local/share";
        named(base + "/Velloric", QStringLiteral("the program folder"));
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("Velloric"));
    }

    // `path` from the working directory when it is relative, taken as bytes like the path itself.
    QByteArray absolute(const QByteArray& path)
    {
        if (path.startsWith('/'))
            return path;
        char workingDirectory[PATH_MAX];
        if (!::getcwd(workingDirectory, sizeof workingDirectory))
            fail(QStringLiteral("The working directory, from which VELLORIC_HOME \"%1\" is taken, cannot be found. "
                                "Please name the program folder by its full path.")
                     .arg(readable(path)));
        return QByteArray(workingDirectory) + '/' + path;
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
    const QByteArray home = qgetenv("VELLORIC_HOME");
    if (home.isEmpty())
        return ownPath();
    return QDir(named(absolute(home), QStringLiteral("the program folder"))).absolutePath();
}

QString ownPath()
{
    const QString executables = executableFolder();
    return installedShippedFolder(executables).isEmpty() ? executables : userFolder();
}

QString executableFolder()
{
    // The kernel names the running executable, its links resolved, by its bytes.
    char executable[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable);
    if (length <= 0 || length == sizeof executable)
        fail(QStringLiteral("The folder Velloric and Trevalle run from cannot be found (%1).")
                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
    const QByteArray path(executable, length);
    const qsizetype slash = path.lastIndexOf('/');
    return named(
        slash > 0 ? path.left(slash) : QByteArray("/"), QStringLiteral("the folder Velloric and Trevalle run from"));
}

QString picturePath(const QString& imageFile)
{
    try {
        return filePath(QStringLiteral("images/") + imageFile);
    } catch (const Failure&) {
        return {};
    }
}

QString filePath(const QString& relative)
{
    return QDir(path()).filePath(relative);
}

QString canonical(const QString& folder)
{
    // Resolved by its bytes: Qt turns a link's target whose name is not UTF-8 into the name of
    // another folder, while the link's own name still reaches it.
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(folder).constData(), resolved) && nameable(resolved))
        return QFile::decodeName(resolved);
    return QDir(folder).absolutePath();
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
    // Trevalle starts its schedules' processes and its log-on entry from this folder.
    const QString executables = executableFolder();
    const QString folder = path();
    requireOwnFolder(folder);
    if (!qEnvironmentVariableIsEmpty("VELLORIC_HOME"))
        return;
    const QString shipped = installedShippedFolder(executables);
    if (!shipped.isEmpty())
        fill(shipped, folder);
}

void requireOwnFolder(const QString& folder)
{
    // An empty or relative name would be taken from the working directory: another folder.
    if (!QDir::isAbsolutePath(folder))
        fail(QStringLiteral("The program folder \"%1\" is not a full path. Please name the folder by its full path.")
                 .arg(folder));
    struct stat info { };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        // A folder not made yet (an installed copy's first start) is made as this user's.
        if (errno == ENOENT)
            return;
        fail(QStringLiteral("The program folder \"%1\" cannot be opened (%2). Velloric and Trevalle work only on a "
                            "folder of your own that they can open.")
                 .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Another user's folder could hand this user's programs settings, logins and schedules of
    // its own, and would receive this user's articles and error log.
    if (info.st_uid != ::getuid())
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
