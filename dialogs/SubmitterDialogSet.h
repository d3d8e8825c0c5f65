#pragma once

#include "submitter/SubmitterDialogs.h"

#include <functional>

class QWidget;

namespace Dialogs {

class SubmitterDialogHost;

// The submitter's dialogs as its launchers open them: the program installs one set on the
// submitter window (`setDialogs`). The windows of other subsystems that the launchers open
// come in as calls of their own.
class SubmitterDialogSet final : public SubmitterDialogs {
public:
    struct Others {
        std::function<void()> autoSubmit; // `frmAutoSubmit`
        std::function<void()> updateDatabase; // the catalogue update
        std::function<void()> reportBrokenLink; // the broken-link report
        std::function<QString(const QString& pageKey)> siteLink; // the maker's redirect address
    };

    // `mainWindow` owns the search box and the history window.
    SubmitterDialogSet(SubmitterDialogHost& submitter, QWidget* mainWindow, Others others);

    void showArticleEditor(const ArticleEditorRequest& request) override;
    void showDeleteConfirmation(const QString& title) override;
    void showHistory() override;
    void showSearch() override;
    void showSuggestDirectory() override;
    void showAccountInfo(const AccountInfoRequest& request) override;
    void showAutoSubmit() override;
    void showSchedule() override;
    void showDirectoryEditor(const Store::DirectoryLogin& directory) override;
    void showDirectoryPicture(const QString& picture) override;
    void showLoginNotice() override;
    void updateDatabase() override;
    void reportBrokenLink() override;

private:
    SubmitterDialogHost& m_submitter;
    QWidget* m_mainWindow;
    Others m_others;
};

} // namespace Dialogs
