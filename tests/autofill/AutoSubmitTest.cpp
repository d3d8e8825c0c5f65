/*
 * Drives AutoSubmitToDirectories against a FakeSubmissionWindow and reads back the window's log of
 * calls and the report icons on its rows. The tests check that each chosen directory found by id
 * is opened once, in the order given, with automatic mode switched on before each open and off
 * after it. They also check that a failing open does not stop the others, that the driver waits,
 * within a bound, for the current run to end, and that it stops when the window goes or the
 * program ends. AutoSubmitSummary is checked for its counts, each reason, and how it escapes
 * catalogue names.
 */
#include "FakeSubmissionWindow.h"

#include "autofill/AutoSubmit.h"
#include "autofill/FillFlavour.h"
#include "autofill/FormFilling.h"
#include "autofill/ResultRecorder.h"
#include "autofill/SiteRenames.h"
#include "platform/Failure.h"
#include "tests/support/TextLists.h"

#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using Autofill::AutoSubmitResult;
using Autofill::AutoSubmitSummary;
using Autofill::AutoSubmitToDirectories;
using Autofill::FillFlavour;
using Autofill::FormFilling;
using Autofill::ResultRecorder;
using Autofill::SiteRenames;

namespace {

// The fake window's rows have the ids 1, 2, ... in order.
QList<Store::IdName> chosen(std::initializer_list<std::pair<qint64, const char*>> directories)
{
    // Each pair becomes one chosen directory; the id picks the row and the name is only carried
    // into results and summaries.
    QList<Store::IdName> list;
    for (const auto& [id, name] : directories)
        list.append({ Store::DirectoryId(id), QString::fromLatin1(name) });
    return list;
}

TEST(AutoSubmit, OpensEachChosenDirectoryOnceInOrder)
{
    // log is the expected window log joined by "; ", and markedRows the expected row indexes
    // joined by spaces.
    struct Case {
        const char* what;
        QList<Store::IdName> directories;
        const char* log;
        const char* markedRows; // rows opened: their mark
    };
    // Ids 99 and 5 match no row and are skipped even where the name exists. Ids 2 and 4 both read
    // "B" but each opens only its own row. "unload" is logged once, before the first open, and not
    // at all when no chosen directory is found.
    const Case cases[] = {
        { "three directories, the second missing", chosen({ { 3, "C" }, { 99, "missing" }, { 1, "A" } }),
            "unload; auto on; open C; auto off; auto on; open A; auto off", "0 2" },
        { "two rows of one name open each their own", chosen({ { 4, "B" }, { 2, "B" } }),
            "unload; auto on; open B; auto off; auto on; open B; auto off", "1 3" },
        { "the lower of two rows of one name opens only itself", chosen({ { 4, "B" } }),
            "unload; auto on; open B; auto off", "3" },
        { "a name that matches but an id that does not is skipped", chosen({ { 5, "A" } }), "", "" },
        { "an empty list does nothing", {}, "", "" },
    };
    // A fresh window per case keeps one case's log and marks out of the next.
    for (const Case& c : cases) {
        FakeSubmissionWindow window;
        for (const char* row : { "A", "B", "C", "B" })
            window.addRow(QString::fromLatin1(row));
        // The unload callback only writes to the log, so the log shows when it runs relative to
        // the opens.
        AutoSubmitToDirectories(
            window.target, c.directories, [&] { window.log << QStringLiteral("unload"); }, 1000);
        EXPECT_EQ(window.log.join(QStringLiteral("; ")).toStdString(), c.log) << c.what;
        QStringList marked;
        // With no form filling attached, each row that was opened is left with a non-empty report
        // icon, and every other row has none.
        for (int row = 0; row < window.list.count(); ++row) {
            if (!window.list.row(row).subItem(12).reportIcon.isEmpty())
                marked << QString::number(row);
        }
        EXPECT_EQ(marked.join(QLatin1Char(' ')).toStdString(), c.markedRows) << c.what;
    }
}

// Each opened row is marked under way while its directory is open, then shows its result, as
// the form filling saw it; the summary counts the directories reached and gives each other
// one with its reason.
TEST(AutoSubmit, EachRowShowsItsResultAndTheSummarySaysWhy)
{
    FakeSubmissionWindow window;
    for (const char* row : { "A", "B", "C" })
        window.addRow(QString::fromLatin1(row));
    // The recorder ignores every record, so only the results the driver returns are checked.
    struct NoResults final : ResultRecorder {
        void recordSuccess(const Autofill::Opening&, bool) override { }
        void recordAlreadySubmitted(const Autofill::Opening&) override { }
    } recorder;
    FormFilling filling(window.target, recorder, FillFlavour::scheduled(), SiteRenames({}));
    window.target.setFilling(&filling);
    // Logging the row's icon during the double click shows the mark the row carries while its
    // directory is open.
    window.onDoubleClick = [&] {
        const int row = window.list.selectedRow();
        window.log << window.list.row(row).subItem(12).reportIcon;
        // Opened, but no page of its site ever comes.
        filling.directoryOpened(
            { DirectoryRow::idAt(window.list, row), {}, {}, false, QStringLiteral("http://dir.test/submit"), {} });
        return true;
    };

    // The missing id sits between two real ones; the summary below keeps this chosen order, reason
    // by reason.
    const QList<AutoSubmitResult> results
        = AutoSubmitToDirectories(window.target, chosen({ { 1, "A" }, { 99, "missing" }, { 2, "B" } }), {}, 1000);

    EXPECT_EQ(window.log,
        texts(
            { "auto on", "open A", "AutoCheckedRed", "auto off", "auto on", "open B", "AutoCheckedRed", "auto off" }));
    // Once the run is over, each opened row's icon is empty again.
    const auto icon = [&](int row) { return window.list.row(row).subItem(12).reportIcon; };
    EXPECT_EQ(icon(0), QString()) << "the plain row, without the under-way mark";
    EXPECT_EQ(icon(1), QString());
    EXPECT_EQ(icon(2), QString());
    EXPECT_EQ(AutoSubmitSummary(results),
        QStringLiteral("The article was submitted to 0 of 3 directories.\n\n"
                       "Not submitted to \"A\": its page could not be reached.\n"
                       "Not submitted to \"missing\": it is not in the directory list.\n"
                       "Not submitted to \"B\": its page could not be reached."));

    // An empty reason counts as submitted. A total of 1 gives the singular "directory", and with
    // no failures no blank line or reason lines follow.
    EXPECT_EQ(AutoSubmitSummary({ { { Store::DirectoryId(1), QStringLiteral("A") }, {} } }),
        QStringLiteral("The article was submitted to 1 of 1 directory."));
    EXPECT_EQ(AutoSubmitSummary({ { { Store::DirectoryId(1), QStringLiteral("A") }, {} },
                  { { Store::DirectoryId(2), QStringLiteral("B") }, QStringLiteral("its page had no form to fill") } }),
        QStringLiteral("The article was submitted to 1 of 2 directories.\n\n"
                       "Not submitted to \"B\": its page had no form to fill."));

    // A name from the catalogue forges no line of the summary and turns none of its words
    // around: its controls show escaped, and a name that had any, or runs right to left, is set
    // apart between isolates.
    const struct {
        QString name;
        QString shown;
    } names[] = {
        { QStringLiteral("B\nNot submitted to \"C\""), QStringLiteral("\u2068B\\nNot submitted to \"C\"\u2069") },
        { QStringLiteral("B\u202Eevil\u202C\t\x7f\u0085\u2028"),
            QStringLiteral("\u2068B\\u202Eevil\\u202C\\t\\u007F\\u0085\\u2028\u2069") },
        { QStringLiteral("\u05e9\u05dc\u05d5\u05dd 2"), QStringLiteral("\u2068\u05e9\u05dc\u05d5\u05dd 2\u2069") },
        { QStringLiteral("Caf\u00e9 \u00bbB\u00ab"), QStringLiteral("Caf\u00e9 \u00bbB\u00ab") },
    };
    // Each name is put into the one-failure summary, and its expected shown form replaces %1.
    // Newlines and other controls come out as backslash escapes, so they add no line. Names with
    // controls or right-to-left letters are wrapped in isolates, while the accented left-to-right
    // name is left unchanged.
    for (const auto& c : names) {
        EXPECT_EQ(AutoSubmitSummary(
                      { { { Store::DirectoryId(2), c.name }, QStringLiteral("its page had no form to fill") } }),
            QStringLiteral("The article was submitted to 0 of 1 directory.\n\nNot submitted to \"%1\": its page had no "
                           "form to fill.")
                .arg(c.shown))
            << c.shown.toStdString();
    }
}

TEST(AutoSubmit, AFailingOpenStillEndsAutomaticModeAndGoesOn)
{
    FakeSubmissionWindow window;
    window.addRow(QStringLiteral("A"));
    window.addRow(QStringLiteral("B"));
    // Only row 0 throws, so the log shows that A still gets "auto off" and that B is opened after
    // it.
    window.onDoubleClick = [&] {
        if (window.list.selectedRow() == 0)
            throw Failure(QStringLiteral("no address"));
        return true;
    };
    AutoSubmitToDirectories(window.target, chosen({ { 1, "A" }, { 2, "B" } }), {}, 1000);
    EXPECT_EQ(window.log, texts({ "auto on", "open A", "auto off", "auto on", "open B", "auto off" }));
    // Automatic mode is left off once the driver returns.
    EXPECT_FALSE(window.automatic);
}

TEST(AutoSubmit, TheNextDirectoryWaitsUntilTheCurrentOnesRunHasEnded)
{
    FakeSubmissionWindow window;
    window.addRow(QStringLiteral("A"));
    window.addRow(QStringLiteral("B"));
    bool running = false;
    // While busy returns true, the driver holds back "auto off" and the next directory.
    window.busy = [&] { return running; };
    // The run of A's result page ends a little after its double click has returned.
    window.onDoubleClick = [&] {
        if (window.list.selectedRow() != 0)
            return true;
        running = true;
        // The timer can only fire while the driver is waiting, which is why "A's run ended" shows
        // up before "auto off".
        QTimer::singleShot(50, [&] {
            window.log << QStringLiteral("A's run ended");
            running = false;
        });
        return true;
    };
    // The bound of 5000 is far longer than the 50 ms timer, so the order in the log comes from the
    // run ending and not from the wait running out.
    AutoSubmitToDirectories(window.target, chosen({ { 1, "A" }, { 2, "B" } }), {}, 5000);
    EXPECT_EQ(window.log, texts({ "auto on", "open A", "A's run ended", "auto off", "auto on", "open B", "auto off" }));

    // A run that never ends holds the next directory only for the bounded wait.
    window.log.clear();
    // busy never turns false, so each directory goes on only after a wait of 100. The log is the
    // same as for a run that ends.
    window.busy = [] { return true; };
    window.onDoubleClick = {};
    AutoSubmitToDirectories(window.target, chosen({ { 1, "A" }, { 2, "B" } }), {}, 100);
    EXPECT_EQ(window.log, texts({ "auto on", "open A", "auto off", "auto on", "open B", "auto off" }));
}

TEST(AutoSubmit, StopsWhenTheWindowGoesOrTheProgramEnds)
{
    struct Case {
        const char* what;
        // Its return value is the double click's answer: false stops the driver with no open of B,
        // and true lets it go on.
        std::function<bool(FakeSubmissionWindow&)> onOpenA;
        bool busyAfterwards; // A's pages are still on their way when the double click returns
        const char* log;
    };
    const Case cases[] = {
        { "the window goes in the double click",
            [](FakeSubmissionWindow& w) {
                // Resetting lifetime stands for the window going away. After it, the driver logs
                // neither "auto off" nor an open of B.
                w.lifetime.reset();
                return false;
            },
            false, "auto on; open A" },
        { "the window goes while the driver waits for A's pages",
            [](FakeSubmissionWindow& w) {
                // This fires while the driver waits for A's pages, 20 ms into a bound of 5000.
                QTimer::singleShot(20, [&w] { w.lifetime.reset(); });
                return true;
            },
            true, "auto on; open A" },
        { "the double click says the program is ending", [](FakeSubmissionWindow&) { return false; }, false,
            "auto on; open A; auto off" },
    };
    for (const Case& c : cases) {
        FakeSubmissionWindow window;
        window.addRow(QStringLiteral("A"));
        window.addRow(QStringLiteral("B"));
        bool opened = false;
        // busy turns true only after A is opened, and only in the case whose pages are still on
        // their way.
        window.busy = [&] { return opened && c.busyAfterwards; };
        window.onDoubleClick = [&] {
            opened = true;
            return c.onOpenA(window);
        };
        // In every case B is never opened. Only when the window is still there does the driver log
        // "auto off" for A.
        AutoSubmitToDirectories(window.target, chosen({ { 1, "A" }, { 2, "B" } }), {}, 5000);
        EXPECT_EQ(window.log.join(QStringLiteral("; ")).toStdString(), c.log) << c.what;
    }
}

} // namespace
