#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/FolderLock.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Termination.h"
#include "platform/WindowlessApplication.h"
#include "runner/ScheduleProcess.h"
#include "runner/ScheduledRun.h"
#include "runner/frmAutoSubmit.h"

#include <exception>
#include <memory>

namespace {

// Another program (Velloric's catalogue update) may hold the database for minutes: the marks
// that keep a schedule from being sent twice wait for it, up to the setting, and give up at
// once when the program is asked to end.
void waitForTheDatabase()
{
    Db::setLocalWait(Settings::waitMs(Settings::Key::DatabaseWaitSeconds), &Termination::requested);
}

const QString lockName = QStringLiteral("Trevalle.lock");

// Which process works on the folder in place of this start. A stopped one runs no schedule
// until it goes on or ends: the user must learn which one it is.
QString heldText()
{
    const FolderLock::Holder holder = FolderLock::holder(ProgramFolder::path(), lockName);
    const QString process
        = holder.pid > 0 ? QStringLiteral("Trevalle (process %1)").arg(holder.pid) : QStringLiteral("Another Trevalle");
    if (holder.stopped)
        return QStringLiteral("%1 holds the program folder \"%2\" but is stopped: no schedule runs until it "
                              "goes on or ends. This start of Trevalle ends.")
            .arg(process, ProgramFolder::path());
    return QStringLiteral("%1 already runs the schedules of the program folder \"%2\": this start of Trevalle ends.")
        .arg(process, ProgramFolder::path());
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
    if (app.arguments().contains(Runner::ScheduleProcess::childArgument)) {
        waitForTheDatabase();
        return Runner::ScheduleProcess::serveParent(Runner::runScheduleInHiddenWindow);
    }

    try {
        ProgramFolder::prepare();
    } catch (const std::exception& failure) {
        // Without its folder (or in another user's) there is no error log to write to.
        qCritical("Trevalle cannot start: %s", failure.what());
        return 1;
    }
    waitForTheDatabase();

    // One Trevalle per program folder, so no schedule runs twice; a second start ends.
    std::unique_ptr<FolderLock> lock;
    try {
        lock = FolderLock::take(ProgramFolder::path(), lockName);
        if (!lock) {
            continueAfterFailure(
                [] { ErrorLog::ExceptionHandle(0, heldText(), QStringLiteral("FormAutoSubmit Load")); });
            return 0;
        }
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
