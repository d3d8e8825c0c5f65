/*
 * Drives the remote steps of a progress dialog's run and builds the frame those dialogs share. A
 * `RemoteProgress` listens to its dialog's `cancelRequested` for its whole life. Between steps,
 * `pass` runs one turn of events and `gate` checks the connection and the cancel flag. `connect`
 * chains the site probe, the connection request and the session opening, and a failing step ends
 * the run through `abandon`. `RemoteDialog` places its panel, headings, bars, status labels and
 * buttons in twips, and each of its buttons cancels the run, enables the windows and closes the
 * dialog.
 */
#include "dialogs/RemoteProgress.h"

#include "platform/Messages.h"
#include "platform/PictureButton.h"
#include "platform/ProgressBarColors.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/WindowBackground.h"
#include "platform/WindowFocus.h"
#include "store/ConnectionCheck.h"
#include "store/Connections.h"
#include "store/RemoteWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace Dialogs {

// Connected in the initializer, so a click handled by any later event turn already sets
// `m_cancelled`.
RemoteProgress::RemoteProgress(RemoteDialog* dialog, const QList<QWidget*>& windows)
    : m_dialog(dialog)
    , m_cancelButtons(QObject::connect(dialog, &RemoteDialog::cancelRequested, dialog, [this] { m_cancelled = true; }))
{
    // Held as `QPointer`, so a window deleted during the run is skipped when the windows are
    // enabled.
    for (QWidget* window : windows)
        m_windows.append(window);
}

RemoteProgress::~RemoteProgress()
{
    // The dialog stays open after the run, with nothing left for its buttons to cancel.
    QObject::disconnect(m_cancelButtons);
}

bool RemoteProgress::gate()
{
    QString kind;
    // False here means offline; the filled kind is not used. The connection is checked before the
    // cancel flag, so an offline run takes the lost-connection end even when cancelled.
    if (!Store::GetConnectionType(kind)) {
        abandon(Store::notConnectedText());
        return false;
    }
    // A cancel has already enabled the windows and closed the dialog, so it only returns false.
    return !m_cancelled;
}

bool RemoteProgress::pass()
{
    // Lets the dialog draw its progress and lets its buttons' clicks run before the gate checks
    // them.
    QCoreApplication::processEvents();
    return gate();
}

std::unique_ptr<Db::Session> RemoteProgress::connect(
    const std::function<void(int percent, const QString& step)>& shown, const QString& failed)
{
    // Without a catalogue to reach, the probe would blame the connection.
    if (const QString unset = Settings::catalogueUnset(); !unset.isEmpty()) {
        abandon(unset);
        return {};
    }
    // Each step shows its text only while the dialog is open, then takes a pass. For example,
    // `step(33, ...)` draws 33 percent and returns false if a button was clicked meanwhile.
    const auto step = [this, &shown](int percent, const QString& text) {
        if (dialogOpen())
            shown(percent, text);
        return pass();
    };
    if (!step(0, QStringLiteral("Reaching %1").arg(Store::probeAddress().host())))
        return {};
    // The probe and the connection request fetch through this run, so a cancel can abort a request
    // under way.
    const auto fetching = [this](const Http::Request& request) { return fetch(request); };
    if (!Store::probeMakerSite(fetching)) {
        // A request a button aborted fails too; the button has already ended the run.
        if (!m_cancelled)
            abandon(Store::siteSilentText());
        return {};
    }
    Db::Connection connection;
    // Returns true always; a failure reaches `remoteWork` as an exception.
    const auto askForConnection = [&connection, &fetching] {
        connection = Store::OpenRemoteConnection(fetching);
        return true;
    };
    if (!step(33, QStringLiteral("Asking for the connection")) || !remoteWork(askForConnection, failed))
        return {};
    std::unique_ptr<Db::Session> session;
    const auto open = [&session, &connection] {
        session = Store::OpenRemoteSession(connection);
        return true;
    };
    // The last gate catches a cancel or a lost connection during the opening; the session is then
    // dropped on return.
    if (!step(66, QStringLiteral("Opening the catalogue")) || !remoteWork(open, failed) || !gate())
        return {};
    return session;
}

bool RemoteProgress::remoteWork(const std::function<bool()>& work, const QString& failed)
{
    try {
        // A false from the work ends the run without a message.
        if (work())
            return true;
    } catch (const Store::ConnectionLost& lost) {
        // A lost connection is told in its own text, without the `failed` prefix.
        abandon(lost.text());
    } catch (const std::exception& failure) {
        // A request a button aborted fails; the button has already ended the run.
        if (!m_cancelled)
            abandon(failed + failureText(failure));
    }
    return false;
}

