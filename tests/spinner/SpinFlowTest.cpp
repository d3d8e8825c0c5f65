/*
 * End-to-end tests of frmSpinner. The SpinFlow tests run over a small dictionary fixture and the
 * ShippedDictionarySpin tests over the dictionary the build ships. They drive the window the way a
 * user would: preparing the article, picking a word, ticking synonyms, spinning through the
 * request popup and the spun-articles window, and adding, editing or deleting synonyms. The modal
 * windows are worked by `onModal`, which must be armed before the call that opens the window,
 * because that call blocks until the window closes. The checks read the labels, the synonym list,
 * the letter files and the replacement store on disk.
 */
#include "spinner/frmSpinner.h"

#include "dictionary/DictionaryCache.h"
#include "dictionary/DictionaryFiles.h"
#include "dictionary/frmEditSynonyms.h"
#include "dictionary/modSynonyms.h"
#include "platform/ErrorLog.h"
#include "spinner/frmSpinPopup.h"
#include "spinner/frmSpinnedArticles.h"
#include "tests/dictionary/DictionaryFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TextLists.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Acts on the modal window of type `Window` as soon as it is shown.
template <typename Window> void onModal(std::function<void(Window&)> act)
{
    // The test cannot act while the modal window's event loop blocks it, so a timer polls every 5
    // ms. The timer parents its own slot and deletes itself after acting once.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            // The timer is stopped before `act` runs, because `act` may open a nested modal loop
            // in which a running timer would fire and act again.
            poll->stop();
            poll->deleteLater();
            act(*window);
        }
    });
    poll->start();
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The article "Big school pupils.": "big", "school" and "pupils" are known words.
class SpinFlow : public testing::Test {
protected:
    // Members are built in declaration order, so the fixture folder exists before the window loads
    // from it in the constructor.
    DictionaryFixture folder;
    ScriptedMessages messages;
    frmSpinner window;

    SpinFlow() { window.Form_Load(); }

    void prepare(bool allWords = false)
    {
        window.rtbArticle->setText(QStringLiteral("Big school pupils."));
        window.opAll->setChecked(allWords);
        // Both radio buttons are set explicitly, so the mode never depends on the window's
        // defaults.
        window.opSelected->setChecked(!allWords);
        window.imgPrepare_Click();
    }
    void pick(int c) { window.rtbArticle_MouseDown(Qt::LeftButton, c); }
    // Matches column 1 exactly and returns nullptr when no row has that text.
    QTreeWidgetItem* row(const char* synonym) const
    {
        return window.lvwSynonyms->findItems(QString::fromUtf8(synonym), Qt::MatchExactly, 1).value(0);
    }
    // The middle of a row's cell in the synonym list, in its viewport.
    QPoint cell(const char* synonym, int column) const
    {
        const QHeaderView* header = window.lvwSynonyms->header();
        // The middle of the column's header section gives x, and the middle of the row gives y, so
        // `synonym` must name an existing row.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        return QPoint(x, window.lvwSynonyms->visualItemRect(row(synonym)).center().y());
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < window.lvwSynonyms->topLevelItemCount(); ++i)
            texts.append(window.lvwSynonyms->topLevelItem(i)->text(1));
        return texts;
    }
    // Reads the store from its file, so it shows what the window has saved, not what it holds in
    // memory.
    QStringList keys() const { return ReplacementSnapshot::read(folder.storePath()).keys(); }
    QByteArray letterFile(const char* name) const { return folder.read(QString::fromUtf8(name)); }

    // Spins, asks for `request` articles and, when accepted, lets `inSpun` look at the window.
    void spin(const char* request, std::function<void(frmSpinnedArticles&)> inSpun)
    {
        // The spun-articles window is armed inside the popup's action, before OK is clicked,
        // because that click opens it. A null request clicks Cancel instead.
        onModal<frmSpinPopup>([request, inSpun](frmSpinPopup& popup) {
            if (!request) {
                click(popup.imgCancel);
                return;
            }
            onModal<frmSpinnedArticles>([inSpun](frmSpinnedArticles& spun) {
                inSpun(spun);
                // The window is closed after `inSpun` returns, so the spin call can return.
                click(spun.imgClose);
            });
            popup.txtRequiredArticles->setText(QString::fromUtf8(request));
            click(popup.imgOk);
        });
        window.imgSpin_Click();
    }
};

} // namespace

