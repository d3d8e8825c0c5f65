// The writer's sentence list, sub-topic list and article preview handlers.
#include "writer/Mirelda.h"

#include "platform/Messages.h"
#include "platform/RichTextBox.h"
#include "platform/RichTextView.h"
#include "writer/ArticlePreview.h"
#include "writer/PageText.h"
#include "writer/Repeats.h"
#include "writer/SentenceList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// Renaming a sub-topic in place: the new text replaces the old only when the window accepts it.
class SubTopicEditDelegate final : public QStyledItemDelegate {
public:
    // The list is the delegate's Qt parent, so the delegate is deleted with the list; the writer
    // is kept only to ask whether an edit is accepted.
    SubTopicEditDelegate(Mirelda* writer, QTreeWidget* list)
        : QStyledItemDelegate(list)
        , m_writer(writer)
        , m_list(list)
    {
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        // The writer is asked before the model is written, so the edited item still holds its old
        // name during the duplicate scan. When the answer is no, the model is never written and
        // the item keeps its old text.
        if (m_writer->lvSubTopicKeyword_AfterLabelEdit(m_list->topLevelItem(index.row()), text))
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Not owned; it decides every rename through lvSubTopicKeyword_AfterLabelEdit.
    Mirelda* m_writer;
    QTreeWidget* m_list;
};

// The mark of a sub-topic whose sentences went into the preview.
constexpr int SmallIconRole = Qt::UserRole;

} // namespace

// Wires the sentence list, the sub-topic list and the preview to their handlers and pop-up menus.
// Every control and menu item it names must already exist, because each one is used without a null
// test.
void Mirelda::connectListHandlers()
{
    // The press toggles the row's tick first, and the click handler runs second, so the link, the
    // row colours and the sentence box all see the new tick.
    connect(lstSentence, &SentenceList::rowLeftPressed, this, [this] {
        lstSentence_LeftPress();
        lstSentence_Click();
    });
    // The keys tick and untick the highlighted row, also right after a sub-topic click: the rule
    // of that first press (only the top visible row stays ticked) would drop the row unseen.
    connect(lstSentence, &SentenceList::rowKeyPressed, this, [this] {
        blnLvSubTopicKeyword = false;
        lstSentence_LeftPress();
        lstSentence_Click();
    });
    // The point goes straight to popup, which takes screen coordinates, so rightPressed must
    // deliver a global position.
    connect(lstSentence, &SentenceList::rightPressed, this, [this](QPoint at) {
        EnableSentenceMenu();
        mnuPopUp->popup(at);
    });
    // These two commands are the only code here that sets the all-checked flag. EnableSentenceMenu
    // reads the flag to grey out Select All.
    connect(mnuPopUpSelectAll, &QAction::triggered, this, [this] {
        lstSentence->setAllChecked(true);
        blnAllSentencesChecked = true;
    });
    connect(mnuPopUpUnselectAll, &QAction::triggered, this, [this] {
        lstSentence->setAllChecked(false);
        blnAllSentencesChecked = false;
    });
    connect(mnuPopUpDeleteSentence, &QAction::triggered, this, &Mirelda::mnuPopUpDeleteSentence_Click);
    connect(mnuPopUpCopyToSubTopic, &QAction::triggered, this, &Mirelda::imgtransferSelected_Click);

    // The list takes ownership of the delegate, so it outlives no list.
    lvSubTopicKeyword->setItemDelegate(new SubTopicEditDelegate(this, lvSubTopicKeyword));
    // Every sub-topic can be renamed in place, whoever added it.
    connect(lvSubTopicKeyword->model(), &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex&, int first, int last) {
            // rowsInserted gives an inclusive range of new top-level rows. For example, two items
            // appended to a list of three report first 3 and last 4, and both of them become
            // editable.
            for (int i = first; i <= last; ++i) {
                QTreeWidgetItem* item = lvSubTopicKeyword->topLevelItem(i);
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            }
        });
    connect(lvSubTopicKeyword, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // This is the same busy test as lvSubTopicKeyword_Click: while imgResearch is disabled,
        // the sub-topic menu does not open.
        if (!imgResearch->isEnabled())
            return;
        EnableSubTopicMenu();
        // The request's point is relative to the viewport, so it is mapped to screen coordinates
        // before the menu is placed.
        mnuPopUp4->popup(lvSubTopicKeyword->viewport()->mapToGlobal(at));
    });
    connect(
        mnuPopUp4NewSearchWithSelectedSubTopic, &QAction::triggered, this, &Mirelda::newSearchWithSubTopicRequested);
    connect(mnuPopUp4FurtherSearchWithSelectedSubTopic, &QAction::triggered, this,
        &Mirelda::furtherSearchWithSubTopicRequested);
    connect(
        mnuPopUp4DeleteSelectedSubTopic, &QAction::triggered, this, &Mirelda::mnuPopUp4DeleteSelectedSubTopic_Click);

    // mousePressed carries no position, so the menu opens at the cursor. Only the right button
    // opens it.
    connect(rtbTextPreviewView, &RichTextView::mousePressed, this, [this](Qt::MouseButton button) {
        if (button != Qt::RightButton)
            return;
        EnablePreviewMenu();
        mnuPopUp3->popup(QCursor::pos());
    });
    // The clipboard receives ArticlePreview::PublishedText of the preview, not the preview's raw
    // text.
    connect(mnuPopUp3CopyToClipBoard, &QAction::triggered, this,
        [this] { QApplication::clipboard()->setText(ArticlePreview::PublishedText(rtbTextPreview->text())); });
}

