#include "dialogs/CompanionStart.h"

#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

void RegisterSchedulerAtLogon()
{
    const QString program = ProgramFolder::filePath(QStringLiteral("Trevalle"));
    const int status = Registry::SetRegistryValue(
        Registry::RootKey::LocalMachine, Registry::kRunKey, QStringLiteral("Korvath"), program, Registry::REG_SZ);
    if (status == Registry::Success)
        Messages::showOk(QStringLiteral("Your submission has been scheduled successfully."));
}