TEST_F(SpinFlow, ABlankArticleIsNotSpun)
{
    window.rtbArticle->setText(QStringLiteral("   "));
    window.imgSpin_Click();
    EXPECT_EQ(messages.shown, texts({ "Please select an article to spin." }));
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(SpinFlow, SelectionsOnlySpinListsAndBuildsTheChosenOptions)
{
    prepare();
    // Position 5 lies in "school". Ticking "academy" saves one entry, whose key covers "school" at
    // positions 5 to 10.
    pick(5);
    row("academy")->setCheckState(0, Qt::Checked);
    QStringList built;
    spin("5", [&](frmSpinnedArticles& spun) {
        // One entry with two readings gives 2 possible articles, so the request for 5 lists only
        // 2.
        ASSERT_EQ(spun.lvwArticleList->topLevelItemCount(), 2);
        spun.GenerateArticle(spun.lvwArticleList->topLevelItem(1));
        built.append(spun.rtbArticle->toPlainText());
    });
    EXPECT_EQ(built, texts({ "Big academy pupils." }));
    EXPECT_EQ(window.lblTotalArticles->text(), QStringLiteral("2"));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("2"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("2"));
    EXPECT_TRUE(window.opText->isChecked());
    EXPECT_EQ(keys(), texts({ "5_10" }));
    // Selections-only spinning leaves globalOption false.
    EXPECT_FALSE(window.globalOption);
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(SpinFlow, BuildingLeavesTheEditorOnTheLastPickedOccurrence)
{
    prepare();
    pick(5);
    row("academy")->setCheckState(0, Qt::Checked);
    pick(12);
    row("students")->setCheckState(0, Qt::Checked);
    pick(1); // the editor now selects "Big"
    spin("4", [](frmSpinnedArticles& spun) { spun.GenerateArticle(spun.lvwArticleList->topLevelItem(0)); });
    // "pupils" starts at 0-based index 11. After building, the editor is left on the last
    // occurrence picked with a synonym ticked, not on the plain pick of "Big".
    EXPECT_EQ(window.rtbArticle->selText(), QStringLiteral("pupils"));
    EXPECT_EQ(window.rtbArticle->selStart(), 11);
}

TEST_F(SpinFlow, AllWordsSpinGivesEveryKnownWordItsOptionsAndTakesThemBack)
{
    prepare(true);
    QStringList built;
    spin("50", [&](frmSpinnedArticles& spun) {
        EXPECT_EQ(keys(), texts({ "5_11", "1_4", "12_18" })); // in the order of the scan
        for (int i = 0; i < spun.lvwArticleList->topLevelItemCount(); ++i) {
            spun.GenerateArticle(spun.lvwArticleList->topLevelItem(i));
            built.append(spun.rtbArticle->toPlainText());
        }
    });
    // 3 * 3 * 2 readings, the article's own left out; each listed article is another one.
    EXPECT_EQ(window.lblTotalArticles->text(), QStringLiteral("17"));
    EXPECT_EQ(built.size(), 17);
    EXPECT_EQ(QSet<QString>(built.cbegin(), built.cend()).size(), 17);
    EXPECT_FALSE(built.contains(QStringLiteral("Big school pupils.")));
    // The entries made for the all-words spin are gone from the store once the spin ends.
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_TRUE(window.globalOption);
    EXPECT_TRUE(window.opAll->isChecked());
    EXPECT_TRUE(window.ProgressBar1->isHidden());
}

TEST_F(SpinFlow, AWordIsPickedAndItsOptionTickedFromTheKeyboard)
{
    prepare();
    window.rtbArticleView->setFocus();
    // A caret at index 4 with nothing selected; Space picks the word after it.
    window.rtbArticle->select(4, 0); // the caret before "school"
    QTest::keyClick(window.rtbArticleView, Qt::Key_Space);
    EXPECT_EQ(window.txtDisplaySyn->toPlainText(), QStringLiteral("school"));
    ASSERT_NE(row("academy"), nullptr);

    window.lvwSynonyms->setFocus();
    window.lvwSynonyms->setCurrentItem(row("academy"));
    // Space ticks the current row, which saves the entry just as a mouse tick would.
    QTest::keyClick(window.lvwSynonyms, Qt::Key_Space);
    EXPECT_EQ(row("academy")->checkState(0), Qt::Checked);
    EXPECT_EQ(keys(), texts({ "5_10" }));
}

TEST_F(SpinFlow, EnterInTheNumberBoxStartsTheSpin)
{
    prepare(true);
    bool listed = false;
    onModal<frmSpinPopup>([&listed](frmSpinPopup& popup) {
        onModal<frmSpinnedArticles>([&listed](frmSpinnedArticles& spun) {
            listed = spun.lvwArticleList->topLevelItemCount() == 2;
            click(spun.imgClose);
        });
        popup.txtRequiredArticles->setFocus();
        QTest::keyClicks(popup.txtRequiredArticles, QStringLiteral("2"));
        // Return in the number box acts as OK, so the request of 2 lists two articles.
        QTest::keyClick(popup.txtRequiredArticles, Qt::Key_Return);
    });
    window.imgSpin_Click();
    EXPECT_TRUE(listed);
}

TEST_F(SpinFlow, CancelKeepsEntriesChosenBeforeTheSpin)
{
    prepare(true);
    pick(5);
    row("college")->setCheckState(0, Qt::Checked);
    // The entry saved by the tick before the spin survives a cancelled popup.
    spin(nullptr, {});
    EXPECT_EQ(keys(), texts({ "5_10" }));
    // Big 3, school 2, pupils 2 readings, the article's own left out
    EXPECT_EQ(window.lblTotalArticles->text(), QStringLiteral("11"));
}

TEST_F(SpinFlow, AddASynonymToAKnownWordAndANewHead)
{
    prepare();
    pick(5);
    window.txtAddSyn->setText(QStringLiteral("Institute"));
    window.imgAddSyn_Click();
    // The synonym is added to the line of its head word in the file for the head word's first
    // letter, with a CRLF line end.
    EXPECT_EQ(letterFile("ssynonyms.syn"), QByteArray("school/academy/college/Institute\r\n"));
    EXPECT_TRUE(row("Institute"));
    EXPECT_TRUE(window.txtAddSyn->text().isEmpty());
    EXPECT_TRUE(window.isEnabled());

    window.txtAddSyn->setText(QStringLiteral("ACADEMY"));
    window.imgAddSyn_Click();
    // The file stays as it was, so a synonym already in the line is not added again when it
    // differs only in case.
    EXPECT_EQ(letterFile("ssynonyms.syn"), QByteArray("school/academy/college/Institute\r\n"));
}

TEST_F(SpinFlow, AddNeedsAWordAndAText)
{
    // Called with no word picked, it gives the first message; a blank-only text later gives the
    // second.
    window.imgAddSyn_Click();
    prepare();
    pick(5);
    window.txtAddSyn->setText(QStringLiteral("   "));
    window.imgAddSyn_Click();
    EXPECT_EQ(messages.shown, texts({ "Please select word.", "Please enter text." }));
}

TEST_F(SpinFlow, EditASynonymFromTheList)
{
    prepare();
    pick(5);
    onModal<frmEditSynonyms>([](frmEditSynonyms& editor) {
        editor.txtNewSynonym->setText(QStringLiteral("institute"));
        click(editor.imgUpdate);
    });
    // The editor must be armed first, since EditClick opens it modally.
    window.lvwSynonyms_EditClick(row("academy"));
    EXPECT_EQ(letterFile("ssynonyms.syn"), QByteArray("school/institute/college\r\n"));
    EXPECT_TRUE(row("institute"));
}

TEST_F(SpinFlow, TickedSynonymsAreNeitherEditedNorDeleted)
{
    prepare();
    pick(5);
    row("academy")->setCheckState(0, Qt::Checked);
    window.lvwSynonyms_EditClick(row("academy"));
    window.lvwSynonyms_DeleteClick(row("academy"));
    // A ticked row refuses both actions with a message each, in call order, and keeps its tick.
    EXPECT_EQ(messages.shown,
        texts({ "Please uncheck the synonym to continue editing.", "Please deselect the synonym before deleting." }));
    EXPECT_EQ(letterFile("ssynonyms.syn"), QByteArray("school/academy/college\r\n"));
    EXPECT_EQ(row("academy")->checkState(0), Qt::Checked);
}

TEST_F(SpinFlow, TheIconsNameWhatTheyDo)
{
    prepare();
    pick(5);
    QTreeWidgetItem* academy = row("academy");
    // Column 2 holds the edit icon and column 3 the delete icon; the text column has no tooltip.
    EXPECT_EQ(academy->toolTip(2), QStringLiteral("Edit"));
    EXPECT_EQ(academy->toolTip(3), QStringLiteral("Delete"));
    EXPECT_TRUE(academy->toolTip(1).isEmpty());
}

TEST_F(SpinFlow, AnyMouseButtonReleasedOverAnIconActs)
{
    // The window must be shown and exposed, so that the rows have real geometry for visualItemRect
    // and the mouse clicks.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    prepare();
    pick(5);
    QWidget* viewport = window.lvwSynonyms->viewport();

    QTest::mouseClick(viewport, Qt::RightButton, {}, cell("college", 1)); // the synonym's text
    // The middle click is in the delete column but near the bottom of the viewport, below the two
    // rows, so it hits no icon.
    QTest::mouseClick(viewport, Qt::MiddleButton, {}, QPoint(cell("college", 3).x(), viewport->height() - 2));
    EXPECT_EQ(letterFile("ssynonyms.syn"), QByteArray("school/academy/college\r\n")) << "not on an icon";

    // A right button released over the delete icon deletes "college" just as the left button
    // would.
    QTest::mouseClick(viewport, Qt::RightButton, {}, cell("college", 3));
    EXPECT_EQ(letterFile("ssynonyms.syn"), QByteArray("school/academy\r\n"));
    onModal<frmEditSynonyms>([](frmEditSynonyms& editor) {
        editor.txtNewSynonym->setText(QStringLiteral("institute"));
        click(editor.imgUpdate);
    });
    // A middle button released over the edit icon of "academy" opens the editor armed just above.
    QTest::mouseClick(viewport, Qt::MiddleButton, {}, cell("academy", 2));
    EXPECT_EQ(letterFile("ssynonyms.syn"), QByteArray("school/institute\r\n"));
}

// The letter file cannot be read (a folder stands in its place): adding, deleting or editing a
// synonym through the window's own buttons and icons tells it once and logs it once under the
// handler's name; the file and the list stay as they were, and what the user typed is kept.
TEST_F(SpinFlow, ASynonymChangeOnAnUnreadableFileIsShownAndLoggedOnce)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        QString source;
    };
    const Case cases[] = {
        { "add",
            [this] {
                window.txtAddSyn->setText(QStringLiteral("Institute"));
                click(window.imgAddSyn);
                EXPECT_EQ(window.txtAddSyn->text(), QStringLiteral("Institute")) << "the typed synonym is kept";
                EXPECT_TRUE(window.isEnabled());
            },
            QStringLiteral("imgAddSyn_Click") },
        { "delete",
            [this] { QTest::mouseClick(window.lvwSynonyms->viewport(), Qt::LeftButton, {}, cell("college", 3)); },
            QStringLiteral("lvwSynonyms_MouseUp") },
        { "edit",
            [this] {
                bool keptOpen = false;
                QString kept;
                onModal<frmEditSynonyms>([&](frmEditSynonyms& editor) {
                    editor.txtNewSynonym->setText(QStringLiteral("institute"));
                    click(editor.imgUpdate);
                    // Read right after Update, while the editor is still open; Cancel then closes
                    // it, so the click below can return.
                    keptOpen = editor.isVisible();
                    kept = editor.txtNewSynonym->text();
                    click(editor.imgCancel);
                });
                QTest::mouseClick(window.lvwSynonyms->viewport(), Qt::LeftButton, {}, cell("academy", 2));
                EXPECT_TRUE(keptOpen) << "the editor stays open after the failed update";
                EXPECT_EQ(kept, QStringLiteral("institute"));
            },
            QStringLiteral("imgUpdate_Click") },
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    prepare();
    pick(5);
    // The letter file is replaced by a folder of the same name, so every later read of it fails.
    const QString letterPath = folder.filePath(QStringLiteral("ssynonyms.syn"));
    ASSERT_TRUE(QFile::remove(letterPath));
    ASSERT_TRUE(QDir().mkdir(letterPath));
    for (const Case& c : cases) {
        // Messages and the log are cleared before each case, so each case is counted alone.
        messages.shown.clear();
        QFile::remove(folder.filePath(ErrorLog::fileName()));
        c.act();
        ASSERT_EQ(messages.shown.size(), 1) << c.name << ": " << messages.shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.shown.first().startsWith(QStringLiteral("Cannot read ") + letterPath)) << c.name;
        const QString log = QString::fromUtf8(folder.read(ErrorLog::fileName()));
        // Each log entry has one "Source: " line, so exactly one match means the failure was
        // logged exactly once.
        EXPECT_EQ(log.count(QStringLiteral("\r\nSource: ")), 1) << c.name << ": " << log.toStdString();
        EXPECT_TRUE(log.contains(messages.shown.first())) << c.name;
        EXPECT_TRUE(log.contains(QStringLiteral("Source: ") + c.source + QStringLiteral("\r\n"))) << c.name;
        // The list still shows both synonyms, so no failed change reached the rows.
        EXPECT_EQ(rows(), texts({ "academy", "college" })) << c.name;
    }
}

