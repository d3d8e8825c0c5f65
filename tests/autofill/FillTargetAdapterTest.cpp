/*
 * Checks that FillTargetAdapter passes its FillTarget calls through to the window it wraps: list
 * lookups, selection, row marks, automatic mode, opening a directory, the last-submitted display
 * and the click and completion handlers. A fake window stores what reaches it in plain fields and
 * string lists, so each forwarded call can be compared afterwards. The test then attaches a
 * FormFilling with setFilling and checks that fillingBusy follows both the window's browser-busy
 * flag and a run asked for by DownloadComplete.
 */
#include "autofill/FillTargetAdapter.h"
#include "autofill/FillTarget.h"
#include "autofill/FormFilling.h"
#include "autofill/ResultRecorder.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// A submission window as the submitter and the hidden window offer it: its list by id.
class Window final : public Autofill::FillTarget {
public:
    QList<Store::DirectoryId> listed;
    Store::DirectoryId selected;
    QStringList marks;
    bool automatic = false;
    bool loading = false;
    // Ordered log of the calls that carry no state of their own, compared in one go at the end of
    // the first part.
    QStringList calls;
    QObject self;

    bool hasDirectory(Store::DirectoryId directory) const override { return listed.contains(directory); }
    void selectDirectory(Store::DirectoryId directory) override { selected = directory; }
    void setMark(Store::DirectoryId directory, Autofill::RowMark mark) override
    {
        // Stores the directory and the mark's integer value; the test expects UnderWay to come out
        // as 1, so row 10 gives "10 1".
        marks << QStringLiteral("%1 %2").arg(directory.toString()).arg(int(mark));
    }
    void showLastSubmitted(Store::DirectoryId directory, Store::ArticleId article, const QDate& date) override
    {
        calls << QStringLiteral("%1 of %2 on %3")
                     .arg(directory.toString(), article.toString(), date.toString(Qt::ISODate));
    }
    QString browserLocation() const override { return {}; }
    bool automaticMode() const override { return automatic; }
    void setAutomaticMode(bool on) override { automatic = on; }
    bool openDirectory(Store::DirectoryId directory) override
    {
        calls << QStringLiteral("open ") + directory.toString();
        return true;
    }
    void HTML_Click() override { calls << QStringLiteral("HTML_Click"); }
    void showCompleted() override { calls << QStringLiteral("Completed"); }
    bool browserBusy() const override { return loading; }
    // Hands out the address of its own member, so the test can check that the adapter returns the
    // window's object unchanged.
    QObject* guard() override { return &self; }
};

TEST(FillTargetAdapter, ActsOnTheWindowsListFlagAndHandlers)
{
    TestProgramFolder folder { { QStringLiteral("Brenholt.mdb") } };
    Window window;
    window.listed = { Store::DirectoryId(10), Store::DirectoryId(11) };
    Autofill::FillTargetAdapter target(window);

    EXPECT_TRUE(target.hasDirectory(Store::DirectoryId(11)));
    EXPECT_FALSE(target.hasDirectory(Store::DirectoryId(12)));
    target.selectDirectory(Store::DirectoryId(11));
    EXPECT_EQ(window.selected, Store::DirectoryId(11));
    target.setMark(Store::DirectoryId(10), Autofill::RowMark::UnderWay);
    EXPECT_EQ(window.marks, QStringList { QStringLiteral("10 1") });

    target.setAutomaticMode(true);
    EXPECT_TRUE(window.automatic);
    EXPECT_TRUE(target.openDirectory(Store::DirectoryId(11)));
    target.showLastSubmitted(Store::DirectoryId(11), Store::ArticleId(3), QDate(2026, 12, 14));
    target.HTML_Click();
    target.showCompleted();
    EXPECT_EQ(window.calls,
        (QStringList { QStringLiteral("open 11"), QStringLiteral("11 of 3 on 2026-12-14"), QStringLiteral("HTML_Click"),
            QStringLiteral("Completed") }));
    EXPECT_EQ(target.guard(), &window.self);

    // Busy while the browser loads or a run of the window's filling is under way or queued.
    struct NoResults final : Autofill::ResultRecorder {
        void recordSuccess(const Autofill::Opening&, bool) override { }
        void recordAlreadySubmitted(const Autofill::Opening&) override { }
    } results;
    Autofill::FormFilling filling(target, results, Autofill::FillFlavour::scheduled(), Autofill::SiteRenames({}));
    target.setFilling(&filling);
    EXPECT_FALSE(target.fillingBusy());
    // The loading flag alone makes the adapter busy, with no run under way.
    window.loading = true;
    EXPECT_TRUE(target.fillingBusy());
    window.loading = false;
    // The run this asks for has not ended when fillingBusy is read, so the adapter reports busy
    // although the browser is idle.
    filling.DownloadComplete();
    EXPECT_TRUE(target.fillingBusy()) << "a queued run";
}

} // namespace
