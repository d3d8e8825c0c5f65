#include "runner/ScheduledResults.h"

#include "autofill/FillTarget.h"

namespace Runner {

ScheduledResults::ScheduledResults(Autofill::FillTarget& window, QList<qint64>& coldiridsAuto)
    : m_window(window)
    , m_coldiridsAuto(coldiridsAuto)
{
}

void ScheduledResults::recordSuccess(const QString& directoryId, bool markRow)
{
    ReportList& list = m_window.directoryList();
    if (markRow && list.selectedRow() >= 0)
        list.setReportIcon(list.selectedRow(), 12, QStringLiteral("AutoChecked"));
    // Before the first directory was opened (the start page) there is no one to credit. A
    // success page read again (a second load, a late copy) names the directory once.
    bool ok = false;
    const qint64 id = directoryId.toLongLong(&ok);
    if (ok && !m_coldiridsAuto.contains(id))
        m_coldiridsAuto.append(id);
}

} // namespace Runner