TEST_F(SpinFlow, DeleteASynonymFromTheList)
{
    prepare();
    pick(5);
    // Calls the delete handler directly, without a mouse click.
    window.lvwSynonyms_DeleteClick(row("college"));
    EXPECT_EQ(letterFile("ssynonyms.syn"), QByteArray("school/academy\r\n"));
    EXPECT_FALSE(row("college"));
    EXPECT_TRUE(row("academy"));
}

namespace {

// The spinner working on the dictionary the build ships.
class ShippedDictionarySpin : public testing::Test {
protected:
    // The folder gets synonyms.syn, try.xml and the 26 files asynonyms.syn to zsynonyms.syn, 28
    // files in all.
    TestProgramFolder folder { shippedDictionary() };
    ScriptedMessages messages;
    frmSpinner window;

    ShippedDictionarySpin() { window.Form_Load(); }

    static QStringList shippedDictionary()
    {
        QStringList files { QStringLiteral("synonyms.syn"), QStringLiteral("try.xml") };
        for (char letter = 'a'; letter <= 'z'; ++letter)
            files.append(QChar::fromLatin1(letter) + QStringLiteral("synonyms.syn"));
        return files;
    }

    // Every article of an all-words spin of `article`, and the title variants of `title`.
    std::pair<QStringList, QStringList> spinAll(const QString& article, const QString& title)
    {
        window.rtbArticle->setText(article);
        window.txtArticleTitle->setText(title);
        window.opAll->setChecked(true);
        window.imgPrepare_Click();
        QStringList built;
        QStringList titles;
        onModal<frmSpinPopup>([&](frmSpinPopup& popup) {
            onModal<frmSpinnedArticles>([&](frmSpinnedArticles& spun) {
                for (int i = 0; i < spun.lvwArticleList->topLevelItemCount(); ++i) {
                    spun.GenerateArticle(spun.lvwArticleList->topLevelItem(i));
                    built.append(spun.rtbArticle->toPlainText());
                }
                for (int i = 0; i < spun.lvwTitle->topLevelItemCount(); ++i)
                    titles.append(spun.lvwTitle->topLevelItem(i)->text(0));
                click(spun.imgClose);
            });
            popup.txtRequiredArticles->setText(QStringLiteral("12"));
            click(popup.imgOk);
        });
        window.imgSpin_Click();
        return { built, titles };
    }
};

// The whole words of a text, lower-cased.
QSet<QString> wordsOf(const QString& text)
{
    QSet<QString> words;
    // Lower-cased and split on every run that is not a-z, so digits and apostrophes split words
    // too.
    for (const QString& word : text.toLower().split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts))
        words.insert(word);
    return words;
}

} // namespace

