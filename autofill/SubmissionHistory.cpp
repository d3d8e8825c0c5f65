#include "autofill/SubmissionHistory.h"

#include "autofill/FillTargetAdapter.h"
#include "platform/ErrorBoundary.h"
#include "platform/Failure.h"
#include "store/Class1.h"

#include <QDateTime>
#include <QLocale>

namespace Autofill {

SubmissionHistory::SubmissionHistory(
    FillTargetAdapter& window, Class1& store, std::function<QString(Store::ArticleId)> articleTitle)
    : m_window(window)
    , m_store(store)
    , m_articleTitle(std::move(articleTitle))
{
}

void SubmissionHistory::addHistory(const Opening& opening, const QString& status)
{
    m_store.AddHistory({ m_articleTitle(opening.article), m_window.browserLocation(),
        QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat), status });
}

void SubmissionHistory::recordSuccess(const Opening& opening, bool markRow)
{
    // Each step goes on when the one before it failed.
    continueAfterFailure([&] { addHistory(opening, QStringLiteral("Successfully Posted.")); });
    if (markRow)
        continueAfterFailure([&] { m_window.setMark(opening.directory, RowMark::Submitted); });
    // A date that was not stored is told, and its row keeps showing what is stored.
    const bool stored = atErrorBoundary(QStringLiteral("Save_LastSubmitted"), [&] {
        if (!m_store.Save_LastSubmitted(opening.article, opening.directory, opening.date, opening.newRow))
            throw Failure(QStringLiteral("The submission date of the directory could not be stored."));
    });
    if (stored)
        continueAfterFailure([&] { m_window.showLastSubmitted(opening.directory, opening.article, opening.date); });
}

void SubmissionHistory::recordAlreadySubmitted(const Opening& opening)
{
    addHistory(opening, QStringLiteral("Unsuccessful - Article has already been submitted"));
}

} // namespace Autofill
