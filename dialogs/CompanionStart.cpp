#include "dialogs/CompanionStart.h"

#include "platform/Messages.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace Dialogs {

namespace {

    const QString valueName = QStringLiteral("Korvath");

    // The entry is written once: an entry that already starts this program stays as it is.
    bool alreadyRegistered(const QString& program)
    {
        QFile entry(Registry::autostartEntryPath(valueName));
        if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        const QByteArray execLine = (QStringLiteral("Exec=") + Registry::execLine(program)).toUtf8();
        while (!entry.atEnd()) {
            if (entry.readLine().trimmed() == execLine)
                return true;
        }
        return false;
    }

} // namespace

void RegisterSchedulerAtLogon()
{
    // Trevalle lies beside Velloric, in a build tree and in an installed copy alike (whose
    // program folder is the user's own, without executables).
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Trevalle"));
    const int status = alreadyRegistered(program) ? Registry::Success
                                                  : Registry::SetRegistryValue(Registry::RootKey::LocalMachine,
                                                      Registry::kRunKey, valueName, program, Registry::REG_SZ);
    if (status == Registry::Success)
        Messages::showOk(QStringLiteral("Your submission has been scheduled successfully."));
}

} // namespace Dialogs