// Names of streets, places, companies and people, many of them also words, a Latin phrase and
// words with crude senses, spun with every known word given all its synonyms.
TEST_F(ShippedDictionarySpin, NamesAreKept)
{
    const QString article = QStringLiteral(
        "Anna Frank and her brother Gene moved from Great Britain to New York in May. They rented a flat on "
        "Main Street, near the offices of General Motors, and Gene found work at the Supreme Court as a clerk. "
        "Their friends Chuck and Pat run a pig farm outside Rose Hill, where the soil is rich and the summers "
        "are hot. Their son Chuck graduated magna cum laude from a small college in the Middle East, and Pat "
        "still bakes bread with a pinch of salt and leaves crumbs for the birds. Every week the family walks "
        "down Baker Street to the market, buys spicy food from a stall run by a man called Rich Young, and "
        "talks about the news over a mug of tea. Their cousin Frank is a kind and frank man; he says what he "
        "thinks, and his sister Hope shares his hope for a quiet life. Later they drove a Ford through Green "
        "Bay to visit Dr. Gay at his office on Mark Lane, and then a doll shop in Little Rock.");
    const QString title = QStringLiteral("A quiet life for Anna Frank and Gene in New York");
    const QStringList names = texts({ "Anna Frank", "Gene", "Great Britain", "New York", "May", "Main Street",
        "General Motors", "Supreme Court", "Chuck and Pat", "Chuck", "Pat", "Rose Hill", "Middle East", "Baker Street",
        "Rich Young", "Frank", "Hope", "Ford", "Green Bay", "Dr. Gay", "Mark Lane", "Little Rock" });

    const auto [built, titles] = spinAll(article, title);
    ASSERT_EQ(built.size(), 12);
    for (const QString& spun : built) {
        // The counts must match, not merely be present, because names repeat and nest: "Chuck"
        // occurs alone and inside "Chuck and Pat". QString::count is case-sensitive, so the
        // adjective "frank" is not counted as the name "Frank".
        for (const QString& name : names)
            EXPECT_EQ(spun.count(name), article.count(name)) << name.toStdString() << "\n" << spun.toStdString();
    }
    // The spin changes words around the names, and none of them is crude.
    EXPECT_GT((wordsOf(built.first()) - wordsOf(article)).size(), 0) << built.first().toStdString();
    for (const QString& spun : built) {
        // The check goes through wordsOf, so a crude word is found only as a whole word, not
        // inside a longer one.
        for (const char* crude : { "semen", "ejaculate", "puke", "cop", "sexy", "chick", "kinda", "booby", "fool" })
            EXPECT_FALSE(wordsOf(spun).contains(QString::fromUtf8(crude))) << crude << "\n" << spun.toStdString();
    }
    ASSERT_FALSE(titles.isEmpty());
    // Every title variant must keep these three names.
    for (const QString& variant : titles) {
        for (const char* name : { "Anna Frank", "Gene", "New York" })
            EXPECT_TRUE(variant.contains(QString::fromUtf8(name))) << variant.toStdString();
    }
}

