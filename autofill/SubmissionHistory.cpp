#include "autofill/SubmissionHistory.h"

#include "autofill/FillTargetAdapter.h"
#include "platform/ErrorBoundary.h"
#include "platform/Failure.h"
#include "store/Class1.h"
#include "store/SuccessRecords.h"

#include <QDateTime>
#include <QLocale>

namespace Autofill {

SubmissionHistory::SubmissionHistory(FillTargetAdapter& window, Class1& store, Store::SuccessRecords& successes,
    std::function<QString(Store::ArticleId)> articleTitle)
    : m_window(window)
    , m_store(store)
    , m_successes(successes)
    , m_articleTitle(std::move(articleTitle))
{
}

Store::HistoryLine SubmissionHistory::historyLine(const Opening& opening, const QString& status) const
{
    return { m_articleTitle(opening.article), m_window.browserLocation(),
        QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat), status };
}

void SubmissionHistory::recordSuccess(const Opening& opening, bool markRow)
{
    const Store::SuccessRecord success { historyLine(opening, QStringLiteral("Successfully Posted.")), opening.article,
        opening.directory, opening.date, opening.newRow };
    if (markRow)
        continueAfterFailure([&] { m_window.setMark(opening.directory, RowMark::Submitted); });
    // Stored, or kept until the database is free: either way the row shows the directory
    // submitted, so the article is not sent there again. One that was neither is told, and
    // its row keeps showing what is stored.
    const bool recorded = atErrorBoundary(QStringLiteral("Save_LastSubmitted"), [&] { m_successes.record(success); });
    if (recorded)
        continueAfterFailure([&] { m_window.showLastSubmitted(opening.directory, opening.article, opening.date); });
}

void SubmissionHistory::recordAlreadySubmitted(const Opening& opening)
{
    m_store.AddHistory(historyLine(opening, QStringLiteral("Unsuccessful - Article has already been submitted")));
}

} // namespace Autofill