// --- Sentence list ---

void Mirelda::clearSourceLink()
{
    // Dropping the pointing-hand cursor leaves the empty label looking unclickable.
    txtGetURLSentence->setText(QString());
    txtGetURLSentence->unsetCursor();
}

void Mirelda::showSourceLink(int row)
{
    // A row with no matching entry in colSentenceUrls leaves the label as it was.
    if (row < 0 || row >= colSentenceUrls.size())
        return;
    txtGetURLSentence->setText(colSentenceUrls.at(row));
    txtGetURLSentence->setCursor(Qt::PointingHandCursor);
}

// Toggles the tick of the current row and shows or clears its source link, apart from the one-time
// rule after a sub-topic click.
void Mirelda::lstSentence_LeftPress()
{
    const int row = lstSentence->currentRow();
    if (row < 0)
        return;
    if (blnLvSubTopicKeyword) {
        // The first press after a sub-topic click keeps only the top visible row checked.
        lstSentence->setChecked(row, true);
        // The row at viewport point (0, 0) is the top visible row. After lvSubTopicKeyword_Click
        // has scrolled to row 0, a press on row 0 stays ticked, while a press on row 4 ends
        // unticked with the link cleared. This branch shows no link itself; lstSentence_Click,
        // which the press handlers run next, does.
        if (row != lstSentence->indexAt(QPoint(0, 0)).row()) {
            lstSentence->setChecked(row, false);
            clearSourceLink();
        }
        // The rule applies to one press only; later presses toggle normally.
        blnLvSubTopicKeyword = false;
    } else if (lstSentence->isChecked(row)) {
        lstSentence->setChecked(row, false);
        clearSourceLink();
    } else {
        lstSentence->setChecked(row, true);
        showSourceLink(row);
    }
}

void Mirelda::lstSentence_Click()
{
    // The flag is recomputed below from the real ticks; it is reset here so it is never left from
    // an earlier state.
    blnAnySentenceChecked = false;
    const int row = lstSentence->currentRow();
    if (row >= 0 && row < colSentenceUrls.size()) {
        showSourceLink(row);
        txtGetURLSentence->setToolTip(colSentenceUrls.at(row));
    }
    // Without a current row, the colouring and the first highlight are skipped.
    if (row >= 0) {
        lstSentence->ColourSentenceRows();
        lstSentence->HighlightCheckedSentences();
    }
    blnAnySentenceChecked = !lstSentence->checkedRows().isEmpty();
    // The box shows the current row only while some row is checked.
    rtbCompleteSentence->setText(blnAnySentenceChecked && row >= 0 ? lstSentence->sentence(row) : QString());
    // This runs whatever the row, so checked rows stay highlighted even with no current row.
    lstSentence->HighlightCheckedSentences();
}

void Mirelda::EnableSentenceMenu()
{
    // blnAnySentenceChecked comes from lstSentence_Click and GetSentencesForSubTopic, so the three
    // check-dependent items follow the last of those runs.
    const bool current = lstSentence->currentRow() >= 0;
    mnuPopUpSelectAll->setEnabled(current && !blnAllSentencesChecked);
    for (QAction* item : { mnuPopUpUnselectAll, mnuPopUpDeleteSentence, mnuPopUpCopyToSubTopic })
        item->setEnabled(current && blnAnySentenceChecked);
}

