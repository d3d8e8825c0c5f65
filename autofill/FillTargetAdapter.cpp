#include "autofill/FillTargetAdapter.h"

#include "autofill/FillTarget.h"
#include "autofill/FormFilling.h"

namespace Autofill {

FillTargetAdapter::FillTargetAdapter(FillTarget& target)
    : m_target(target)
{
}

QString FillTargetAdapter::currentArticleId() const
{
    return m_target.currentArticleId();
}

QString FillTargetAdapter::currentDirectoryId() const
{
    return m_target.currentDirectoryId();
}

QString FillTargetAdapter::browserLocation() const
{
    return m_target.browserLocation();
}

bool FillTargetAdapter::automaticMode() const
{
    return m_target.automaticMode();
}

void FillTargetAdapter::setAutomaticMode(bool on)
{
    m_target.setAutomaticMode(on);
}

void FillTargetAdapter::HTML_Click()
{
    m_target.HTML_Click();
}

bool FillTargetAdapter::ListView1_DblClick()
{
    return m_target.ListView1_DblClick();
}

void FillTargetAdapter::showCompleted()
{
    m_target.showCompleted();
}

bool FillTargetAdapter::fillingBusy() const
{
    return m_target.browserBusy() || (m_filling && m_filling->isBusy());
}

QString FillTargetAdapter::failureOf(int row) const
{
    // The form filling keeps what each opening got; without one nothing is known to have failed.
    return m_filling ? m_filling->outcomes().failureOf(m_target.directoryList().row(row).key) : QString();
}

QObject* FillTargetAdapter::guard()
{
    return m_target.guard();
}

int FillTargetAdapter::rowCount() const
{
    return m_target.directoryList().count();
}

qint64 FillTargetAdapter::rowDirectoryId(int row) const
{
    return m_target.directoryList().row(row).key.toLongLong();
}

void FillTargetAdapter::setRowIcon(int row, const QString& icon)
{
    m_target.directoryList().setReportIcon(row, 12, icon);
}

void FillTargetAdapter::selectRow(int row)
{
    m_target.directoryList().selectOnly(row);
}

void FillTargetAdapter::setSelectedRowIcon(const QString& icon)
{
    const int row = m_target.directoryList().selectedRow();
    if (row >= 0)
        m_target.directoryList().setReportIcon(row, 12, icon);
}

void FillTargetAdapter::setSelectedRowLastSubmitted(const QString& date)
{
    const int row = m_target.directoryList().selectedRow();
    if (row >= 0)
        m_target.directoryList().setText(row, 6, date);
}

} // namespace Autofill
