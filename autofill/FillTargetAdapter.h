#pragma once

#include "autofill/AutoSubmit.h"
#include "autofill/FillWindow.h"

#include <functional>

class FillTarget;
class FormFilling;

// The form filling's and the driver's view of a program's submission window: the rows, the
// selection and the icons of its directory list, its automatic-mode flag, its double click,
// HTML_Click and its browser.
class FillTargetAdapter final : public FillWindow, public AutoSubmitWindow {
public:
    // `showCompleted` shows the status "Completed" (the submitter's `Label2`); none in Trevalle.
    explicit FillTargetAdapter(FillTarget& window, std::function<void()> showCompleted = {});

    // The window's runs, so the driver waits for them too.
    void setFilling(const FormFilling* filling) { m_filling = filling; }

    // FillWindow
    bool automaticMode() const override;
    void setAutomaticMode(bool on) override;
    void setSelectedRowIcon(const QString& icon) override;
    void setSelectedRowLastSubmitted(const QString& date) override;
    void HTML_Click() override;
    void showCompleted() override;

    // AutoSubmitWindow
    int rowCount() const override;
    QString rowDirectoryName(int row) const override;
    void setRowIcon(int row, const QString& icon) override;
    void selectRow(int row) override;
    void ListView1_DblClick() override;
    bool fillingBusy() const override;

private:
    FillTarget& m_window;
    std::function<void()> m_showCompleted;
    const FormFilling* m_filling = nullptr;
};
