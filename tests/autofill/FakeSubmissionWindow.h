#pragma once

#include "autofill/FillTarget.h"
#include "autofill/FillTargetAdapter.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// The submission window as the form filling, the driver and the data-access classes see it,
// with a list of rows and a log of what was done to it. The filling and the driver work it
// through `target`, the adapter both programs use.
class FakeSubmissionWindow final : public Autofill::FillTarget {
public:
    QString articleId = QStringLiteral("0");
    QString dirId;
    QString location;
    QString address; // the opened directory's stored address
    ReportList list;
    bool automatic = false;
    QStringList log;
    std::function<bool()> onDoubleClick; // what opening the selected row does; false: stop
    std::function<bool()> busy = [] { return false; };
    std::unique_ptr<QObject> lifetime = std::make_unique<QObject>(); // reset: the window "goes"
    Autofill::FillTargetAdapter target { *this };

    // FillTarget
    QString currentArticleId() const override { return articleId; }
    QString currentDirectoryId() const override { return dirId; }
    ReportList& directoryList() override { return list; }
    QString browserLocation() const override { return location; }
    bool automaticMode() const override { return automatic; }
    void setAutomaticMode(bool on) override
    {
        automatic = on;
        log << (on ? QStringLiteral("auto on") : QStringLiteral("auto off"));
    }
    bool ListView1_DblClick() override
    {
        log << QStringLiteral("open ") + list.row(list.selectedRow()).subItem(2).text;
        return onDoubleClick ? onDoubleClick() : true;
    }
    void HTML_Click() override
    {
        log << QStringLiteral("HTML_Click");
        if (onHtmlClick)
            onHtmlClick();
    }
    void showCompleted() override { log << QStringLiteral("Completed"); }
    bool browserBusy() const override { return busy(); }
    QObject* guard() override { return lifetime.get(); }
    std::function<void()> onHtmlClick;

    void addRow(const QString& name, const QString& lastSubmitted = QStringLiteral("-"))
    {
        ReportRow row;
        row.text = QString::number(list.count() + 1);
        row.key = row.text; // the directory id
        row.subItem(2).text = name;
        row.subItem(6).text = lastSubmitted;
        list.add(row);
    }
    void selectRow(int row) { target.selectRow(row); }
};
