#pragma once

#include <QString>

namespace Autofill {

// Where a form-filling run's results go: the history and submission dates in Velloric, the
// schedule's collected directories in Trevalle.
class ResultRecorder {
public:
    virtual ~ResultRecorder() = default;

    // A success of the directory `directoryId` ("" when the page belongs to none opened).
    // `markRow`: the selected row also shows the "AutoChecked" icon.
    virtual void recordSuccess(const QString& directoryId, bool markRow) = 0;
    virtual void recordAlreadySubmitted() = 0;
};

} // namespace Autofill
