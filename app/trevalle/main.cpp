#include "platform/Clock.h"
#include "platform/DisplayPlatform.h"
#include "platform/ProgramApplication.h"
#include "runner/ScheduledRun.h"
#include "runner/frmAutoSubmit.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {

QString lockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("Trevalle.lock"));
}

} // namespace

// The companion program: started at log-on (or by hand), it runs due schedules without a window.
int main(int argc, char* argv[])
{
    chooseDisplayPlatform();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // wanted by the hidden browser page
    ProgramApplication app(argc, argv);

    // One Trevalle per user, so no schedule runs twice; a second start ends quietly.
    QLockFile lock(lockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock())
        return 0;

    // Set only by tests that start this program: the clock's start and a shorter minute.
    Clock::followTestEnvironment("TREVALLE_NOW", "TREVALLE_TICK_MS");
    frmAutoSubmit start(runScheduleInHiddenWindow);
    start.Form_Load();
    return app.exec();
}
