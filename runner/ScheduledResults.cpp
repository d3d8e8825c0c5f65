#include "runner/ScheduledResults.h"

#include "autofill/FillTarget.h"

namespace Runner {

ScheduledResults::ScheduledResults(Autofill::FillTarget& window, QList<qint64>& coldiridsAuto)
    : m_window(window)
    , m_coldiridsAuto(coldiridsAuto)
{
}

void ScheduledResults::recordSuccess(const Autofill::Opening& opening, bool markRow)
{
    if (markRow)
        m_window.setMark(opening.directory, Autofill::RowMark::Submitted);
    // A success page read again (a second load, a late copy) names the directory once.
    const qint64 id = opening.directory.value();
    if (!m_coldiridsAuto.contains(id))
        m_coldiridsAuto.append(id);
}

} // namespace Runner
