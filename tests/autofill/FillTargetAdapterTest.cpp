#include "autofill/FillTargetAdapter.h"
#include "autofill/FillTarget.h"
#include "platform/WebBrowser.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// A submission window as the submitter and the hidden window offer it.
class Window final : public FillTarget {
public:
    ReportList list;
    WebBrowser webBrowser { QStringLiteral("Velloric") };
    QString opened;
    QStringList calls;

    QString currentArticleId() const override { return QStringLiteral("0"); }
    QString currentDirectoryId() const override { return opened; }
    void setCurrentDirectoryId(const QString&) override { }
    ReportList& directoryList() override { return list; }
    QString browserLocation() const override { return {}; }
    QStringList directoryItems() const override { return {}; }
    void ListView1_DblClick() override { calls << QStringLiteral("double click"); }
    void HTML_Click() override { calls << QStringLiteral("HTML_Click"); }
    void checkAuto() override { }
    WebBrowser& browser() override { return webBrowser; }
    QObject* guard() override { return &webBrowser; }
};

TEST(FillTargetAdapter, ActsOnTheWindowsListFlagAndHandlers)
{
    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb") } };
    Window window;
    SubmissionWindowRegistration registration(window);
    for (const char* name : { "A", "B" }) {
        ReportRow row;
        row.subItem(2).text = QString::fromLatin1(name);
        row.subItem(6).text = QStringLiteral("-");
        window.list.add(row);
    }
    bool completed = false;
    FillTargetAdapter filling(window, [&] { completed = true; });

    EXPECT_EQ(filling.rowCount(), 2);
    EXPECT_EQ(filling.rowDirectoryName(1), QStringLiteral("B"));
    filling.setSelectedRowIcon(QStringLiteral("AutoChecked")); // no row selected: nothing
    filling.selectRow(0);
    filling.selectRow(1);
    EXPECT_EQ(window.list.selectedCount(), 1);
    filling.setSelectedRowIcon(QStringLiteral("AutoChecked"));
    filling.setSelectedRowLastSubmitted(QStringLiteral("2026-12-14"));
    filling.setRowIcon(0, QStringLiteral("AutoCheckedRed"));
    EXPECT_EQ(window.list.row(1).subItem(12).reportIcon, QStringLiteral("AutoChecked"));
    EXPECT_EQ(window.list.row(1).subItem(6).text, QStringLiteral("2026-12-14"));
    EXPECT_EQ(window.list.row(0).subItem(12).reportIcon, QStringLiteral("AutoCheckedRed"));

    filling.setAutomaticMode(true);
    EXPECT_TRUE(window.boolAuto);
    filling.ListView1_DblClick();
    filling.HTML_Click();
    filling.showCompleted();
    EXPECT_EQ(window.calls, (QStringList { QStringLiteral("double click"), QStringLiteral("HTML_Click") }));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(filling.fillingBusy());
}

} // namespace
