#include "platform/FolderIdentity.h"

#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/FolderLock.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderIdentity {

namespace {

    const QString fileName = QStringLiteral("Velloric.id");
    const QString lockName = fileName + QStringLiteral(".lock");

    // The folders found to be copies in this run, each with the folder it was copied from.
    QHash<QString, QString> copies;

    // The folder itself as the file system knows it. A copy is a new folder with numbers of its
    // own, while a folder renamed on its file system keeps them.
    struct Place {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Place&) const = default;
    };

    // What the id file holds: the id, and the folder it was given to (its path and its place),
    // which tell a copy from a move. Files written before the place was kept have none.
    struct Kept {
        QString id;
        QString folder;
        std::optional<Place> place;
        bool operator==(const Kept&) const = default;
    };

    std::optional<Place> placeOf(const QString& folder)
    {
        struct stat info { };
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
            return std::nullopt;
        return Place { quint64(info.st_dev), quint64(info.st_ino) };
    }

    std::optional<Place> parsePlace(const QString& line)
    {
        const QStringList numbers = line.split(QLatin1Char(' '));
        bool device = false;
        bool inode = false;
        const Place place { numbers.value(0).toULongLong(&device), numbers.value(1).toULongLong(&inode) };
        if (numbers.size() != 2 || !device || !inode)
            return std::nullopt;
        return place;
    }

    Failure unreadable(const QByteArray& path)
    {
        return Failure(QStringLiteral("the program folder's identity \"%1\" could not be read now: %2")
                           .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))));
    }

    // The id file of `folder`; none when nothing there reads as one. Never follows a link (it
    // would lead to another folder's id) and never waits on a pipe. A file that cannot be read
    // now (no descriptor left, an input error) throws: it may read again later, so it is no
    // reason to put the folder's id aside.
    std::optional<Kept> readFrom(const QString& folder)
    {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(fileName));
        const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)
                return std::nullopt; // nothing there, or a link
            throw unreadable(path);
        }
        QByteArray text(4096, '\0');
        struct stat info { };
        ssize_t length = -1;
        if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
            length = ::read(descriptor, text.data(), 4096);
            if (length < 0) {
                const Failure failure = unreadable(path);
                ::close(descriptor);
                throw failure;
            }
        }
        ::close(descriptor);
        text.truncate(qMax<qsizetype>(length, 0));
        const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
        const QString id = lines.value(0).trimmed();
        if (QUuid::fromString(id).isNull())
            return std::nullopt;
        return Kept { id, lines.value(1), parsePlace(lines.value(2)) };
    }

    void write(const QString& folder, const Kept& kept)
    {
        QString text = kept.id + u'\n' + kept.folder + u'\n';
        if (kept.place)
            text += QStringLiteral("%1 %2\n").arg(kept.place->device).arg(kept.place->inode);
        const QString path = QDir(folder).filePath(fileName);
        if (const std::optional<QString> failed
            = RegularFile::replace(path, text.toUtf8(), RegularFile::Durability::OnDisk, ProgramFolder::privateMode))
            throw Failure(
                QStringLiteral("the program folder's identity could not be written to \"%1\": %2").arg(path, *failed));
    }

    // The user learns it once: the file is out of the way afterwards.
    void tellPutAside(const QString& path, const QString& aside)
    {
        const QString text
            = QStringLiteral("The program folder's identity \"%1\" could not be read (it was damaged, empty or no "
                             "file of its own). It was kept aside as \"%2\" and the folder has a new identity: the "
                             "logins stored for this folder before can no longer be found. Please enter their "
                             "passwords again.")
                  .arg(path, aside);
        continueAfterFailure([&] { ErrorLog::ExceptionHandle(0, text, QStringLiteral("FolderIdentity id")); });
        // A box belongs to the window's thread.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            Messages::showOk(text);
    }

    // Both programs may start at once in a fresh folder: the id is read and made under a lock,
    // so one id is made, and both use it.
    std::unique_ptr<FolderLock> lockIdentity(const QString& folder)
    {
        try {
            return FolderLock::waitFor(folder, lockName, 10000);
        } catch (const Failure& failure) {
            throw Failure(QStringLiteral("the program folder's identity could not be read (%1)")
                              .arg(withoutFullStop(failure.text())));
        }
    }

    QString newId()
    {
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    // Whether the id file in `folder` came with a copy of another folder. A file of this path
    // is the folder's own, even when its place changed (restored from a backup, numbered anew
    // by its file system). One of another path came with a copy when it names another place;
    // when it names this one (the folder was moved) or none, when the folder it names holds
    // the id too.
    bool isCopy(const Kept& kept, const QString& folder, const std::optional<Place>& place)
    {
        if (kept.folder == folder)
            return false; // in place: a folder restored there, or one its file system numbers anew
        if (kept.place && kept.place != place)
            return true;
        if (kept.folder.isEmpty())
            return false;
        try {
            const std::optional<Kept> there = readFrom(kept.folder);
            return there && there->id == kept.id;
        } catch (const Failure&) {
            return false; // the folder it names cannot say now: taken as moved, as it most likely was
        }
    }

} // namespace

QString id()
{
    const QString folder = ProgramFolder::canonical(ProgramFolder::path());
    const std::unique_ptr<FolderLock> lock = lockIdentity(folder);
    const std::optional<Place> place = placeOf(folder);
    std::optional<Kept> kept = readFrom(folder);
    const QString path = QDir(folder).filePath(fileName);
    if (!kept && RegularFile::exists(path)) {
        if (const std::optional<QString> aside = RegularFile::putAside(path))
            tellPutAside(path, *aside);
    }
    const bool copy = kept && isCopy(*kept, folder, place);
    if (copy)
        copies.insert(folder, kept->folder);
    if (kept && !copy) {
        // An older file's form or a moved folder's path is brought up to date when the disk
        // takes it; until then the file keeps the id, whole, and it stays the one in use.
        const Kept now { kept->id, folder, place };
        if (*kept != now)
            continueAfterFailure([&] { write(folder, now); });
        return kept->id;
    }
    // A new id is handed out only once it is written: else the next use would make another.
    const Kept made { newId(), folder, place };
    write(folder, made);
    return made.id;
}

QString copiedFrom()
{
    return copies.value(ProgramFolder::canonical(ProgramFolder::path()));
}

} // namespace FolderIdentity
