/*
 * Runs a modeless search of the submitter's directory list by name prefix. ShowSearch keeps at
 * most one window through s_open, which the delete-on-close attribute clears once that window is
 * closed. Each Search walks the list from the row after LastHit, then selects and shows the first
 * match. After a search the box turns read-only, and the event filter turns any later key or click
 * in it into a restart, while Enter either searches or picks the hit.
 */
#include "dialogs/frmSearch.h"

#include "dialogs/SubmitterDialogHost.h"
#include "platform/FittedText.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

frmSearch* frmSearch::ShowSearch(Dialogs::SubmitterDialogHost& submitter, QWidget* owner)
{
    // The QPointer becomes null once the closed window is deleted, so a new window is built only
    // when none is open; otherwise the same window, with its text and last hit, is brought
    // forward.
    if (!s_open) {
        s_open = new frmSearch(submitter, owner);
        s_open->setAttribute(Qt::WA_DeleteOnClose);
    }
    s_open->show();
    s_open->raise();
    s_open->activateWindow();
    return s_open;
}

frmSearch::frmSearch(Dialogs::SubmitterDialogHost& submitter, QWidget* owner)
    : PopupDialog(owner)
    , m_submitter(submitter)
    , m_buttons(this)
{
    setFixedSize(Twips::toPixels(6675), Twips::toPixels(2400));
    setTitleStrip(QStringLiteral("Velloric"));
    auto* name = Twips::place(new QLabel(QStringLiteral("Directory Name:"), this), "Label1", 240, 840, 1740, 375);
    name->setAlignment(Qt::AlignRight | Qt::AlignTop); // level with the text in the box beside it
    fitTextToWidth(name);
    txtSearch = Twips::place(new QLineEdit(this), "txtSearch", 2040, 770, 3255, 315);
    txtSearch->installEventFilter(this);
    Image1 = m_buttons.add("Image1", 2797, 1560, 1080, 480, QStringLiteral("btn_search_small.bmp"),
        QStringLiteral("btn_search_small_rollover.bmp"));
    Image2 = m_buttons.add("Image2", 6200, 80, 345, 375, QStringLiteral("close_normal_popup.bmp"),
        QStringLiteral("close_rollover_popup.bmp"));
    Image1->setAccessibleName(QStringLiteral("Search"));
    Image2->setAccessibleName(QStringLiteral("Close"));
    m_buttons.finish();
    m_buttons.onClick(Image1, [this] { FindNextDirectory(); });
    m_buttons.onClick(Image2, [this] { close(); });
    Form_Load();
}

void frmSearch::Form_Load()
{
    // A null id clears the submitter's selection, so no row stays selected from before the window
    // opened.
    selectOnly({});
}

// A hit replaces the selection, so that what acts on the selected row (the broken-link
// report, the directory editor) acts on the hit.
void frmSearch::selectOnly(Store::DirectoryId hit)
{
    m_submitter.selectDirectory(hit);
}

// Enter on a highlighted hit picks it: the box closes and the list takes the focus on that
// row. Before there is one, Enter searches as the Search button does.
void frmSearch::txtSearch_Enter()
{
    // Read-only means a search has run since the last restart. A writable box, or a last hit whose
    // directory is gone, makes Enter start a fresh search from the first row instead of picking.
    if (!txtSearch->isReadOnly() || !m_submitter.directory(LastHit)) {
        restart();
        FindNextDirectory();
        return;
    }
    selectOnly(LastHit);
    m_submitter.showDirectory(LastHit);
    // Activating the owner hands the focus back to the submitter window, where the picked row is
    // now selected and shown.
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
    close();
}

void frmSearch::restart()
{
    txtSearch->setReadOnly(false);
    LastHit = {};
    HitCount = 0;
}

void frmSearch::FindNextDirectory()
{
    const QString text = txtSearch->text();
    if (text.isEmpty()) {
        Messages::showOk(QStringLiteral("Please enter text."));
        txtSearch->setFocus();
        return;
    }
    // Read-only marks that a search is under way; the event filter undoes it on the next key or
    // click in the box, which also restarts from the top.
    txtSearch->setReadOnly(true);

    const QString wanted = text.toLower();
    // The search goes on below the last hit, where the list shows it now.
    const QList<Store::DirectoryId> ids = m_submitter.directoryIds();
    const qsizetype rows = ids.size();
    bool looked = false;
    // indexOf gives -1 when LastHit is no longer listed, so the walk then starts again at row 0.
    // Example: with ids [a, b, c] and LastHit b, only row 2 is checked.
    for (qsizetype row = LastHit.isNull() ? 0 : ids.indexOf(LastHit) + 1; row < rows; ++row) {
        looked = true;
        const Store::DirectoryId id = ids.at(row);
        const std::optional<Store::DirectoryListing> directory = m_submitter.directory(id);
        // This is a prefix match in either case: text "Ab" and name "abcd" compare "ab" with "ab"
        // and hit, while a name shorter than the text never matches.
        if (directory && directory->name.left(text.size()).toLower() == wanted) {
            selectOnly(id);
            ++HitCount;
            m_submitter.showDirectory(id);
            LastHit = id;
            return;
        }
        // Reaching the last row without a match after earlier hits reports the end here; looked is
        // then true, so the check below adds no second message.
        if (row == rows - 1 && HitCount > 0)
            Messages::showOk(QStringLiteral("No more results found."));
    }
    // looked stays false only when no row is left after the last hit, so the loop had nothing to
    // check.
    if (HitCount == 0)
        Messages::showOk(QStringLiteral("No result found."));
    else if (!looked)
        Messages::showOk(QStringLiteral("No more results found."));
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed here, so the line edit itself never receives it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtSearch_Enter();
            return true;
        }
    }
    // Any other key or click in a read-only box makes it writable again before the box handles the
    // event, so a typed key still goes into the text; the next search starts from the first row.
    const bool restarts = event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress;
    if (watched == txtSearch && restarts && txtSearch->isReadOnly())
        restart();
    return PopupDialog::eventFilter(watched, event);
}
