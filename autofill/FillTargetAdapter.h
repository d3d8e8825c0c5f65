#pragma once

#include <QString>

class QObject;

namespace Autofill {

class FillTarget;
class FormFilling;

// The one way the form filling and the automatic-submission driver work a submission window,
// in both programs: the rows, the selection and the icons of its directory list, its automatic
// mode, its double click and HTML_Click, and whether its pages are still on their way. Rows
// count from 0.
class FillTargetAdapter final {
public:
    explicit FillTargetAdapter(FillTarget& target);

    // The window's runs, so the driver waits for them too.
    void setFilling(const FormFilling* filling) { m_filling = filling; }

    // The window's article (`Label1`), current directory (`lblDirId`) and browser location.
    QString currentArticleId() const;
    QString currentDirectoryId() const;
    QString browserLocation() const;

    bool automaticMode() const;
    void setAutomaticMode(bool on);
    void HTML_Click();
    bool ListView1_DblClick(); // opens the selected row's directory; false: stop
    void showCompleted();
    // The browser still loads, or a form-filling run is under way or queued.
    bool fillingBusy() const;
    // Why the article did not reach the directory of `row` since it was last opened; empty
    // when it did.
    QString failureOf(int row) const;
    // Destroyed with the window (FillTarget::guard): the adapter goes with it.
    QObject* guard();

    // The directory list.
    int rowCount() const;
    qint64 rowDirectoryId(int row) const; // the row's key; 0 for a row without one
    void setRowIcon(int row, const QString& icon); // sub-item 12
    void selectRow(int row); // the only selected row
    // The selected row's automatic-submission icon (sub-item 12) and last-submitted date
    // (sub-item 6). Nothing happens without a selected row.
    void setSelectedRowIcon(const QString& icon);
    void setSelectedRowLastSubmitted(const QString& date);

private:
    FillTarget& m_target;
    const FormFilling* m_filling = nullptr;
};

} // namespace Autofill
