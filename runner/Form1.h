#pragma once

#include "autofill/FillTarget.h"
#include "autofill/FillTargetAdapter.h"
#include "autofill/FormFilling.h"
#include "autofill/LivePage.h"
#include "platform/ReportList.h"
#include "platform/UnshownWindow.h"
#include "runner/ScheduledResults.h"
#include "store/Ids.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

class WebBrowser;

// Trevalle's hidden submission window: the directory list of the scheduled article and a
// browser laid out in a window that no screen shows, through which the automatic-submission
// driver opens the directory of a schedule row that is under way. Every finished download runs
// the scheduled form filling, which collects the ids of the directories that showed success
// in `coldiridsAuto`. It lives for that one directory, in a child process of its own.
class Form1 final : public QObject, public Autofill::FillTarget {
    Q_OBJECT

public:
    // The window of the schedule `scheduleId`, whose click marks are that schedule's.
    Form1(Store::ScheduleId scheduleId, Store::ArticleId articleId, QObject* parent = nullptr);
    ~Form1() override;

    // Fills the list and loads the start page. False when the computer is offline or the
    // program is ending: then nothing may be opened. Other failures are logged; the list
    // keeps what it got.
    bool Form_Load();

    // After the driver's last directory: a result page still on its way, or still to come for
    // a form that was sent, is read before the window goes (at most the setting
    // LateResultWaitSeconds).
    void waitForLateResult();

    // The form filling and the automatic-submission driver work the window through this.
    Autofill::FillTargetAdapter& fillTarget() { return m_fillTarget; }

    // Why the article did not reach the directory `directoryId` in this row: it was not
    // opened (not in the list), its login could not be read, its page could not be reached,
    // its page had no form to fill, none of the article's fields on its page could be filled
    // (its form was not sent), or no page showed success. Empty when it did.
    QString failureOf(Store::DirectoryId directory) const;
    // The directory was not opened: its stored login could not be read now.
    bool loginUnread(Store::DirectoryId directory) const;
    // Why, in a report's words; empty when not known.
    QString loginUnreadWhy(Store::DirectoryId directory) const;
    // The directory was not opened: the keyring no longer holds its stored password (or holds
    // it for another site), which will not change by waiting.
    bool loginGone(Store::DirectoryId directory) const { return m_loginGone.contains(directory); }
    // Why, in a report's words, when the keyring is not the cause; else empty.
    QString loginGoneWhy(Store::DirectoryId directory) const { return m_loginGone.value(directory); }
    // No click was made on the directory's pages: the mark that it may have received the
    // article could not be recorded (the database was held by another program too long).
    bool clickUnmarked(Store::DirectoryId directory) const { return m_unmarked.contains(directory); }

    // FillTarget
    bool hasDirectory(Store::DirectoryId directory) const override;
    void selectDirectory(Store::DirectoryId directory) override;
    void setMark(Store::DirectoryId directory, Autofill::RowMark mark) override;
    void showLastSubmitted(Store::DirectoryId, Store::ArticleId, const QDate&) override { } // no dates shown
    QString browserLocation() const override;
    bool automaticMode() const override { return boolAuto; }
    void setAutomaticMode(bool on) override { boolAuto = on; }
    bool openDirectory(Store::DirectoryId directory) override;
    void HTML_Click() override;
    void showCompleted() override { } // no status line
    bool browserBusy() const override;
    QObject* guard() override { return this; }

    WebBrowser& browser() { return *WebBrowser1; } // `WebBrowser1`
    ReportList& directoryList() { return ListView1; } // `ListView1`, each row keyed by its directory's id

    QList<Store::DirectoryId> coldiridsAuto; // the directories that showed success, each once, in order
    Store::ArticleId Label1; // the scheduled article
    Store::DirectoryId lblDirId; // the current directory
    Store::DirectoryId lblDblClick; // the directory opened last; null before the first
    bool boolAuto = false; // the driver opens the directories

private:
    void loadList();
    bool loadStartPage(); // false: the program is ending
    bool waitForPages(int timeoutMs); // false: the window went or the program is ending
    // Records that a click on the directory's page may send its form; false when it could not.
    bool markClick(Store::DirectoryId directory);

    Store::ScheduleId m_scheduleId;
    ReportList ListView1;
    WebBrowser* WebBrowser1;
    QString m_openedAddress; // the submission address the double click opened last
    QHash<Store::DirectoryId, QString> m_loginGone; // why, when not that the keyring no longer holds it
    QHash<Store::DirectoryId, QString> m_unmarked; // why the click mark could not be recorded, by directory
    Runner::ScheduledResults m_results;
    Autofill::FillTargetAdapter m_fillTarget;
    Autofill::FormFilling m_filling;
    Autofill::LivePage m_port;
    UnshownWindow m_window; // where the pages are laid out
};
