// Adding, editing and deleting a synonym from the synonym list: handlers of the spinner
// window, kept beside the dictionary edits.

#include "spinner/frmSpinner.h"

#include "dictionary/SynonymEdits.h"
#include "dictionary/frmEditSynonyms.h"
#include "platform/Messages.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

// A phrase dragged across a line end would split the new dictionary line.
QString selectedWord(const QPlainTextEdit* display)
{
    QString word = display->toPlainText();
    return word.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

void frmSpinner::imgAddSyn_Click()
{
    const QString word = selectedWord(txtDisplaySyn);
    QString synonym = txtAddSyn->text();
    const QString typed = QString(synonym).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (word.trimmed().isEmpty() || typed.trimmed().isEmpty()) {
        Messages::showOk(word.isEmpty() ? QStringLiteral("Please select word.") : QStringLiteral("Please enter text."));
        txtAddSyn->setEnabled(true);
        txtAddSyn->setFocus();
        return;
    }
    if (synonym.trimmed().contains(QLatin1Char('\n')))
        synonym = typed.trimmed(); // "fa", Enter, "st" gives "fast"

    imgSpin->setEnabled(false);
    setEnabled(false);
    Label5->show();
    Label5->repaint(); // the step runs before the event loop could paint it
    const auto rest = qScopeGuard([this] {
        setEnabled(true);
        imgSpin->setEnabled(true);
        Label5->hide();
    });
    SynonymEdits::AddSynonym(word, synonym);
    lvwSynonyms->clear();
    FillSynonymView(word);
    cmdHighlight_Click();
    tickStoredOptions();
    txtAddSyn->clear();
}

void frmSpinner::lvwSynonyms_EditClick(QTreeWidgetItem* row)
{
    if (!rtbArticle->locked())
        return;
    if (row->checkState(0) == Qt::Checked) {
        Messages::showOk(QStringLiteral("Please uncheck the synonym to continue editing."));
    } else {
        const QString word = txtDisplaySyn->toPlainText();
        frmEditSynonyms editor(word, row->text(1), window());
        if (editor.exec() != QDialog::Accepted)
            return;
        lvwSynonyms->clear();
        FillSynonymView(word);
        colBuffer.clear();
    }
    cmdHighlight_Click();
    tickStoredOptions();
}

void frmSpinner::lvwSynonyms_DeleteClick(QTreeWidgetItem* row)
{
    if (!rtbArticle->locked())
        return;
    const QString word = txtDisplaySyn->toPlainText();
    if (row->checkState(0) == Qt::Checked) {
        Messages::showOk(QStringLiteral("Please deselect the synonym before deleting."));
    } else {
        // A file that cannot be read or written is left as it was, so the list and the colours
        // still show it: the failure goes to the handler's boundary, which logs and shows it.
        SynonymEdits::DeleteSynonym(word, row->text(1));
    }
    lvwSynonyms->clear();
    FillSynonymView(word);
    colBuffer.clear();
    cmdHighlight_Click();
    tickStoredOptions();
}