void Mirelda::mnuPopUpDeleteSentence_Click()
{
    if (Messages::askYesNo(QStringLiteral("Do you want to delete all the selected sentences?"))) {
        DeleteCheckedSentences(lstSentence);
        rtbCompleteSentence->setText(QString());
    }
    // The rows are recoloured even when the user answers no.
    lstSentence->ColourSentenceRows();
    lstSentence->HighlightCheckedSentences();
}

void Mirelda::DeleteCheckedSentences(SentenceList* list)
{
    const QList<int> checked = list->checkedRows();
    if (checked.isEmpty()) {
        Messages::showOk(list->count() == 0
                ? QStringLiteral("No Sentence Found. Please research a keyword to fill the sentence list.")
                : QStringLiteral("No sentence is checked. Please check the sentences to delete."));
        return;
    }
    // Rows are removed from the end back to the start, so the earlier indices stay valid. With
    // checked rows [2, 5], row 5 goes first and index 2 still names the same sentence. This holds
    // only if checkedRows returns its rows in ascending order.
    for (auto row = checked.crbegin(); row != checked.crend(); ++row) {
        delete list->takeItem(*row);
        // Only rows that have an address entry lose one, which keeps entry i paired with row i.
        if (*row < colSentenceUrls.size())
            colSentenceUrls.removeAt(*row);
    }
}

// Matching is a case-insensitive substring test, and each match is prefixed with a space. For
// example, "tea" matches "Green tea." and "STEAM rises", which gives " Green tea. STEAM rises". An
// empty keyword matches every row. Ticks already on other rows are kept; lvSubTopicKeyword_Click
// clears them first.
QString Mirelda::GetSentencesForSubTopic(const QString& SelectedKeyword)
{
    // The sub-topic is plain text (it comes from web pages and project files), never a pattern.
    blnAnySentenceChecked = false;
    QString result;
    QList<int> matching;
    for (int row = 0; row < lstSentence->count(); ++row) {
        if (lstSentence->sentence(row).contains(SelectedKeyword, Qt::CaseInsensitive)) {
            result += u' ' + lstSentence->sentence(row);
            matching.append(row);
        }
    }
    lstSentence->setRowsChecked(matching, true);
    blnAnySentenceChecked = !matching.isEmpty();
    lstSentence->HighlightCheckedSentences();
    return result;
}

void Mirelda::Redundancy(SentenceList* list1)
{
    // Sentences are compared case-sensitively. The returned rows are removed from the last one
    // back to the first, each with its address, so the lower indices stay valid.
    const QList<qsizetype> repeats = laterRepeats(list1->sentences(), Qt::CaseSensitive);
    for (auto row = repeats.crbegin(); row != repeats.crend(); ++row) {
        delete list1->takeItem(int(*row));
        if (*row < colSentenceUrls.size())
            colSentenceUrls.removeAt(*row);
    }
}

// --- Sub-topic list ---

QTreeWidgetItem* Mirelda::selectedSubTopic() const
{
    return lvSubTopicKeyword->currentItem();
}

void Mirelda::RedundancyInListView(QTreeWidget* ListView1)
{
    QStringList texts;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        texts.append(ListView1->topLevelItem(i)->text(0));
    // Sub-topics are compared case-insensitively, unlike sentences, so "Tea" and "tea" count as
    // repeats here.
    const QList<qsizetype> repeats = laterRepeats(texts, Qt::CaseInsensitive);
    for (auto i = repeats.crbegin(); i != repeats.crend(); ++i)
        delete ListView1->takeTopLevelItem(int(*i));
}

void Mirelda::imgAddCustomSubTopic_Click()
{
    const QString text = txtAddCustomSubTopic->text();
    // The emptiness test uses trimmed text, but the item is added with the text exactly as typed.
    if (PageText::trimSpaces(text).isEmpty()) {
        Messages::showOk(QStringLiteral("Please enter topic."));
        txtAddCustomSubTopic->setFocus();
        return;
    }
    new QTreeWidgetItem(lvSubTopicKeyword, { text });
    // A single item cannot repeat, so the scan is skipped.
    if (lvSubTopicKeyword->topLevelItemCount() > 1)
        RedundancyInListView(lvSubTopicKeyword);
    txtAddCustomSubTopic->setText(QString());
}

