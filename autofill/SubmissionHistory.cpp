#include "autofill/SubmissionHistory.h"

#include "autofill/FillTargetAdapter.h"
#include "platform/Failure.h"
#include "store/Class1.h"

#include <QDateTime>
#include <QLocale>

namespace Autofill {

SubmissionHistory::SubmissionHistory(FillTargetAdapter& window, Class1& record, std::function<QString()> articleTitle)
    : m_window(window)
    , m_record(record)
    , m_articleTitle(std::move(articleTitle))
{
}

void SubmissionHistory::addHistory(const QString& status)
{
    m_record.AddHistory({ m_articleTitle(), m_window.browserLocation(),
        QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat), status });
}

void SubmissionHistory::recordSuccess(const QString& directoryId, bool markRow)
{
    // Each step goes on when the one before it failed.
    continueAfterFailure([&] { addHistory(QStringLiteral("Successfully Posted.")); });
    if (markRow)
        continueAfterFailure([&] { m_window.setSelectedRowIcon(QStringLiteral("AutoChecked")); });
    // A page of no opened directory has no directory to date.
    if (!directoryId.isEmpty()) {
        // A date that is not stored is told and logged as every failure is; the filling goes on.
        continueAfterFailure([&] {
            if (!m_record.Save_LastSubmitted(m_window.currentArticleId().toLongLong(), directoryId.toLongLong(),
                    m_record.dtCurDate, m_record.boolFlag))
                throw Failure(QStringLiteral("The submission date of the directory could not be stored."));
        });
    }
    continueAfterFailure(
        [&] { m_window.setSelectedRowLastSubmitted(m_record.dtCurDate.toString(QStringLiteral("yyyy-MM-dd"))); });
}

void SubmissionHistory::recordAlreadySubmitted()
{
    addHistory(QStringLiteral("Unsuccessful - Article has already been submitted"));
}

} // namespace Autofill