Http::Reply RemoteProgress::fetch(const Http::Request& request) const
{
    // Waits in a nested event loop so the dialog keeps drawing. A 20 ms timer polls `m_cancelled`,
    // since the flag sends no signal.
    Http::Fetch fetching(request);
    QEventLoop loop;
    QObject::connect(&fetching, &Http::Fetch::finished, &loop, &QEventLoop::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &fetching, [this, &fetching] {
        if (m_cancelled)
            fetching.abort();
    });
    watch.start(20);
    // A fetch that has already finished returns its reply without entering the loop.
    if (!fetching.isFinished())
        loop.exec();
    return fetching.reply();
}

void RemoteProgress::abandon(const QString& text)
{
    // The message is shown first, while the windows are still disabled. The dialog may already be
    // gone, hence the null check.
    Messages::showOk(text);
    enableWindows(m_windows);
    if (m_dialog)
        m_dialog->close();
}

void prepareBar(QProgressBar* bar)
{
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    SetProgressBarColor(bar, QColor(226, 163, 32));
    SetProgressBackColor(bar, QColor(255, 255, 255));
    bar->setValue(0);
}

void enableWindows(const QList<QPointer<QWidget>>& windows)
{
    for (const QPointer<QWidget>& window : windows) {
        if (window)
            window->setEnabled(true);
    }
    WindowFocus::giveBack();
}

void restoreMainWindow(QWidget* frmMDIMain)
{
    // Clears only the minimised flag, so a maximised state is kept.
    if (frmMDIMain && frmMDIMain->isMinimized())
        frmMDIMain->setWindowState(frmMDIMain->windowState() & ~Qt::WindowMinimized);
}

RemoteDialog::RemoteDialog(const char* name, const QString& title, QWidget* frmSubmitter, QWidget* frmMDIMain)
    : PopupDialog(frmMDIMain)
    , m_submitter(frmSubmitter)
    , m_mainWindow(frmMDIMain)
{
    setObjectName(QString::fromLatin1(name));
    // Deleted once closed, which is why `RemoteProgress` holds the dialog as a `QPointer`.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips::toPixels(5175), Twips::toPixels(4350));
    setTitleStrip(title);
}

void RemoteDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed, so the dialog closes only through its buttons or the run.
    if (event->key() != Qt::Key_Escape)
        PopupDialog::keyPressEvent(event);
}

void RemoteDialog::showEvent(QShowEvent* event)
{
    PopupDialog::showEvent(event);
    activateWindow();
    // Focus goes to the first of Done, Cancel and the close cross that exists and is enabled.
    for (const char* name : { "imgDone", "imgCancel", "imgClose" }) {
        auto* button = findChild<PictureButton*>(QString::fromLatin1(name));
        if (button && button->isEnabled()) {
            button->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

QWidget* RemoteDialog::panel(const char* name, const QRect& twips)
{
    QWidget* white = Twips::place(new QWidget(this), name, twips.x(), twips.y(), twips.width(), twips.height());
    white->setAutoFillBackground(true);
    QPalette palette = white->palette();
    palette.setColor(QPalette::Window, Qt::white);
    white->setPalette(palette);
    return white;
}

QLabel* RemoteDialog::heading(QWidget* panel, const char* name, const QString& text, const QPoint& twips)
{
    QLabel* label = Twips::place(new QLabel(text, panel), name, twips.x(), twips.y(), 3015, 255);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(9);
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QProgressBar* RemoteDialog::bar(QWidget* panel, const char* name, const QRect& twips)
{
    QProgressBar* progress
        = Twips::place(new QProgressBar(panel), name, twips.x(), twips.y(), twips.width(), twips.height());
    prepareBar(progress);
    return progress;
}

QLabel* RemoteDialog::statusLabel(QWidget* panel, const char* name, const QString& text, const QRect& twips)
{
    QLabel* label = Twips::place(new QLabel(text, panel), name, twips.x(), twips.y(), twips.width(), twips.height());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

PictureButton* RemoteDialog::button(
    const char* name, const QRect& twips, const QString& normal, const QString& rollover)
{
    PictureButton* added
        = Twips::place(new PictureButton(this), name, twips.x(), twips.y(), twips.width(), twips.height());
    m_rollovers.add(added, normal, rollover);
    return added;
}

void RemoteDialog::finishButtons()
{
    m_rollovers.restoreAll();
    for (const Rollover& entry : m_rollovers.entries()) {
        PictureButton* added = entry.button;
        connect(added, &PictureButton::mouseMoved, this, [this, added] { m_rollovers.light(added); });
        // Every button, whatever its picture, ends in `closeByButton`.
        connect(added, &PictureButton::clicked, this, [this] { closeByButton(); });
    }
    WindowBackground::dragging(this, m_rollovers);
}

void RemoteDialog::closeByButton()
{
    // Emitted first, so the run's cancel flag is set before the windows are enabled and the dialog
    // closes; the run stops at its next gate.
    emit cancelRequested();
    enableWindows({ m_submitter, m_mainWindow });
    close();
    // Runs after `close`, so a minimised main window comes back once the dialog is gone.
    restoreMainWindow(m_mainWindow);
}

} // namespace Dialogs
