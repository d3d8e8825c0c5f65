// Choosing options for the current occurrence: ticking and unticking rows of the synonym
// list, Use for all, Clear all and Check all. Every choice lands in the replacement store at
// once, and the article shows it: purple with options, blue without.
//
// iCountPink is recounted from the store after each change, so it always equals the number
// of occurrences that hold options, however phrases and words inside them were chosen.

#include "spinner/frmSpinner.h"

#include "dictionary/Names.h"
#include "dictionary/SpinnerColors.h"
#include "dictionary/modSynonyms.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

bool isTicked(const QTreeWidgetItem* row)
{
    // Only column 0 carries a tick; a partial state counts as not ticked.
    return row->checkState(0) == Qt::Checked;
}

} // namespace

bool frmSpinner::anyTicked() const
{
    // Top-level rows only; the list has no children because rows are created with the list as
    // parent.
    for (int i = 0; i < lvwSynonyms->topLevelItemCount(); ++i) {
        if (isTicked(lvwSynonyms->topLevelItem(i)))
            return true;
    }
    return false;
}

void frmSpinner::lvwSynonyms_ItemCheck(QTreeWidgetItem* row)
{
    // Before Prepare the store holds no choices, so ticks are ignored.
    if (!rtbArticle->locked())
        return;
    const QString store = modSynonyms::storePath();
    const QString option = row->text(1).trimmed();
    // Every change below is filed under the current occurrence's key, however the row was ticked.
    const QString key = occurrenceKey();
    // Set so the recolouring below is not treated as typing.
    blnArticleChange = true;
    if (isTicked(row)) {
        // An entry with more than one value already exists for this occurrence, so the option is
        // only appended.
        if (modSynonyms::GetSynonymList(store, key).size() > 1) {
            modSynonyms::AddSynonymToReplacement(store, key, option);
        } else {
            selectOccurrence();
            // A purple, underlined selection marks a phrase that already has options. The row is
            // unticked from code, so this handler does not run again.
            if (rtbArticle->selColor() == SpinnerColors::purple && rtbArticle->selUnderline() == true) {
                // The phrase around this word already has options.
                setRowTicked(row, false);
                Messages::showOk(QStringLiteral("Replacement options already included in selected phrase."));
                return;
            }
            // Any replacements stored within this occurrence's range are cleared first. The new
            // entry then starts with the occurrence's own text and takes the option next.
            modSynonyms::RemoveReplacementsInRange(store, iOccurStart, iOccurEnd);
            modSynonyms::AddReplacement(store, key, rtbArticle->selText());
            modSynonyms::AddSynonymToReplacement(store, key, option);
        }
        selectOccurrence();
        rtbArticle->setSelColor(SpinnerColors::purple);
        // An occurrence with options is no longer blue.
        colWrdsinBlue.removeOne(SpinnerColors::blueItem(rtbArticle->selText(), iOccurStart, iOccurEnd));
    } else {
        bool wholeEntry = false;
        modSynonyms::RemoveSynonymFromReplacement(store, key, option, wholeEntry);
        // Only when the last ticked row is unticked does the occurrence turn blue and rejoin the
        // blue list, with no duplicate added.
        if (!anyTicked()) {
            selectOccurrence();
            rtbArticle->setSelColor(SpinnerColors::blue);
            const QString item = SpinnerColors::blueItem(rtbArticle->selText(), iOccurStart, iOccurEnd);
            if (!colWrdsinBlue.contains(item))
                colWrdsinBlue.append(item);
        }
    }
    // The store is recounted rather than adjusted by one, because the phrase case above can drop
    // several entries at once.
    iCountPink = storedEntries();
    showChangePercentage(iCountPink);
}

void frmSpinner::imgUseForAll_Click()
{
    if (iOccurStart == 0) // nothing picked yet: no options to copy
        return;
    const QString store = modSynonyms::storePath();
    selectOccurrence();
    const QString word = rtbArticle->selText();
    const QStringList values = modSynonyms::GetSynonymList(store, occurrenceKey());
    const Names names(rtbArticle->text()); // "Frank" keeps its name when "frank" gets options
    // With one value or none there is nothing to copy, and the loop never runs.
    for (int p = 0; values.size() > 1;) {
        // `find` selects the match, so `selLength`, `selColor` and `setSelColor` below act on it.
        // The search resumes right after the match.
        const int found = rtbArticle->find(word, p, -1, RichTextBox::WholeWord);
        if (found < 0)
            break;
        const int length = rtbArticle->selLength();
        p = found + length;
        const auto color = rtbArticle->selColor();
        // Skipped: an occurrence with no single colour, one that already has options, and one
        // touching a name.
        if (!color || *color == SpinnerColors::purple || names.touch(found, found + length))
            continue;
        rtbArticle->setSelColor(SpinnerColors::purple);
        // A 0-based match at 10 of length 4 is filed under `occurrenceKey(11, 14)`.
        const QString key = SpinnerColors::occurrenceKey(found + 1, found + length);
        modSynonyms::AddReplacement(store, key, values.first().trimmed());
        // With values `a b c d`, `a` starts the entry and `b` and `c` are added; the last value is
        // not copied.
        for (const QString& value : values.mid(1, values.size() - 2))
            modSynonyms::AddSynonymToReplacement(store, key, value.trimmed());
    }
    iCountPink = storedEntries();
    showChangePercentage(iCountPink);
}

void frmSpinner::imgClearAll_Click()
{
    if (!rtbArticle->locked())
        return;
    const QString store = modSynonyms::storePath();
    const QString word = txtDisplaySyn->toPlainText();
    lvwSynonyms->clear();
    for (int p = 0;;) {
        const int found = rtbArticle->find(word, p, -1, RichTextBox::WholeWord);
        if (found < 0)
            break;
        const int length = rtbArticle->selLength();
        // Only purple occurrences hold stored options; their whole entry is removed. Other matches
        // resume one character on.
        if (rtbArticle->selColor() == SpinnerColors::purple) {
            bool wholeEntry = true;
            modSynonyms::RemoveSynonymFromReplacement(
                store, SpinnerColors::occurrenceKey(found + 1, found + length), QStringLiteral("empty"), wholeEntry);
            p = found + length + 1;
        } else {
            p = found + 1;
        }
    }
    // The scan recolours the article from the now-reduced store.
    cmdHighlight_Click();
    iCountPink = storedEntries();
    showChangePercentage(iCountPink);
}

void frmSpinner::chkCheckAll_Click()
{
    if (!rtbArticle->locked())
        return;
    const int rows = lvwSynonyms->topLevelItemCount();
    if (chkCheckAll->isChecked()) {
        for (int i = 0; i < rows; ++i) {
            QTreeWidgetItem* row = lvwSynonyms->topLevelItem(i);
            if (!isTicked(row)) {
                // Each row is ticked from code and then run through `lvwSynonyms_ItemCheck` once,
                // so the store change happens exactly once per row.
                setRowTicked(row, true);
                lvwSynonyms_ItemCheck(row);
            }
        }
    } else {
        // Unticking walks from the last row to the first. The occurrence turns blue only at the
        // final untick, when no row is left ticked.
        for (int i = rows - 1; i >= 0; --i) {
            QTreeWidgetItem* row = lvwSynonyms->topLevelItem(i);
            if (isTicked(row)) {
                setRowTicked(row, false);
                lvwSynonyms_ItemCheck(row);
            }
        }
    }
    iCountPink = storedEntries();
    showChangePercentage(iCountPink);
}
