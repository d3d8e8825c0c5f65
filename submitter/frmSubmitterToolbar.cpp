// The picture buttons' rollovers and the pane splitter of the submitter window.

#include "submitter/frmSubmitter.h"

#include "platform/PlainText.h"
#include "platform/Twips.h"
#include "submitter/DirectoryListModel.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>
#include <QWebEngineView>

// Keeps the picture buttons' rollover pictures, drags the splitter band between the browser and
// the list, and routes events of the splitter frame, the list's viewport, the list itself and
// Image1 through one event filter to their handlers. rollOver lights one button and puts the
// others back; resetRollovers puts all back on a mouse move over the window or Image1. The
// splitter drags only between a press and a release on frameUp, and each step the band accepts
// moves the browser, list and frames, all in twips.
void frmSubmitter::rollOver(PictureButton* button)
{
    for (const Rollover& entry : std::as_const(m_buttons)) {
        if (entry.button == button)
            entry.button->setPicture(entry.rollover);
    }
    if (button == imgReportLink)
        ReportLinkLit = true;
    for (const Rollover& entry : std::as_const(m_buttons)) {
        if (entry.button != button)
            entry.button->setPicture(entry.normal);
    }
}

void frmSubmitter::resetRollovers()
{
    // Every other button always gets its normal picture; imgReportLink gets it only when rollOver
    // lit it, and the flag is then cleared.
    for (const Rollover& entry : std::as_const(m_buttons)) {
        if (entry.button != imgReportLink)
            entry.button->setPicture(entry.normal);
        else if (ReportLinkLit)
            entry.button->setPicture(entry.normal);
    }
    ReportLinkLit = false;
}

void frmSubmitter::mouseMoveEvent(QMouseEvent* event)
{
    resetRollovers();
    QWidget::mouseMoveEvent(event);
}

void frmSubmitter::frameUp_MouseDown()
{
    SplitterDragging = true;
}

void frmSubmitter::frameUp_MouseUp()
{
    SplitterDragging = false;
}

void frmSubmitter::frameUp_MouseMove(int yTwips)
{
    if (!SplitterDragging)
        return;
    // The band decides whether the new y moves it; geometry is set only when it does.
    if (m_band.dragStep(yTwips))
        applyBand();
}

void frmSubmitter::applyBand()
{
    // With no browser the list and frames are still placed; the list's top stays at 1660 twips and
    // only its height follows the band.
    if (WebBrowser1)
        WebBrowser1->setGeometry(Twips::rect(75, m_band.browserTop, 15180, m_band.browserHeight));
    ListView1->setGeometry(Twips::rect(75, 1660, 15180, m_band.listHeight));
    Frame1->move(Twips::toPixels(75), Twips::toPixels(m_band.frame1Top));
    frameDown->move(Twips::toPixels(75), Twips::toPixels(m_band.frameDownTop));
    frameUp->move(Twips::toPixels(75), Twips::toPixels(m_band.frameUpTop));
}

void frmSubmitter::listViewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        ListView1_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex under = ListView1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A release outside any row passes -1, which ListView1_MouseUp's range check ignores.
        ListView1_MouseUp(under.isValid() ? under.row() : -1, under.column());
    } else if (event->type() == QEvent::Resize) {
        showEmptyListNotice();
    }
}

// From the keyboard: Tab onto the list highlights a row when none is, the arrows move the
// highlight, and Enter opens the highlighted directory as a double click does.
bool frmSubmitter::listKeyboardEvent(QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a Tab or Backtab entry with nothing selected and at least one row makes row 0
        // current; the focus event still goes on to the view.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && selectedRow() < 0 && rowCount() > 0)
            ListView1->setCurrentIndex(m_model->index(0, 1));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter with no selected row is left to the view.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || selectedRow() < 0)
        return false;
    ListView1_DblClick();
    // The key is consumed so the view does not handle Enter as well.
    return true;
}

bool frmSubmitter::eventFilter(QObject* watched, QEvent* event)
{
    // While the window is being destroyed, every event passes on before any watched widget is
    // compared.
    if (m_destroying)
        return false;
    if (watched == frameUp) {
        if (event->type() == QEvent::MouseButtonPress)
            frameUp_MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            frameUp_MouseUp();
        else if (event->type() == QEvent::MouseMove)
            frameUp_MouseMove(Twips::fromPixels(int(static_cast<QMouseEvent*>(event)->position().y())));
    } else if (watched == ListView1->viewport()) {
        // The mouse handlers run first, so a ToolTip event finds the text the last move over a
        // cell left in m_listToolTip.
        listViewportEvent(event);
        // The tooltip is the cell's own text or tag, or none.
        if (event->type() == QEvent::ToolTip) {
            // Cells hold catalogue texts: shown as they stand, never as markup.
            QToolTip::showText(
                static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(m_listToolTip), ListView1->viewport());
            // Consumed so the view shows no tooltip of its own.
            return true;
        }
    } else if (watched == ListView1) {
        if (listKeyboardEvent(event))
            return true;
    } else if (watched == Image1 && event->type() == QEvent::MouseMove) {
        resetRollovers();
    }
    return QWidget::eventFilter(watched, event);
}