bool Mirelda::lvSubTopicKeyword_AfterLabelEdit(QTreeWidgetItem* item, const QString& NewString)
{
    Q_UNUSED(item) // the edited item still carries its old text while it is compared
    bool rejected = false;
    // A name for which CheckSpaces returns an empty string is refused.
    if (CheckSpaces(NewString).isEmpty()) {
        Messages::showOk(QStringLiteral("Please remove all blank spaces to proceed."));
        rejected = true;
    }
    // The comparison is exact and case-sensitive. Because the item still carries its old text,
    // committing an unchanged name is refused as a duplicate. Both messages can appear for the
    // same edit.
    for (int i = 0; i < lvSubTopicKeyword->topLevelItemCount(); ++i) {
        if (lvSubTopicKeyword->topLevelItem(i)->text(0) == NewString) {
            Messages::showOk(QStringLiteral("This subtopic already exists. Please enter another one."));
            rejected = true;
            break;
        }
    }
    return !rejected;
}

void Mirelda::lvSubTopicKeyword_Click()
{
    if (!imgResearch->isEnabled()) // a research run is under way
        return;
    // This makes the next left press in the sentence list follow the top-row rule.
    blnLvSubTopicKeyword = true;
    if (lstSentence->count() > 0) {
        lstSentence->setCurrentRow(0);
        lstSentence->scrollToItem(lstSentence->item(0)); // also when it was current already
        // This refresh runs before the ticks are cleared, so its checked flag is stale until
        // GetSentencesForSubTopic resets it.
        lstSentence_Click();
    }
    // Clearing happens here, so the sub-topic's matches are the only checked rows afterwards.
    lstSentence->setAllChecked(false);
    QTreeWidgetItem* selected = selectedSubTopic();
    if (lvSubTopicKeyword->topLevelItemCount() == 0 || !selected)
        return;
    // The box shows the joined matching sentences, not the current row.
    rtbCompleteSentence->setText(GetSentencesForSubTopic(selected->text(0)));
}

void Mirelda::EnableSubTopicMenu()
{
    const bool enable = lvSubTopicKeyword->topLevelItemCount() > 0 && selectedSubTopic();
    for (QAction* item : { mnuPopUp4NewSearchWithSelectedSubTopic, mnuPopUp4FurtherSearchWithSelectedSubTopic,
             mnuPopUp4DeleteSelectedSubTopic })
        item->setEnabled(enable);
}

void Mirelda::mnuPopUp4DeleteSelectedSubTopic_Click()
{
    // With no current item, this deletes a null pointer, which does nothing.
    delete selectedSubTopic();
}

// --- Article preview ---

void Mirelda::imgtransferSelected_Click()
{
    QTreeWidgetItem* selected = selectedSubTopic();
    const QString sub = selected ? PageText::trimSpaces(selected->text(0)) : QString();
    // The checks run in a fixed order: an empty list is reported before a missing sub-topic, which
    // is reported before missing ticks.
    if (lstSentence->count() == 0) {
        Messages::showOk(QStringLiteral("No Sentence Found. Please research a keyword to fill the sentence list."));
        return;
    }
    if (sub.isEmpty()) {
        Messages::showOk(QStringLiteral("Please select a subtopic to proceed."));
        return;
    }
    if (lstSentence->checkedRows().isEmpty()) {
        Messages::showOk(
            QStringLiteral("No sentence is checked. Please check the sentences to add under the subtopic."));
        return;
    }
    // The role value and the icon mark the sub-topic as used in the preview.
    selected->setData(0, SmallIconRole, 1);
    selected->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    // The preview is built from the ticks before they are cleared below; the word count follows
    // the new text.
    PreviewArticle();
    WordCountPreviewArticle();
    lstSentence->setAllChecked(false);
}

void Mirelda::PreviewArticle()
{
    QStringList sentences;
    // Sentences go in the order checkedRows returns them. An absent sub-topic is passed as an
    // empty name.
    for (int row : lstSentence->checkedRows())
        sentences.append(lstSentence->sentence(row));
    QTreeWidgetItem* selected = selectedSubTopic();
    rtbTextPreview->setText(
        ArticlePreview::PreviewArticle(rtbTextPreview->text(), selected ? selected->text(0) : QString(), sentences));
}

void Mirelda::WordCountPreviewArticle()
{
    // An unchanged text is left alone, so that the caret stays where the user put it.
    const QString counted = ArticlePreview::WordCountPreviewArticle(rtbTextPreview->text());
    if (counted != rtbTextPreview->text())
        rtbTextPreview->setText(counted);
}

void Mirelda::EnablePreviewMenu()
{
    // Copying is offered only when the preview has text other than spaces.
    mnuPopUp3CopyToClipBoard->setEnabled(!PageText::trimSpaces(rtbTextPreview->text()).isEmpty());
}
