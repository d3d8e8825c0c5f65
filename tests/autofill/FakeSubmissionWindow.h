#pragma once

#include "autofill/AutoSubmit.h"
#include "autofill/FillWindow.h"
#include "store/SubmissionWindow.h"

#include <QStringList>

#include <functional>

// The submission window as the form filling, the driver and the data-access classes see
// it, with a list of rows and a log of what was done to it.
class FakeSubmissionWindow final : public SubmissionWindow, public FillWindow, public AutoSubmitWindow {
public:
    QString articleId = QStringLiteral("0");
    QString dirId;
    QString location;
    QString address; // the opened directory's stored address
    ReportList list;
    bool automatic = false;
    QStringList log;
    std::function<void()> onDoubleClick; // what opening the selected row does
    std::function<bool()> busy = [] { return false; };

    // SubmissionWindow
    QString currentArticleId() const override { return articleId; }
    QString currentDirectoryId() const override { return dirId; }
    void setCurrentDirectoryId(const QString& id) override { dirId = id; }
    ReportList& directoryList() override { return list; }
    QString browserLocation() const override { return location; }

    // FillWindow
    bool automaticMode() const override { return automatic; }
    void setAutomaticMode(bool on) override
    {
        automatic = on;
        log << (on ? QStringLiteral("auto on") : QStringLiteral("auto off"));
    }
    void setSelectedRowIcon(const QString& icon) override
    {
        if (list.selectedRow() >= 0)
            list.setReportIcon(list.selectedRow(), 12, icon);
    }
    void setSelectedRowLastSubmitted(const QString& date) override
    {
        if (list.selectedRow() >= 0)
            list.setText(list.selectedRow(), 6, date);
    }
    void HTML_Click() override
    {
        log << QStringLiteral("HTML_Click");
        if (onHtmlClick)
            onHtmlClick();
    }
    void showCompleted() override { log << QStringLiteral("Completed"); }
    std::function<void()> onHtmlClick;

    // AutoSubmitWindow
    int rowCount() const override { return list.count(); }
    QString rowDirectoryName(int row) const override { return list.row(row).subItem(2).text; }
    void setRowIcon(int row, const QString& icon) override { list.setReportIcon(row, 12, icon); }
    void selectRow(int row) override
    {
        list.clearSelection();
        list.setSelected(row, true);
    }
    void ListView1_DblClick() override
    {
        log << QStringLiteral("open ") + rowDirectoryName(list.selectedRow());
        if (onDoubleClick)
            onDoubleClick();
    }
    bool fillingBusy() const override { return busy(); }

    void addRow(const QString& name, const QString& lastSubmitted = QStringLiteral("-"))
    {
        ReportRow row;
        row.text = QString::number(list.count() + 1);
        row.subItem(2).text = name;
        row.subItem(6).text = lastSubmitted;
        list.add(row);
    }
};
