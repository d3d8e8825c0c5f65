/*
 * Passes each window call straight to the FillTarget it was built with. Only fillingBusy and
 * failureOf also read the FormFilling that setFilling handed over, and each falls back to the
 * window alone while none is set.
 */
#include "autofill/FillTargetAdapter.h"

#include "autofill/FormFilling.h"

namespace Autofill {

// Keeps a reference, not a copy, so the target must live at least as long as the adapter.
FillTargetAdapter::FillTargetAdapter(FillTarget& target)
    : m_target(target)
{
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

bool FillTargetAdapter::openDirectory(Store::DirectoryId directory)
{
    return m_target.openDirectory(directory);
}

void FillTargetAdapter::showCompleted()
{
    m_target.showCompleted();
}

bool FillTargetAdapter::fillingBusy() const
{
    // The browser is asked first; a run counts only once setFilling has given a FormFilling, so
    // before that a loaded page alone means idle.
    return m_target.browserBusy() || (m_filling && m_filling->isBusy());
}

QString FillTargetAdapter::failureOf(Store::DirectoryId directory) const
{
    // The form filling keeps what each opening got; without one nothing is known to have failed.
    return m_filling ? m_filling->outcomes().failureOf(directory) : QString();
}

QObject* FillTargetAdapter::guard()
{
    return m_target.guard();
}

bool FillTargetAdapter::hasDirectory(Store::DirectoryId directory) const
{
    return m_target.hasDirectory(directory);
}

void FillTargetAdapter::selectDirectory(Store::DirectoryId directory)
{
    m_target.selectDirectory(directory);
}

void FillTargetAdapter::setMark(Store::DirectoryId directory, RowMark mark)
{
    m_target.setMark(directory, mark);
}

void FillTargetAdapter::showLastSubmitted(Store::DirectoryId directory, Store::ArticleId article, const QDate& date)
{
    m_target.showLastSubmitted(directory, article, date);
}

} // namespace Autofill
