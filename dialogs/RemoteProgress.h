#pragma once

#include "platform/Db.h"
#include "platform/Http.h"
#include "platform/PictureButton.h"
#include "platform/PopupDialog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace Dialogs {

class RemoteDialog;

// One run of the catalogue update or the broken-link report, as its progress dialog shows it:
// the windows the run disabled, the dialog that may close under it, the run's own cancel
// request (set by the dialog's buttons while this run lives), and the steps of reaching the
// maker's remote database, each of which watches the connection and the cancel request.
// Updates meant for a closed dialog do nothing.
class RemoteProgress final {
public:
    // `windows`: the windows to enable again when the run ends early. Made before anything
    // lets the dialog's buttons run, so that none of their clicks is missed.
    RemoteProgress(RemoteDialog* dialog, const QList<QWidget*>& windows);
    ~RemoteProgress();
    RemoteProgress(const RemoteProgress&) = delete;
    RemoteProgress& operator=(const RemoteProgress&) = delete;

    bool dialogOpen() const { return !m_dialog.isNull() && m_dialog->isVisible(); }

    // The checks between the steps of a run. False when the run has ended: offline (the
    // lost-connection end taken) or cancelled (the button that asked for it has closed the
    // dialog and enabled the windows).
    bool gate();
    // One turn of events (what the dialog shows is drawn, its buttons run), then the gate.
    bool pass();

    // Reaches the maker's remote database: the probe of the maker's site, the connection
    // string, the remote connection. `shown` gets each step as it starts (its share of the
    // way in percent and its text) while the dialog is open. A button cancels any step at
    // once. Null when the run has ended; a catalogue that is not set up is told before any
    // step, a site that did not answer is named.
    std::unique_ptr<Db::Session> connect(
        const std::function<void(int percent, const QString& step)>& shown, const QString& failed);

    // Runs the remote work of the run; `work` gives false when the watch stopped it. A
    // failure takes the early end, its text after `failed` (a lost connection with its own
    // text); while a button's cancel is pending, a failure is that cancel. False when the run
    // has ended.
    bool remoteWork(const std::function<bool()>& work, const QString& failed);

    // Ends the run early: shows `text`, enables the windows and closes the dialog.
    void abandon(const QString& text);

private:
    // Waits for a request's answer while events run; a cancel request aborts it.
    Http::Reply fetch(const Http::Request& request) const;

    QPointer<QWidget> m_dialog;
    QList<QPointer<QWidget>> m_windows;
    bool m_cancelled = false;
    QMetaObject::Connection m_cancelButtons;
};

// A progress bar of these dialogs: 0 to 100, drawn in the programs' progress colours.
void prepareBar(QProgressBar* bar);

// Enables each window still there; gives a minimised main window its normal state back.
void enableWindows(const QList<QPointer<QWidget>>& windows);
void restoreMainWindow(QWidget* frmMDIMain);

// The frame both progress dialogs share: a pop-up of 5175 x 4350 twips under a title strip,
// owned by the main window and gone once closed, with a white panel of sections and picture
// buttons. Its buttons cancel the run it shows (cancelRequested), enable the submitter window
// and the main window and close the dialog. Esc does not close it.
class RemoteDialog : public PopupDialog {
    Q_OBJECT

public:
    RemoteDialog(const char* name, const QString& title, QWidget* frmSubmitter, QWidget* frmMDIMain);

signals:
    // A button asks the run under way to stop; after the run it only closes the dialog.
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // It takes the keyboard focus as it shows: Done, or Cancel (else the close cross) while Done waits.
    void showEvent(QShowEvent* event) override;

    // Places in twips: the panel in the dialog, the rest in the panel.
    QWidget* panel(const char* name, const QRect& twips);
    static QLabel* heading(QWidget* panel, const char* name, const QString& text, const QPoint& twips);
    static QProgressBar* bar(QWidget* panel, const char* name, const QRect& twips);
    // A status text that may be longer than the designed label: right-aligned, so that
    // "Connected" and the like end where the designed labels did.
    static QLabel* statusLabel(QWidget* panel, const char* name, const QString& text, const QRect& twips);
    PictureButton* button(const char* name, const QRect& twips, const QString& normal, const QString& rollover);
    // Once every button is added: the normal pictures, the rollovers, the drag, the clicks.
    void finishButtons();

    virtual void closeByButton();

    QPointer<QWidget> m_submitter;
    QPointer<QWidget> m_mainWindow;

private:
    RolloverGroup m_rollovers;
};

} // namespace Dialogs
