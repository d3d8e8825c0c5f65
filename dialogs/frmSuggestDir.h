#pragma once

#include "dialogs/PopupButtons.h"
#include "platform/PopupDialog.h"

#include <QUrl>

class QLineEdit;
namespace Dialogs {
class SubmitterDialogHost;
} // namespace Dialogs

// Proposes a directory the catalogue lacks: Done (or Enter) sends its name and submission page
// to the maker's site in one GET and closes; a request that gets no answer is reported and the
// dialog stays open. Cancel and close send nothing.
//
// Opening: the submitter's suggestion button, which first refuses when offline, shows it
// modally with `SiteLinks::BuildSiteLink("suggestdirectory")`.
class frmSuggestDir final : public PopupDialog {
    Q_OBJECT

public:
    // `siteLink`: the maker's redirect address for the page key "suggestdirectory".
    frmSuggestDir(Dialogs::SubmitterDialogHost& submitter, const QString& siteLink, QWidget* parent = nullptr);

    // The address Done fetches: the site link with "v1" (the name) and "v2" (the page) added,
    // each value encoded.
    static QUrl suggestionAddress(const QString& siteLink, const QString& name, const QString& page);

    QLineEdit* txtDirectory; // "Submit Name:"
    QLineEdit* txtEmail; // "Submit Webpage:"
    PictureButton* imgDone;
    PictureButton* imgCancel;
    PictureButton* imgClose;

    void imgDone_Click();

private:
    void SendDirectorySuggestion();

    Dialogs::SubmitterDialogHost& m_submitter;
    QString m_siteLink;
    Dialogs::PopupButtons m_buttons;
};
