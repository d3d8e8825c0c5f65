/*
 * Opens each pop-up the submitter can show, one case after another, and checks its face with the
 * PopupLooks helpers: the text its title strip reads, no control of its own under the strip but
 * those listed for it, and no text cut, shown below the program's text size or squeezed with its
 * picture. Each case opens its dialog through a function, so plain constructors and the static
 * openers that hand back a dialog are tested alike. The returned dialog is owned by a unique_ptr
 * for the length of its case.
 */
#include "PopupLooks.h"
#include "DialogFixture.h"

#include "dialogs/AccInfo.h"
#include "dialogs/AddEditArt.h"
#include "dialogs/EditDir.h"
#include "dialogs/ReportLinkPopup.h"
#include "dialogs/SubmitArticle.h"
#include "dialogs/delArticlePopup.h"
#include "dialogs/frmHistory.h"
#include "dialogs/frmReportMessage.h"
#include "dialogs/frmSchedule.h"
#include "dialogs/frmSearch.h"
#include "dialogs/frmSuggestDir.h"
#include "dialogs/frmUpdateDB.h"

#include <functional>
#include <memory>

namespace {

// Every pop-up of the submitter as it first shows: the title its strip reads (none where the
// face is a picture with its own title, empty where a title picture lies on it), nothing cut,
// shrunk below the program's text size, squeezed with its picture or hidden under the strip.
class PopupLooksTest : public DialogTest {
protected:
    // The two owner widgets given to the report, update and report-link dialogs; this test never
    // shows them.
    QWidget submitterWindow;
    QWidget mainWindow;
};

TEST_F(PopupLooksTest, EveryPopupShowsItsTitleStripAndEveryTextWholeAtTheProgramsTextSize)
{
    struct Case {
        const char* window;
        // Returns the opened dialog, whose ownership passes to the loop's unique_ptr, which
        // deletes it when the case ends.
        std::function<PopupDialog*()> open;
        QString strip; // null: the window's face carries its own title
        QStringList onStrip; // the controls that belong on the strip
    };
    // Most pop-ups keep only their close cross on the strip; the editor, the delete question and
    // the search window list their own controls instead.
    const QStringList close { QStringLiteral("imgClose") };
    const Case cases[] = {
        { "AddEditArt", [&] { return new AddEditArt(submitter); }, QStringLiteral(""),
            { QStringLiteral("imgClose"), QStringLiteral("Image5") } },
        { "AccInfo", [&] { return AccInfo::open(submitter, nullptr, {}); },
            QStringLiteral("Edit Account Creation Info"), close },
        { "EditDir",
            [&] {
                EditDir::openFor(submitter, nullptr, Store::DirectoryLogin());
                return EditDir::loaded();
            },
            QStringLiteral("Edit Directory info"), close },
        { "EditDirPopup", [&] { return new EditDirPopup(submitter, QStringLiteral("edit_directory_pop-up.bmp")); }, {},
            close },
        { "SubmitArticle", [&] { return new SubmitArticle(submitter); }, QStringLiteral("Submit Article"), close },
        { "delArticlePopup", [&] { return new delArticlePopup(submitter, QStringLiteral("Gardening in Winter")); },
            QStringLiteral("Delete Article"), { QStringLiteral("imgCross") } },
        { "frmHistory", [] { return new frmHistory; }, QStringLiteral("History"), close },
        { "frmSearch", [&] { return frmSearch::ShowSearch(submitter, nullptr); }, QStringLiteral("Velloric"),
            { QStringLiteral("Image2") } },
        { "frmSuggestDir", [&] { return new frmSuggestDir(submitter, QStringLiteral("http://127.0.0.1:1/")); },
            QStringLiteral("Suggest Directory"), close },
        { "frmSchedule", [&] { return new frmSchedule(submitter); }, QStringLiteral("Schedule"), close },
        { "frmScheduledArticle", [&] { return new frmScheduledArticle(submitter, nullptr); },
            QStringLiteral("Velloric"), close },
        { "frmReportMessage", [&] { return new frmReportMessage(&submitterWindow, &mainWindow); },
            QStringLiteral("Report Broken Link"), close },
        { "frmUpdateDB", [&] { return new frmUpdateDB(&submitterWindow, &mainWindow); },
            QStringLiteral("Update Directory"), close },
        { "ReportLinkPopup", [&] { return new ReportLinkPopup(&submitterWindow, &mainWindow); },
            QStringLiteral("Report Broken Link"), close },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const std::unique_ptr<PopupDialog> window(c.open());
        // Shown before any check, so layouts and geometry are settled and a panel counts as
        // visible for the run-out check in cutTexts.
        window->show();
        EXPECT_EQ(window->titleStrip(), c.strip);
        // A null strip marks a face that draws its own title, so no strip area is looked at there.
        if (!c.strip.isNull()) {
            EXPECT_EQ(PopupLooks::controlsUnderTitleStrip(*window, c.onStrip), QStringList());
        }
        EXPECT_EQ(PopupLooks::cutTexts(*window), QStringList());
        EXPECT_EQ(PopupLooks::tinyTexts(*window), QStringList());
        EXPECT_EQ(PopupLooks::resizedPictures(*window), QStringList());
    }
}

} // namespace
