#include "platform/FolderIdentity.h"

#include "platform/Failure.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

namespace FolderIdentity {

namespace {

    const QString fileName = QStringLiteral("Velloric.id");

    // What the id file holds: the id, and the folder it was given to, which tells a copy.
    struct Kept {
        QString id;
        QString folder;
    };

    Kept readFrom(const QString& folder)
    {
        QFile file(QDir(folder).filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QStringList lines = QString::fromUtf8(file.read(4096)).split(QLatin1Char('\n'));
        const QString id = lines.value(0).trimmed();
        if (QUuid::fromString(id).isNull())
            return {};
        return { id, lines.value(1) };
    }

    void write(const QString& folder, const Kept& kept)
    {
        QSaveFile file(QDir(folder).filePath(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write((kept.id + u'\n' + kept.folder + u'\n').toUtf8()) < 0
            || !file.commit())
            throw Failure(QStringLiteral("the program folder's identity could not be written to \"%1\": %2")
                              .arg(file.fileName(), file.errorString()));
        QFile::setPermissions(file.fileName(), ProgramFolder::privateMode);
    }

    QString canonical(const QString& folder)
    {
        const QString path = QFileInfo(folder).canonicalFilePath();
        return path.isEmpty() ? QDir(folder).absolutePath() : path;
    }

} // namespace

QString id()
{
    const QString folder = canonical(ProgramFolder::path());
    // Both programs may start at once in a fresh folder: one id is made, and both use it.
    QLockFile lock(QDir(folder).filePath(fileName + QStringLiteral(".lock")));
    if (!lock.tryLock(10000))
        throw Failure(QStringLiteral("the program folder's identity could not be read: \"%1\" stays locked")
                          .arg(lock.fileName()));
    Kept kept = readFrom(folder);
    if (kept.id.isEmpty()) {
        kept = { QUuid::createUuid().toString(QUuid::WithoutBraces), folder };
        write(folder, kept);
    } else if (kept.folder != folder) {
        // The folder it was given to still holds it: this is a copy, whose passwords are its own.
        if (readFrom(kept.folder).id == kept.id)
            kept.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        kept.folder = folder;
        write(folder, kept);
    }
    return kept.id;
}

} // namespace FolderIdentity
