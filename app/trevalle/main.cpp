#include "platform/Clock.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/ProgramFolder.h"
#include "platform/RuntimeFolder.h"
#include "platform/Termination.h"
#include "platform/WindowlessApplication.h"
#include "runner/ScheduleProcess.h"
#include "runner/ScheduledRun.h"
#include "runner/frmAutoSubmit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <exception>
#include <memory>

namespace {

// One lock per program folder, in the user's private run-time folder.
QString lockPath()
{
    const QFileInfo programFolder(ProgramFolder::path());
    const QString name = programFolder.exists() ? programFolder.canonicalFilePath() : programFolder.absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(RuntimeFolder::path()).filePath(QStringLiteral("Trevalle-%1.lock").arg(QString::fromLatin1(key)));
}

enum class LockTaken { Taken, HeldByAnother };

// A lock that no running program holds (a link put at its name, an empty file that a power
// cut left, the file of a killed Trevalle) is taken over: a running holder keeps a lock on
// the file itself, which removing a stale one respects. Throws Failure saying why the lock
// cannot be had.
LockTaken takeLock(QLockFile& lock)
{
    if (lock.tryLock())
        return LockTaken::Taken;
    if (lock.error() == QLockFile::LockFailedError) {
        const bool removed
            = QFileInfo(lock.fileName()).isSymLink() ? QFile::remove(lock.fileName()) : lock.removeStaleLockFile();
        if (!removed)
            return LockTaken::HeldByAnother;
        if (lock.tryLock())
            return LockTaken::Taken;
    }
    throw Failure(QStringLiteral("Trevalle could not make its lock file \"%1\".").arg(lock.fileName()));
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
    std::unique_ptr<QLockFile> lock;
    try {
        lock = std::make_unique<QLockFile>(lockPath());
        lock->setStaleLockTime(0);
        if (takeLock(*lock) == LockTaken::HeldByAnother)
            return 0;
    } catch (const Failure& failure) {
        // Not another Trevalle: nothing would run, and the user must learn why.
        continueAfterFailure([&] {
            ErrorLog::ExceptionHandle(0, QStringLiteral("Trevalle cannot start: %1").arg(failure.text()),
                QStringLiteral("FormAutoSubmit Load"));
        });
        return 1;
    }

    Runner::frmAutoSubmit start(Runner::ScheduleProcess::runInChild);
    start.Form_Load();
    return app.exec();
}
