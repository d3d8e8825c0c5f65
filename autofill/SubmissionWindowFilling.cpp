/*
 * Adapts the submission window for the filling code by forwarding to its automatic-mode flag, its
 * directory list and its click handlers. The list columns are fixed here: the icon goes in 12, the
 * last-submitted date in 6, and the name is read from subitem 2.
 */
#include "autofill/SubmissionWindowFilling.h"

#include "autofill/AutoSubmissionWindow.h"
#include "autofill/FormFilling.h"
#include "platform/WebBrowser.h"

SubmissionWindowFilling::SubmissionWindowFilling(AutoSubmissionWindow& window, std::function<void()> showCompleted)
    : m_window(window)
    , m_showCompleted(std::move(showCompleted))
{
}

bool SubmissionWindowFilling::automaticMode() const
{
    return m_window.boolAuto;
}

void SubmissionWindowFilling::setAutomaticMode(bool on)
{
    m_window.boolAuto = on;
}

void SubmissionWindowFilling::setSelectedRowIcon(const QString& icon)
{
    // selectedRow is negative when no row is selected, and then nothing changes.
    const int row = m_window.directoryList().selectedRow();
    if (row >= 0)
        m_window.directoryList().setReportIcon(row, 12, icon);
}

void SubmissionWindowFilling::setSelectedRowLastSubmitted(const QString& date)
{
    const int row = m_window.directoryList().selectedRow();
    if (row >= 0)
        m_window.directoryList().setText(row, 6, date);
}

void SubmissionWindowFilling::HTML_Click()
{
    m_window.HTML_Click();
}

void SubmissionWindowFilling::showCompleted()
{
    // With an empty callback this does nothing.
    if (m_showCompleted)
        m_showCompleted();
}

int SubmissionWindowFilling::rowCount() const
{
    return m_window.directoryList().count();
}

QString SubmissionWindowFilling::rowDirectoryName(int row) const
{
    return m_window.directoryList().row(row).subItem(2).text;
}

void SubmissionWindowFilling::setRowIcon(int row, const QString& icon)
{
    m_window.directoryList().setReportIcon(row, 12, icon);
}

void SubmissionWindowFilling::selectRow(int row)
{
    // Clearing first leaves the given row as the only selection.
    m_window.directoryList().clearSelection();
    m_window.directoryList().setSelected(row, true);
}

void SubmissionWindowFilling::ListView1_DblClick()
{
    m_window.ListView1_DblClick();
}

bool SubmissionWindowFilling::fillingBusy() const
{
    // Busy while the browser loads or a filling run works; with no filling object, only the
    // browser counts.
    return m_window.browser().Busy() || (m_filling && m_filling->isBusy());
}
