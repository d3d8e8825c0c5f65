#include "autofill/FillTargetAdapter.h"

#include "autofill/FillTarget.h"
#include "autofill/FormFilling.h"
#include "platform/WebBrowser.h"

FillTargetAdapter::FillTargetAdapter(FillTarget& window, std::function<void()> showCompleted)
    : m_window(window)
    , m_showCompleted(std::move(showCompleted))
{
}

bool FillTargetAdapter::automaticMode() const
{
    return m_window.boolAuto;
}

void FillTargetAdapter::setAutomaticMode(bool on)
{
    m_window.boolAuto = on;
}

void FillTargetAdapter::setSelectedRowIcon(const QString& icon)
{
    const int row = m_window.directoryList().selectedRow();
    if (row >= 0)
        m_window.directoryList().setReportIcon(row, 12, icon);
}

void FillTargetAdapter::setSelectedRowLastSubmitted(const QString& date)
{
    const int row = m_window.directoryList().selectedRow();
    if (row >= 0)
        m_window.directoryList().setText(row, 6, date);
}

void FillTargetAdapter::HTML_Click()
{
    m_window.HTML_Click();
}

void FillTargetAdapter::showCompleted()
{
    if (m_showCompleted)
        m_showCompleted();
}

int FillTargetAdapter::rowCount() const
{
    return m_window.directoryList().count();
}

QString FillTargetAdapter::rowDirectoryName(int row) const
{
    return m_window.directoryList().row(row).subItem(2).text;
}

void FillTargetAdapter::setRowIcon(int row, const QString& icon)
{
    m_window.directoryList().setReportIcon(row, 12, icon);
}

void FillTargetAdapter::selectRow(int row)
{
    m_window.directoryList().clearSelection();
    m_window.directoryList().setSelected(row, true);
}

void FillTargetAdapter::ListView1_DblClick()
{
    m_window.ListView1_DblClick();
}

bool FillTargetAdapter::fillingBusy() const
{
    return m_window.browser().Busy() || (m_filling && m_filling->isBusy());
}
