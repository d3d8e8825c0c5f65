#include "platform/DisplayPlatform.h"
#include "platform/ProgramApplication.h"
#include "platform/Termination.h"
#include "runner/ScheduledRun.h"
#include "runner/frmAutoSubmit.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QStandardPaths>

namespace {

// The timer's interval: TREVALLE_TICK_MS, else one minute.
int tickInterval()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TREVALLE_TICK_MS", &ok);
    return ok && ms > 0 ? ms : frmAutoSubmit::defaultIntervalMs;
}

// The clock: the real one, or one that starts at the ISO date-time TREVALLE_NOW and runs on.
std::function<QDateTime()> programClock()
{
    const QDateTime start = QDateTime::fromString(qEnvironmentVariable("TREVALLE_NOW"), Qt::ISODate);
    if (!start.isValid())
        return [] { return QDateTime::currentDateTime(); };
    QElapsedTimer elapsed;
    elapsed.start();
    return [start, elapsed] { return start.addMSecs(elapsed.elapsed()); };
}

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
    // Log-off ends a run after its current directory, never in the middle of one.
    Termination::install();

    // One Trevalle per user, so no schedule runs twice; a second start ends quietly.
    QLockFile lock(lockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock())
        return 0;

    frmAutoSubmit start(programClock(), runScheduleInHiddenWindow, tickInterval());
    start.Form_Load();
    return app.exec();
}
