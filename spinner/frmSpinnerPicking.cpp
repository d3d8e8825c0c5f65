// Picking the current occurrence in the prepared article: a click takes a word, a drag the
// whole words it went over; the synonym list then shows its synonyms with its stored
// options ticked.

#include "spinner/frmSpinner.h"

#include "dictionary/SpinnerColors.h"
#include "dictionary/modSynonyms.h"
#include "spinner/ArticleMeasures.h"
#include "spinner/OccurrencePicking.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

void frmSpinner::rtbArticle_MouseDown(Qt::MouseButton button, int charIndex)
{
    if (!rtbArticle->locked())
        return;
    // The view's scroll position is saved before selecting and restored as the last step, so
    // picking a word leaves the article where the user was reading.
    const int scroll = GetVerticalScrollPos();
    int caret = 0;
    if (button == Qt::LeftButton) {
        // Whether the article already has a selection is passed on to the picking, along with the
        // clicked character index.
        const auto picked = OccurrencePicking::clicked(*rtbArticle, charIndex, rtbArticle->selLength() > 0);
        iOccurStart = picked.start;
        iOccurEnd = picked.end;
        caret = picked.start;
        selectOccurrence();
        const QString shown = OccurrencePicking::shownText(rtbArticle->selText());
        lvwSynonyms->clear();
        txtDisplaySyn->setPlainText(shown);
        // Adding a synonym is only offered when the shown text has no space, that is, for a single
        // word rather than a phrase.
        imgAddSyn->setEnabled(!shown.contains(QLatin1Char(' ')));
        FillSynonymView(shown.trimmed());
        tickStoredOptions();
    }
    showWordDensity();
    // The selection then collapses to a zero-length caret; for any button other than the left one
    // the caret goes to index 0.
    rtbArticle->select(caret, 0);
    SetVerticalScrollPos(scroll);
}

void frmSpinner::rtbArticle_MouseUp(Qt::MouseButton, int charIndex)
{
    if (!rtbArticle->locked() || rtbArticle->selLength() == 0)
        return;
    // The drag is measured from the occurrence the mouse-down picked.
    const auto phrase = OccurrencePicking::dragged(*rtbArticle, charIndex, { iOccurStart, iOccurEnd });
    iOccurStart = phrase.start;
    iOccurEnd = phrase.end;
    selectOccurrence();
    txtDisplaySyn->setPlainText(rtbArticle->selText());
    lvwSynonyms->clear();
    FillSynonymView(rtbArticle->selText().trimmed());
    tickStoredOptions();
}

void frmSpinner::selectOccurrence()
{
    // The stored start is one past the selection index, so start 5 and end 9 select 4 characters
    // from index 4.
    rtbArticle->select(iOccurStart - 1, iOccurEnd - iOccurStart);
}

QString frmSpinner::occurrenceKey() const
{
    // The key takes the end as inclusive, one less than the stored end.
    return SpinnerColors::occurrenceKey(iOccurStart, iOccurEnd - 1);
}

// Ticks, from code, the rows of the options stored for the current occurrence.
void frmSpinner::tickStoredOptions()
{
    for (const QString& value : modSynonyms::GetSynonymList(modSynonyms::storePath(), occurrenceKey())) {
        for (int i = 0; i < lvwSynonyms->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = lvwSynonyms->topLevelItem(i);
            if (row->text(1) == value.trimmed())
                setRowTicked(row, true);
        }
    }
}

void frmSpinner::showWordDensity()
{
    const int finds = OccurrencePicking::wholeWordCount(*rtbArticle, txtDisplaySyn->toPlainText());
    // The density label is only updated when a percentage comes back; otherwise it keeps its
    // previous text.
    if (const auto shown = ArticleMeasures::percentage(finds, ArticleMeasures::shownTotal(lblTotalWords->text())))
        lblWordDensity->setText(*shown);
}
