#include "runner/ScheduledResults.h"

#include "autofill/FillTarget.h"

namespace Runner {

ScheduledResults::ScheduledResults(Autofill::FillTarget& window, QList<Store::DirectoryId>& coldiridsAuto)
    : m_window(window)
    , m_coldiridsAuto(coldiridsAuto)
{
}

void ScheduledResults::recordSuccess(const Autofill::Opening& opening, bool markRow)
{
    if (markRow)
        m_window.setMark(opening.directory, Autofill::RowMark::Submitted);
    // A success page read again (a second load, a late copy) names the directory once.
    if (!m_coldiridsAuto.contains(opening.directory))
        m_coldiridsAuto.append(opening.directory);
}

} // namespace Runner
