#pragma once

#include "autofill/ResultRecorder.h"
#include "store/Records.h"

#include <QString>

#include <functional>

class Class1;
namespace Store {
class SuccessRecords;
} // namespace Store

namespace Autofill {

class FillTargetAdapter;

// Velloric's results: a history entry for every recognised result, and for a success the
// article's submission date at the directory, shown in that directory's row. A success's two
// records go to `successes`, which keeps them while the database is held.
class SubmissionHistory final : public ResultRecorder {
public:
    // `articleTitle` gives an article's title for the history.
    SubmissionHistory(FillTargetAdapter& window, Class1& store, Store::SuccessRecords& successes,
        std::function<QString(Store::ArticleId)> articleTitle);

    // Recorded with the opening's own article, date and new-row flag, on its directory's row.
    void recordSuccess(const Opening& opening, bool markRow) override;
    void recordAlreadySubmitted(const Opening& opening) override;

private:
    Store::HistoryLine historyLine(const Opening& opening, const QString& status) const;

    FillTargetAdapter& m_window;
    Class1& m_store;
    Store::SuccessRecords& m_successes;
    std::function<QString(Store::ArticleId)> m_articleTitle;
};

} // namespace Autofill
