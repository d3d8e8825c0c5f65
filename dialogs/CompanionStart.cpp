#include "dialogs/CompanionStart.h"

#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace Dialogs {

namespace {

    const QString valueName = QStringLiteral("Korvath");

    // The entry is written once: an entry that already runs this command stays as it is.
    bool alreadyRegistered(const QString& entryName, const QStringList& command)
    {
        QFile entry(Registry::autostartEntryPath(entryName));
        if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        const QByteArray execLine = (QStringLiteral("Exec=") + Registry::execLine(command)).toUtf8();
        while (!entry.atEnd()) {
            if (entry.readLine().trimmed() == execLine)
                return true;
        }
        return false;
    }

} // namespace

CompanionStart companionStart()
{
    // Trevalle lies beside Velloric, in a build tree and in an installed copy alike (whose
    // program folder is the user's own, without executables).
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Trevalle"));
    if (qEnvironmentVariableIsEmpty("VELLORIC_HOME"))
        return { valueName, { program } };
    // Started on the folder that holds the schedules, with an entry of that folder's own: the
    // entries of the user's other folders keep starting theirs.
    const QString folder = ProgramFolder::path();
    const QByteArray key = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return { valueName + QLatin1Char('-') + QString::fromLatin1(key),
        { QStringLiteral("/usr/bin/env"), QStringLiteral("VELLORIC_HOME=") + folder, program } };
}

void RegisterSchedulerAtLogon()
{
    const CompanionStart start = companionStart();
    const int status = alreadyRegistered(start.entryName, start.command)
        ? Registry::Success
        : Registry::SetRegistryValue(
            Registry::RootKey::LocalMachine, Registry::kRunKey, start.entryName, start.command, Registry::REG_SZ);
    if (status == Registry::Success)
        Messages::showOk(QStringLiteral("Your submission has been scheduled successfully."));
}

} // namespace Dialogs