// Words that the dictionary offers synonyms for, inside expressions that they make with their
// neighbours: the expressions stay whole in every article, and the same words elsewhere still
// change.
TEST_F(ShippedDictionarySpin, ExpressionsStayWhole)
{
    // "plain sailing" is one that writers seldom use, by the language model: WordNet knows it.
    const QStringList expressions
        = texts({ "post office", "peace of mind", "hard water", "water main", "plain sailing" });
    const QString article = QStringLiteral(
        "The post office near the old water main has a new filter for its hard water, which gives the clerks "
        "peace of mind. Their office is small, the work is hard, the main door is busy, and the head clerk has a "
        "sharp mind. With the filter in, it was plain sailing, and the plain truth is that it works.");
    // A precondition: each head word must have a line in its letter file with at least two fields,
    // otherwise nothing could replace it and the test would prove nothing.
    for (const char* word : { "office", "hard", "main", "mind", "plain" }) {
        const QString head = QString::fromLatin1(word);
        const QStringList lines
            = DictionaryCache::letterIndex(folder.filePath(DictionaryFiles::letterFileName(head)))->value(head);
        ASSERT_FALSE(lines.isEmpty() || DictionaryFiles::fields(lines.first()).size() < 2)
            << word << " has no offers: the case shows nothing";
    }

    const auto [built, titles] = spinAll(article, QStringLiteral("The post office"));
    ASSERT_EQ(built.size(), 12);
    // Counts whole-word, case-sensitive matches, including those inside the expressions.
    const auto uses = [](const QString& text, const char* word) {
        return text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromLatin1(word))));
    };
    QSet<QString> changed;
    for (const QString& spun : built) {
        for (const QString& expression : expressions)
            EXPECT_EQ(spun.count(expression), 1) << expression.toStdString() << "\n" << spun.toStdString();
        for (const char* word : { "office", "hard", "main", "mind", "plain" }) {
            // A word counts as changed in an article when it occurs there fewer times than in the
            // original. For example, "office" occurs twice, in "post office" and in "Their
            // office"; replacing only the second leaves 1 < 2. Across the 12 articles, every word
            // must change at least once.
            if (uses(spun, word) < uses(article, word))
                changed.insert(QString::fromLatin1(word));
        }
    }
    for (const char* word : { "office", "hard", "main", "mind", "plain" })
        EXPECT_TRUE(changed.contains(QString::fromLatin1(word))) << word << " is never replaced on its own";
}
