#pragma once

#include "autofill/ResultRecorder.h"
#include "store/Ids.h"

#include <QList>

namespace Autofill {
class FillTarget;
} // namespace Autofill

namespace Runner {

// Where the hidden submission window's form filling puts a recognised success: the row's
// "AutoChecked" icon and the id of the directory whose page showed it, collected once for the
// schedule row. Nothing else is kept: no history, no submission dates.
class ScheduledResults final : public Autofill::ResultRecorder {
public:
    ScheduledResults(Autofill::FillTarget& window, QList<Store::DirectoryId>& coldiridsAuto);

    void recordSuccess(const Autofill::Opening& opening, bool markRow) override;
    void recordAlreadySubmitted(const Autofill::Opening&) override { }

private:
    Autofill::FillTarget& m_window;
    QList<Store::DirectoryId>& m_coldiridsAuto;
};

} // namespace Runner
