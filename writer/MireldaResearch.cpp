/*
 * Connects the writer window to a ResearchRun and gives the run access to the window's controls.
 * The constructor creates the run from this adapter, the window's Timer1 and a connection-type
 * query, then routes the window's research, sub-topic search and stop commands to the run's slots.
 * The other methods read and write the keyword, the sentence and sub-topic lists, the option
 * ticks, the progress bar and the research lock. Saving, starting a new project and the
 * unsaved-changes test use the callbacks from setProjectCommands when they are set, and otherwise
 * fall back to the window's signals or the sentence count.
 */
#include "writer/MireldaResearch.h"

#include "store/ConnectionCheck.h"
#include "writer/Mirelda.h"
#include "writer/ResearchRun.h"
#include "writer/SentenceList.h"
#include "writer/frmSearchComplete.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTreeWidget>

// The window is the Qt parent, so this adapter is deleted with it; the run is parented to the
// adapter.
MireldaResearch::MireldaResearch(Mirelda& window)
    : QObject(&window)
    , m_window(window)
    , m_run(new ResearchRun(
          *this, *window.Timer1,
          [] {
              // kind receives the connection's description and is discarded; only the return value
              // is passed on.
              QString kind;
              return Store::GetConnectionType(kind);
          },
          this))
{
    connect(&window, &Mirelda::researchRequested, m_run, &ResearchRun::researchClick);
    connect(&window, &Mirelda::furtherSearchWithSubTopicRequested, m_run, &ResearchRun::furtherSearch);
    connect(&window, &Mirelda::newSearchWithSubTopicRequested, m_run, &ResearchRun::newSearch);
    connect(window.imgStop, &PictureButton::clicked, m_run, &ResearchRun::stop);
}

// The writer unloads the notice when it goes.
MireldaResearch::~MireldaResearch()
{
    // The notice is created without a parent, so this is the only place it is deleted.
    delete m_notice;
}

void MireldaResearch::setProjectCommands(
    std::function<bool()> save, std::function<void()> newProject, std::function<bool()> hasUnsavedChanges)
{
    // Any of the three may be empty, in which case hasUnsavedChanges, saveProject and newProject
    // use their fallbacks.
    m_save = std::move(save);
    m_newProject = std::move(newProject);
    m_hasUnsavedChanges = std::move(hasUnsavedChanges);
}

QString MireldaResearch::keyword() const
{
    return m_window.txtSearchKeyword->text();
}

void MireldaResearch::setKeyword(const QString& text)
{
    m_window.txtSearchKeyword->setText(text);
}

void MireldaResearch::focusKeyword()
{
    m_window.txtSearchKeyword->setFocus();
}

int MireldaResearch::sentenceRowCount() const
{
    return m_window.lstSentence->count();
}

void MireldaResearch::appendSentences(const QList<ListedSentence>& rows)
{
    for (const ListedSentence& row : rows) {
        m_window.lstSentence->addSentence(row.sentence);
        // Each address is appended together with its sentence, keeping entry i paired with row i.
        m_window.colSentenceUrls.append(row.url);
    }
    // Repeats are removed across the whole list, including rows from earlier runs, and their
    // addresses go with them.
    m_window.Redundancy(m_window.lstSentence);
    m_window.lstSentence->ColourSentenceRows();
}

void MireldaResearch::selectFirstSentence()
{
    m_window.lstSentence->setCurrentRow(0);
    m_window.lstSentence_Click();
}

QStringList MireldaResearch::subTopics() const
{
    QStringList entries;
    for (int i = 0; i < m_window.lvSubTopicKeyword->topLevelItemCount(); ++i)
        entries.append(m_window.lvSubTopicKeyword->topLevelItem(i)->text(0));
    return entries;
}

void MireldaResearch::setSubTopics(const QStringList& entries)
{
    // An unchanged list is left alone, so the current item and the preview marks survive.
    if (entries == subTopics())
        return;
    QTreeWidget* list = m_window.lvSubTopicKeyword;
    list->clear();
    for (const QString& entry : entries) {
        auto* item = new QTreeWidgetItem(list, { entry });
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

QString MireldaResearch::selectedSubTopic() const
{
    const QTreeWidgetItem* item = m_window.lvSubTopicKeyword->currentItem();
    return item ? item->text(0) : QString();
}

void MireldaResearch::markSubTopicSearch()
{
    // The next left press in the sentence list then follows the top-row rule.
    m_window.blnLvSubTopicKeyword = true;
}

LanguageTicks MireldaResearch::languageTicks() const
{
    // The Language menu's items stand in the order of ResearchLanguage.
    LanguageTicks ticks;
    const QList<QAction*> items = m_window.languageItems();
    // Index i becomes ResearchLanguage(i). If the first and third items are ticked, the result
    // holds ResearchLanguage(0) and ResearchLanguage(2).
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i)->isChecked())
            ticks.append(ResearchLanguage(i));
    }
    return ticks;
}

