/*
 * Starts the program. It prepares the program folder, takes a startup lock and turns away a second
 * instance found by its published window titles. Otherwise it builds the main window and publishes
 * its titles. It then releases the lock and runs the event loop until the main window's unloaded
 * signal quits it. The title check and the publishing both happen while the lock is held.
 */
#include "shell/Main.h"

#include "platform/DatabaseWaitNote.h"
#include "platform/Failure.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowFinder.h"
#include "platform/WindowTitles.h"
#include "shell/MessageBoxes.h"
#include "shell/frmMDIMain.h"
#include "shell/frmMessageBox.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLockFile>

#include <exception>

QString strCmdProjectPath;
QString strLastPreviewRTF;

namespace {

void ShowAlreadyRunning()
{
    frmMessageBox box;
    box.lblMessage->setText(QStringLiteral("Velloric is already running on your system."));
    box.imgYes->hide();
    box.imgNo->hide();
    box.exec();
}

// The window of this instance that a second start brings to the front for a title: the main
// window for its own title, the pop-up in front (else the main window) for the pop-ups' title.
void PublishTitles(WindowFinder& finder, frmMDIMain& mainWindow)
{
    const QPointer<frmMDIMain> main(&mainWindow);
    finder.publish(WindowTitles::main(), [main]() -> QWidget* { return main; });
    finder.publish(WindowTitles::popup(), [main]() -> QWidget* {
        if (QWidget* popup = QApplication::activeModalWidget())
            return popup;
        return main;
    });
}

} // namespace

int IsAlreadyRunning()
{
    // Either title found, pop-up or main, counts as a running instance.
    return WindowFinder::findWindow(WindowTitles::popup()) || WindowFinder::findWindow(WindowTitles::main()) ? 1 : 0;
}

void ActivateRunningInstance()
{
    if (!WindowFinder::activateWindow(WindowTitles::main()))
        WindowFinder::activateWindow(WindowTitles::popup());
}

QString ProjectPathFromArguments(const QStringList& arguments)
{
    // Arguments are rejoined with single spaces, so an unquoted path split at its spaces comes
    // back whole: `"My` and `Book.vlr"` give `My Book.vlr`.
    QString path = arguments.join(QLatin1Char(' '));
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (!path.endsWith(QStringLiteral(".vlr"), Qt::CaseSensitive))
        return QString();
    return path;
}

int Main(QApplication& app)
{
    // Static, so the presenter handed to Messages outlives this function's scope.
    static MessageBoxes boxes;
    Messages::setPresenter(&boxes);
    try {
        ProgramFolder::prepare();
    } catch (const std::exception& failure) {
        // Also where a start from a terminal or a launcher's log keeps it.
        const QString text = failureText(failure);
        qWarning().noquote() << text;
        Messages::showOk(text);
        return 1;
    }
    DatabaseWaitNote::install();

    std::unique_ptr<QLockFile> startup;
    try {
        startup = WindowFinder::lockStartup();
    } catch (const Failure& failure) {
        Messages::showOk(failure.text());
        return 1;
    }
    if (IsAlreadyRunning() == 1) {
        // The lock is let go before the box waits on the user.
        startup.reset();
        ShowAlreadyRunning();
        ActivateRunningInstance();
        return 0;
    }

    strCmdProjectPath = ProjectPathFromArguments(app.arguments().mid(1));

    frmMDIMain mainWindow;
    WindowFinder finder;
    PublishTitles(finder, mainWindow);
    // Released only once the titles are published, so a later start's check can find this
    // instance.
    startup.reset();

    QObject::connect(&mainWindow, &frmMDIMain::unloaded, &app, &QCoreApplication::quit);
    mainWindow.Form_Load();
    mainWindow.show();
    return app.exec();
}
