#pragma once

#include "autofill/ResultRecorder.h"

#include <QString>

#include <functional>

class Class1;

namespace Autofill {

class FillTargetAdapter;

// Velloric's results: a history entry for every recognised result, and for a success the
// article's submission date at the directory, shown in the list's row.
class SubmissionHistory final : public ResultRecorder {
public:
    // `record`: the window's own record (`objSubmitRecord`), whose date and new-row flag the
    // directory's opening set. `articleTitle` gives the article selector's text.
    SubmissionHistory(FillTargetAdapter& window, Class1& record, std::function<QString()> articleTitle);

    // Only the current directory's pages are read here: the record's date and new-row flag
    // and the selected row are those of `directoryId`, the directory opened last.
    void recordSuccess(const QString& directoryId, bool markRow) override;
    void recordAlreadySubmitted() override;

private:
    void addHistory(const QString& status);

    FillTargetAdapter& m_window;
    Class1& m_record;
    std::function<QString()> m_articleTitle;
};

} // namespace Autofill
