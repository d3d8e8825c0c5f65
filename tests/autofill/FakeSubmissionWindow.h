#pragma once

#include "autofill/FillTarget.h"
#include "autofill/FillTargetAdapter.h"
#include "autofill/Opening.h"
#include "submitter/DirectoryRow.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// The submission window as the form filling, the driver and the data-access classes see it,
// with a list of rows and a log of what was done to it. The filling and the driver work it
// through `target`, the adapter both programs use.
class FakeSubmissionWindow final : public Autofill::FillTarget {
public:
    Store::ArticleId articleId;
    Store::DirectoryId dirId;
    QDate date; // the day of the opening
    bool newRow = false; // the article was never submitted to the directory opened
    QString location;
    QString address; // the opened directory's stored address
    ReportList list;
    bool automatic = false;
    QStringList log;
    std::function<bool()> onDoubleClick; // what opening a directory does; false: stop
    std::function<bool()> busy = [] { return false; };
    std::unique_ptr<QObject> lifetime = std::make_unique<QObject>(); // reset: the window "goes"
    Autofill::FillTargetAdapter target { *this };

    // FillTarget
    bool hasDirectory(Store::DirectoryId directory) const override
    {
        return DirectoryRow::positionOf(list, directory) >= 0;
    }
    void selectDirectory(Store::DirectoryId directory) override
    {
        list.selectOnly(DirectoryRow::positionOf(list, directory));
    }
    void setMark(Store::DirectoryId directory, Autofill::RowMark mark) override
    {
        if (hasDirectory(directory))
            DirectoryRow::setMark(list, DirectoryRow::positionOf(list, directory), mark);
    }
    void showLastSubmitted(Store::DirectoryId directory, Store::ArticleId, const QDate& day) override
    {
        if (hasDirectory(directory))
            DirectoryRow::setLastSubmitted(list, DirectoryRow::positionOf(list, directory), day);
    }
    QString browserLocation() const override { return location; }
    bool automaticMode() const override { return automatic; }
    void setAutomaticMode(bool on) override
    {
        automatic = on;
        log << (on ? QStringLiteral("auto on") : QStringLiteral("auto off"));
    }
    bool openDirectory(Store::DirectoryId directory) override
    {
        log << QStringLiteral("open ") + list.row(DirectoryRow::positionOf(list, directory)).subItem(2).text;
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

    // A row of the directory `id` (0: its number in the list).
    void addRow(const QString& name, const QString& lastSubmitted = QStringLiteral("-"), qint64 id = 0)
    {
        ReportRow row;
        row.text = QString::number(list.count() + 1);
        row.key = id ? QString::number(id) : row.text; // the directory id
        row.subItem(2).text = name;
        row.subItem(6).text = lastSubmitted;
        list.add(row);
    }
    void selectRow(int row) { list.selectOnly(row); }

    // An opening of `dirId` for `articleId` at `address`, on `date`, as the window makes it.
    Autofill::Opening opening(const Store::DirectoryLogin& login = {}) const
    {
        return { dirId, articleId, date, newRow, address, login };
    }
};
