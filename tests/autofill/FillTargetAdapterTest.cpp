#include "autofill/FillTargetAdapter.h"
#include "autofill/FillTarget.h"
#include "autofill/FormFilling.h"
#include "autofill/ResultRecorder.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// A submission window as the submitter and the hidden window offer it.
class Window final : public Autofill::FillTarget {
public:
    ReportList list;
    bool automatic = false;
    bool loading = false;
    QString opened;
    QStringList calls;
    QObject self;

    QString currentArticleId() const override { return QStringLiteral("0"); }
    QString currentDirectoryId() const override { return opened; }
    ReportList& directoryList() override { return list; }
    QString browserLocation() const override { return {}; }
    bool automaticMode() const override { return automatic; }
    void setAutomaticMode(bool on) override { automatic = on; }
    bool ListView1_DblClick() override
    {
        calls << QStringLiteral("double click");
        return true;
    }
    void HTML_Click() override { calls << QStringLiteral("HTML_Click"); }
    void showCompleted() override { calls << QStringLiteral("Completed"); }
    bool browserBusy() const override { return loading; }
    QObject* guard() override { return &self; }
};

TEST(FillTargetAdapter, ActsOnTheWindowsListFlagAndHandlers)
{
    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb") } };
    Window window;
    for (const char* name : { "A", "B" }) {
        ReportRow row;
        row.key = QStringLiteral("1%1").arg(window.list.count());
        row.subItem(2).text = QString::fromLatin1(name);
        row.subItem(6).text = QStringLiteral("-");
        window.list.add(row);
    }
    Autofill::FillTargetAdapter target(window);

    EXPECT_EQ(target.rowCount(), 2);
    EXPECT_EQ(target.rowDirectoryId(1), 11);
    target.setSelectedRowIcon(QStringLiteral("AutoChecked")); // no row selected: nothing
    target.selectRow(0);
    target.selectRow(1);
    EXPECT_EQ(window.list.selectedCount(), 1);
    target.setSelectedRowIcon(QStringLiteral("AutoChecked"));
    target.setSelectedRowLastSubmitted(QStringLiteral("2026-12-14"));
    target.setRowIcon(0, QStringLiteral("AutoCheckedRed"));
    EXPECT_EQ(window.list.row(1).subItem(12).reportIcon, QStringLiteral("AutoChecked"));
    EXPECT_EQ(window.list.row(1).subItem(6).text, QStringLiteral("2026-12-14"));
    EXPECT_EQ(window.list.row(0).subItem(12).reportIcon, QStringLiteral("AutoCheckedRed"));
    target.selectRow(-1);
    EXPECT_EQ(window.list.selectedCount(), 0);

    target.setAutomaticMode(true);
    EXPECT_TRUE(window.automatic);
    EXPECT_TRUE(target.ListView1_DblClick());
    target.HTML_Click();
    target.showCompleted();
    EXPECT_EQ(window.calls,
        (QStringList { QStringLiteral("double click"), QStringLiteral("HTML_Click"), QStringLiteral("Completed") }));
    EXPECT_EQ(target.guard(), &window.self);

    // Busy while the browser loads or a run of the window's filling is under way or queued.
    struct NoResults final : Autofill::ResultRecorder {
        void recordSuccess(const QString&, bool) override { }
        void recordAlreadySubmitted() override { }
    } results;
    Autofill::FormFilling filling(target, results, Autofill::FillFlavour::scheduled(), Autofill::SiteRenames({}));
    target.setFilling(&filling);
    EXPECT_FALSE(target.fillingBusy());
    window.loading = true;
    EXPECT_TRUE(target.fillingBusy());
    window.loading = false;
    filling.DownloadComplete();
    EXPECT_TRUE(target.fillingBusy()) << "a queued run";
}

} // namespace
