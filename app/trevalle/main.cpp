#include "platform/Clock.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/ProgramFolder.h"
#include "platform/Termination.h"
#include "platform/WindowlessApplication.h"
#include "runner/ScheduleProcess.h"
#include "runner/ScheduledRun.h"
#include "runner/frmAutoSubmit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <QStandardPaths>
#include <exception>

namespace {

// One lock per program folder, in a folder of the user's own: the session's runtime folder,
// else the user's cache folder (never the temporary folder every user shares).
QString lockPath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(folder);
    const QFileInfo programFolder(ProgramFolder::path());
    const QString name = programFolder.exists() ? programFolder.canonicalFilePath() : programFolder.absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(folder).filePath(QStringLiteral("Trevalle-%1.lock").arg(QString::fromLatin1(key)));
}

} // namespace

// The companion program: started at log-on (or by hand), it runs due schedules without a window
// and without a display. Each directory of a schedule runs in a child process of its own, which
// alone holds the web engine.
int main(int argc, char* argv[])
{
    WindowlessApplication app(argc, argv);
    // Log-off ends a run after its current directory, never in the middle of one, in the
    // scheduler and in the child that runs a schedule alike.
    Termination::install();
    // Set only by tests that start this program: the clock's start and a shorter minute.
    Clock::followTestEnvironment("TREVALLE_NOW", "TREVALLE_TICK_MS");
    if (app.arguments().contains(Runner::ScheduleProcess::childArgument))
        return Runner::ScheduleProcess::serveParent(Runner::runScheduleInHiddenWindow);

    try {
        ProgramFolder::prepare();
    } catch (const std::exception& failure) {
        // Without its folder there is no error log to write to.
        qCritical("Trevalle cannot start: %s", failure.what());
        return 1;
    }

    // One Trevalle per program folder, so no schedule runs twice; a second start ends quietly.
    QLockFile lock(lockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock()) {
        if (lock.error() == QLockFile::LockFailedError)
            return 0;
        // Not another Trevalle: nothing would run, and the user must learn why.
        continueAfterFailure([&] {
            ErrorLog::ExceptionHandle(0,
                QStringLiteral("Trevalle could not make its lock file \"%1\".").arg(lockPath()),
                QStringLiteral("FormAutoSubmit Load"));
        });
        return 1;
    }

    frmAutoSubmit start(Runner::ScheduleProcess::runInChild);
    start.Form_Load();
    return app.exec();
}
