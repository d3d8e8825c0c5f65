/*
 * Moves project state between a ProjectState and the controls and fields of the writer (Mirelda)
 * and spinner (frmSpinner) windows. Rich text boxes are turned into RTF with Rtf::write and back
 * with Rtf::read. The collect methods fill a ProjectState from the windows. The apply methods push
 * one back, and for the subtopic rows, sentences and sentence URLs they add to what the windows
 * already hold rather than replacing it.
 */
#include "shell/MainWorkspace.h"

#include "platform/RichTextBox.h"
#include "platform/Rtf.h"
#include "spinner/frmSpinner.h"
#include "writer/Mirelda.h"
#include "writer/SentenceList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

void setRtf(RichTextBox& box, const QString& rtf)
{
    // Rtf::read splits the RTF into plain text and formats, which the box takes together.
    const Rtf::RichText rich = Rtf::read(rtf);
    box.setRichText(rich.text, rich.formats);
}

QString rtfOf(const RichTextBox& box)
{
    return Rtf::write(box.text(), box.formats());
}

} // namespace

MainWorkspace::MainWorkspace(Mirelda& writer, frmSpinner& spinner)
    : m_writer(writer)
    , m_spinner(spinner)
{
}

RichTextBox& MainWorkspace::preview()
{
    return *m_writer.rtbTextPreview;
}

int MainWorkspace::sentenceRowCount() const
{
    return m_writer.lstSentence->count();
}

void MainWorkspace::collectWriter(ProjectState& project) const
{
    // Only column 0 of each top-level row is kept, in row order.
    for (int i = 0; i < m_writer.lvSubTopicKeyword->topLevelItemCount(); ++i)
        project.subTopics.append(m_writer.lvSubTopicKeyword->topLevelItem(i)->text(0));
    project.searchKeyword = m_writer.txtSearchKeyword->text();
    project.previewRtf = rtfOf(*m_writer.rtbTextPreview);
    project.sentences = m_writer.lstSentence->sentences();
    project.sentenceUrls = m_writer.colSentenceUrls;
}

void MainWorkspace::applyWriter(const ProjectState& project)
{
    for (const QString& subTopic : project.subTopics)
        new QTreeWidgetItem(m_writer.lvSubTopicKeyword, QStringList { subTopic });
    // An absent keyword leaves the field as it stands; a present empty one clears it.
    if (project.searchKeyword)
        m_writer.txtSearchKeyword->setText(*project.searchKeyword);
    for (const QString& sentence : project.sentences)
        m_writer.lstSentence->addSentence(sentence);
    // Coloured once, after every row is in.
    m_writer.lstSentence->ColourSentenceRows();
    // Appended, not assigned: URLs already held stay in front of the project's.
    m_writer.colSentenceUrls += project.sentenceUrls;
    setRtf(*m_writer.rtbTextPreview, project.previewRtf);
}

void MainWorkspace::newWriterProject()
{
    m_writer.newProject();
    m_writer.blnLvSubTopicKeyword = true;
}

RichTextBox& MainWorkspace::article()
{
    return *m_spinner.rtbArticle;
}

void MainWorkspace::collectSpinner(ProjectState& project) const
{
    project.title = m_spinner.txtArticleTitle->text();
    project.articleRtf = rtfOf(*m_spinner.rtbArticle);
    project.reserved = m_spinner.strReserved;
    project.articleLocked = m_spinner.rtbArticle->locked();
    project.opAll = m_spinner.opAll->isChecked();
    project.opSelected = m_spinner.opSelected->isChecked();
    project.countPink = m_spinner.iCountPink;
    project.wordsInBlue = m_spinner.colWrdsinBlue;
    project.buffer = m_spinner.colBuffer;
}

void MainWorkspace::applySpinner(const ProjectState& project)
{
    m_spinner.txtArticleTitle->setText(project.title);
    setRtf(*m_spinner.rtbArticle, project.articleRtf); // the spinner's change handling runs
    m_spinner.strReserved = project.reserved;
    m_spinner.rtbArticle->setLocked(project.articleLocked);
    m_spinner.opAll->setChecked(project.opAll);
    m_spinner.opSelected->setChecked(project.opSelected);
    m_spinner.iCountPink = project.countPink;
    m_spinner.colWrdsinBlue = project.wordsInBlue;
    m_spinner.colBuffer = project.buffer;
}

void MainWorkspace::resetSpinner(SpinnerReset kind)
{
    // Every kind empties the synonym display, title, reserved text, pink count, change flag,
    // change caption and synonym list. All but Open also unlock the article, drop the blue words,
    // blank the total-articles caption and enable Image1 and imgPrepare. All but HandOver empty
    // the article and the word-density caption. Only NewProject resets the total-words caption to
    // zero.
    if (kind != SpinnerReset::Open) {
        m_spinner.rtbArticle->setLocked(false);
        m_spinner.colWrdsinBlue.clear();
        m_spinner.lblTotalArticles->setText(QString());
        m_spinner.Image1->setEnabled(true);
        m_spinner.imgPrepare->setEnabled(true);
    }
    m_spinner.txtDisplaySyn->setPlainText(QString());
    if (kind != SpinnerReset::HandOver)
        m_spinner.rtbArticle->setText(QString());
    m_spinner.txtArticleTitle->setText(QString());
    m_spinner.strReserved.clear();
    m_spinner.iCountPink = 0;
    m_spinner.blnArticleChange = false;
    if (kind != SpinnerReset::HandOver)
        m_spinner.lblWordDensity->setText(QString());
    if (kind == SpinnerReset::NewProject)
        m_spinner.lblTotalWords->setText(QStringLiteral("Total Words: 0"));
    m_spinner.lblChange->setText(QString());
    m_spinner.lvwSynonyms->clear();
}

QString MainWorkspace::totalWordsCaption() const
{
    return m_spinner.lblTotalWords->text();
}

void MainWorkspace::setChangeCaption(const QString& caption)
{
    m_spinner.lblChange->setText(caption);
}

void MainWorkspace::showPrepareState(bool prepared)
{
    // Prepared disables imgPrepare, enables the spin controls and shows the rollover picture;
    // unprepared does the reverse of each.
    m_spinner.imgPrepare->setEnabled(!prepared);
    // The casts give the initializer list a single element type, QWidget*.
    for (QWidget* control : { static_cast<QWidget*>(m_spinner.Image1), static_cast<QWidget*>(m_spinner.imgSpin),
             static_cast<QWidget*>(m_spinner.imgUseForAll), static_cast<QWidget*>(m_spinner.imgClearAll),
             static_cast<QWidget*>(m_spinner.txtAddSyn), static_cast<QWidget*>(m_spinner.imgAddSyn) })
        control->setEnabled(prepared);
    m_spinner.imgPrepare->setPicture(
        prepared ? QStringLiteral("btn_prepare_for_spin_rollover.bmp") : QStringLiteral("btn_prepare_for_spin.bmp"));
}
