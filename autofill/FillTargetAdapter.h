#pragma once

#include "autofill/FillTarget.h"

#include <QString>

class QObject;

namespace Autofill {

class FormFilling;

// The one way the form filling and the automatic-submission driver work a submission window,
// in both programs: its directory list by directory id, its automatic mode, its double click
// and HTML_Click, and whether its pages are still on their way.
class FillTargetAdapter final {
public:
    explicit FillTargetAdapter(FillTarget& target);

    // The window's runs, so the driver waits for them too.
    void setFilling(const FormFilling* filling) { m_filling = filling; }

    QString browserLocation() const;
    bool automaticMode() const;
    void setAutomaticMode(bool on);
    void HTML_Click();
    bool openDirectory(Store::DirectoryId directory); // false: stop
    void showCompleted();
    // The browser still loads, or a form-filling run is under way or queued.
    bool fillingBusy() const;
    // Why the article did not reach the directory since it was last opened; empty when it did.
    QString failureOf(Store::DirectoryId directory) const;
    // Destroyed with the window (FillTarget::guard): the adapter goes with it.
    QObject* guard();

    // The directory list.
    bool hasDirectory(Store::DirectoryId directory) const;
    void selectDirectory(Store::DirectoryId directory);
    void setMark(Store::DirectoryId directory, RowMark mark);
    void showLastSubmitted(Store::DirectoryId directory, Store::ArticleId article, const QDate& date);

private:
    FillTarget& m_target;
    const FormFilling* m_filling = nullptr;
};

} // namespace Autofill
