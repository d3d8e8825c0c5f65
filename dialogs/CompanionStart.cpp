#include "dialogs/CompanionStart.h"

#include "platform/Failure.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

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
    const QString executableFolder = ProgramFolder::executableFolder();
    const QString program = QDir(executableFolder).filePath(QStringLiteral("Trevalle"));
    const QString folder = ProgramFolder::canonical(ProgramFolder::path());
    // An installed copy on its user's folder has the user's one entry, as it always had.
    if (!ProgramFolder::installedShippedFolder(executableFolder).isEmpty()
        && folder == ProgramFolder::canonical(ProgramFolder::ownPath()))
        return { valueName, { program } };
    // Every other folder (a build tree, a copy of one, a folder named by VELLORIC_HOME) has an
    // entry of its own that starts Trevalle on it whatever the session's environment, so the
    // entries of the user's other folders keep starting theirs.
    // env takes every word with a "=" before the program for a variable, so a program path with
    // one would start nothing: the program is named from its own folder, by its bare name.
    const QByteArray key = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return { valueName + QLatin1Char('-') + QString::fromLatin1(key),
        { QStringLiteral("/usr/bin/env"), QStringLiteral("--chdir=") + executableFolder,
            QStringLiteral("VELLORIC_HOME=") + folder, QStringLiteral("./Trevalle") } };
}

void RegisterSchedulerAtLogon()
{
    // A folder renamed while Velloric runs may have no name left that the entry could carry.
    std::optional<CompanionStart> start;
    try {
        start = companionStart();
    } catch (const Failure&) {
    }
    // No entry can start Trevalle on such a folder: the user must not believe it will.
    if (!start || !Registry::execCanCarry(start->command)) {
        Messages::showOk(QStringLiteral(
            "Your submission is stored, but Trevalle cannot be started at log-on to run it: the path of the "
            "program folder, or of the folder the programs run from, holds a line break, a tab or a byte that is "
            "not UTF-8 text, which a log-on entry cannot carry. Please move the folder to a path without them, or "
            "start Trevalle by hand."));
        return;
    }
    const int status = alreadyRegistered(start->entryName, start->command)
        ? Registry::Success
        : Registry::SetRegistryValue(
            Registry::RootKey::LocalMachine, Registry::kRunKey, start->entryName, start->command, Registry::REG_SZ);
    if (status == Registry::Success)
        Messages::showOk(QStringLiteral("Your submission has been scheduled successfully."));
}

} // namespace Dialogs