int MireldaResearch::sentenceLimit() const
{
    // The Maximum item is not read; the limit comes only from the other two ticks.
    return ::sentenceLimit(
        m_window.mnuOptionsNumberOfResults100->isChecked(), m_window.mnuOptionsNumberOfResults200->isChecked());
}

void MireldaResearch::setResearchPicture(const QString& imageFile)
{
    m_window.imgResearch->setPicture(imageFile);
}

void MireldaResearch::enableResearch()
{
    m_window.imgResearch->setEnabled(true);
}

void MireldaResearch::setStopEnabled(bool enabled)
{
    m_window.imgStop->setEnabled(enabled);
}

void MireldaResearch::clearResearchHover()
{
    m_window.blnResearchHover = false;
}

namespace {

// Disables every widget of `top`'s window but `kept` and the widgets that hold it, and returns
// the ones it disabled. A widget already disabled on its own is left out, so that enabling the
// returned ones gives back exactly what was there.
QList<QPointer<QWidget>> disableAllBut(QWidget* kept, QWidget* top)
{
    QList<QPointer<QWidget>> disabled;
    // The walk goes up from kept. For example, with imgStop inside the writer inside the main
    // window, imgStop's siblings are disabled first, then the writer's siblings. It stops at top
    // or at a widget without a parent.
    for (QWidget* held = kept; held != top && held->parentWidget(); held = held->parentWidget()) {
        for (QObject* child : held->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            // Separate windows are skipped. WA_ForceDisabled marks a widget disabled in its own
            // right.
            if (!sibling || sibling == held || sibling->isWindow() || sibling->testAttribute(Qt::WA_ForceDisabled))
                continue;
            sibling->setEnabled(false);
            disabled.append(sibling);
        }
    }
    return disabled;
}

} // namespace

void MireldaResearch::lockForResearch(bool locked)
{
    // LockAllControl runs first. When locking, the writer is then re-enabled, because imgStop
    // cannot take clicks inside a disabled parent.
    m_window.LockAllControl(&m_window, locked);
    if (locked) {
        // Nothing takes input while the pages come in but the stop button, shown for the
        // fetch: the writer and the main window stay enabled only as its holders.
        m_window.setEnabled(true);
        // Guarded pointers let the unlock step skip widgets deleted during the run.
        m_lockedForResearch = disableAllBut(m_window.imgStop, m_window.window());
        m_window.imgStop->show();
        return;
    }
    // Unlocking re-enables only the widgets this lock disabled.
    for (const QPointer<QWidget>& widget : std::as_const(m_lockedForResearch)) {
        if (widget)
            widget->setEnabled(true);
    }
    m_lockedForResearch.clear();
    m_window.imgStop->hide();
}

void MireldaResearch::showProgress(bool shown)
{
    m_window.shapeProgressBar->setVisible(shown);
    m_window.ProgressBar1->setVisible(shown);
    // Hiding also hides the status label and clears the text; showing leaves both as they are.
    if (!shown) {
        m_window.lblProgressBarStatus->setVisible(false);
        m_window.lblProgressBar->setText(QString());
    }
}

void MireldaResearch::setProgress(int value, const QString& label)
{
    m_window.ProgressBar1->setValue(value);
    m_window.lblProgressBar->setText(label);
}

bool MireldaResearch::hasUnsavedChanges() const
{
    // Without a callback, any sentence row counts as unsaved work.
    return m_hasUnsavedChanges ? m_hasUnsavedChanges() : sentenceRowCount() > 0;
}

bool MireldaResearch::saveProject()
{
    if (m_save)
        return m_save();
    // Without a callback, the signal is emitted and the save is reported as successful.
    emit m_window.saveProjectRequested();
    return true;
}

void MireldaResearch::newProject()
{
    if (m_newProject)
        m_newProject();
    else
        emit m_window.newProjectRequested();
}

void MireldaResearch::showCompletionNotice()
{
    // A notice still on screen goes on with its slide; a new one starts at the corner.
    if (!m_notice)
        m_notice = new frmSearchComplete;
    m_notice->show();
}
