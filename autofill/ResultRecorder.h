#pragma once

#include "autofill/Opening.h"

namespace Autofill {

// Where a form-filling run's results go: the history and submission dates in Velloric, the
// schedule's collected directories in Trevalle. A result names the opening it belongs to.
class ResultRecorder {
public:
    virtual ~ResultRecorder() = default;

    // A success of the opening's directory. `markRow`: its row also shows the "AutoChecked" icon.
    virtual void recordSuccess(const Opening& opening, bool markRow) = 0;
    virtual void recordAlreadySubmitted(const Opening& opening) = 0;
};

} // namespace Autofill
