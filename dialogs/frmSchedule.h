#pragma once

#include "dialogs/PopupButtons.h"
#include "platform/PopupDialog.h"
#include "store/Class1.h"
#include "store/Records.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
namespace Dialogs {
class SubmitterDialogHost;
} // namespace Dialogs

// The schedule window: an article, a date, a time of day and ticked directories become a
// schedule row that Trevalle runs when it is due. Its other two tabs list the schedules still
// to run, with Edit and Delete, and those already run.
//
// Opening: the submitter's schedule button, which first refuses without any article, shows it
// modally.
class frmSchedule final : public PopupDialog {
    Q_OBJECT

public:
    explicit frmSchedule(Dialogs::SubmitterDialogHost& submitter, QWidget* parent = nullptr);

    Store::ArticleId scheduleArticleId() const { return m_articleId; } // its hidden label `Label1`

    PictureButton* imgSchTab0;
    PictureButton* imgSchTab1;
    PictureButton* imgSchTab2;
    QStackedWidget* SSTab1;
    QComboBox* Combo1;
    QDateEdit* DTPicker1;
    QLineEdit* txtTime;
    QComboBox* cmbAmPm;
    QTreeWidget* ListView1;
    PictureButton* imgDone;
    QTreeWidget* lvArtSchedule;
    PictureButton* imgEdit;
    PictureButton* imgDelete;
    QTreeWidget* ListView2;
    PictureButton* imgClose;

    void showTab(int tab); // imgSchTab0_Click to imgSchTab2_Click
    void Combo1_Click();
    void imgDone_Click();
    void imgEdit_Click();
    void imgDelete_Click();
    void imgClose_Click();

    void reject() override; // the Escape key closes like the cross

    const Store::ScheduleEntry& record() const { return m_record; } // the schedule Done stores

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void FillArticleCombo();
    void SaveSchedule();
    void cmdSchEdit_Click();
    void showDirectories(const QHash<Store::DirectoryId, QString>& addresses);
    void showPending();
    // The schedule of the current row of the pending list (each fill makes its first row
    // current); none without one.
    std::optional<Store::ScheduleId> selectedScheduleId() const;
    std::optional<Store::Schedule> pendingSchedule(Store::ScheduleId schedule) const; // none: not listed
    // The directory ids of the pending schedules (but the one under edit) that send this
    // window's article at `moment`.
    QStringList scheduledAt(const QDateTime& moment) const;

    Dialogs::SubmitterDialogHost& m_submitter;
    Dialogs::PopupButtons m_buttons;
    Store::ScheduleEntry m_record;
    Store::ArticleId m_articleId; // Label1
    QList<Store::IdName> m_directories; // the rows of ListView1
    QHash<Store::DirectoryId, QString> m_shownNames; // what ListView1 shows for each directory
    QList<Store::Schedule> m_pending; // the rows of lvArtSchedule
};

// Asks whether the user is done after a stored schedule: Yes closes the schedule window too;
// No and the close cross leave it open for the next schedule.
class frmScheduledArticle final : public PopupDialog {
    Q_OBJECT

public:
    frmScheduledArticle(Dialogs::SubmitterDialogHost& submitter, QDialog* scheduleWindow);

    QLabel* lblMsg;
    PictureButton* imgYes;
    PictureButton* imgNo;
    PictureButton* imgClose;

    void CloseScheduleWindows();

private:
    Dialogs::SubmitterDialogHost& m_submitter;
    QDialog* m_scheduleWindow;
    Dialogs::PopupButtons m_buttons;
};
