// The main window closed in the middle of an automatic submission started from the submitter's
// Auto Submit dialog: the driver stops with its window, whether or not the program quits too.

#include "autofill/FormFilling.h"
#include "autofill/window/frmAutoSubmit.h"
#include "platform/Db.h"
#include "platform/Settings.h"
#include "platform/WebBrowser.h"
#include "shell/frmMDIMain.h"
#include "store/Class1.h"
#include "store/Connections.h"
#include "store/Shared.h"
#include "submitter/frmSubmitter.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMutex>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A page with a field the filling fills, so the run has steps to wait on.
const char* const titleForm
    = R"(<html><body><form action="/post" method="post"><input name="title"><input type="submit" name="submit" value="Submit"></form></body></html>)";

// Directory sites that record which pages were asked for.
class Sites {
public:
    Sites()
    {
        m_server.routes.Get(R"(/(\w+)/submit)", [this](const httplib::Request& request, httplib::Response& response) {
            {
                QMutexLocker lock(&m_mutex);
                m_asked.append(QString::fromStdString(request.matches[1]));
            }
            response.set_content(titleForm, "text/html");
        });
        m_server.start();
    }
    QString url(const QString& site) const { return m_server.url(QStringLiteral("/%1/submit").arg(site)); }
    QStringList asked()
    {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }

private:
    TestServer m_server;
    QMutex m_mutex;
    QStringList m_asked;
};

Db::Result sql(const QString& statement, const QVariantList& parameters = {})
{
    Db::Session session(Store::OpenLocalConnection());
    return session.run(statement, parameters);
}

// The article to submit, and a directory of each name on its own site, offered for automatic
// submission.
void addArticleAndDirectories(const Sites& sites, const QStringList& names)
{
    sql(QStringLiteral("insert into tArticle (strArtTitle, strArtBody, strCategory) values (?, ?, ?)"),
        { QStringLiteral("Gardening"), QStringLiteral("Dig, then plant."), QStringLiteral("Health") });
    for (const QString& name : names)
        sql(QStringLiteral("insert into tDirectory (strArtDir, strDirURL, bitAutoSubmit) values (?, ?, 1)"),
            { name, sites.url(name) });
}

// Loads and shows the main window with its submitter at the home page; the filling's pauses
// are short.
frmSubmitter* showSubmitterAtHome(frmMDIMain& main)
{
    main.Form_Load();
    main.show();
    main.showSubmitter(false);
    frmSubmitter* submitter = main.submitter;
    submitter->formFilling().setPauseLimitMs(50);
    EXPECT_TRUE(submitter->browser().waitWhileBusy(30000)) << "the home page";
    return submitter;
}

// Ticks the named directories in the Auto Submit dialog once it shows, and starts the run.
void whenAutoSubmitShows(QObject* owner, const QStringList& names)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, names] {
        auto* dialog = qobject_cast<frmAutoSubmit*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        for (QCheckBox* box : dialog->CheckBox0)
            box->setChecked(names.contains(box->accessibleName()));
        dialog->imgDone_Click();
    });
    poll->start(10);
}

TEST(AutoSubmitClose, TheDriverStopsWhenTheMainWindowClosesMidRun)
{
    // Without quit() first: once the program has quit, every later event loop ends at once.
    for (const bool quits : { false, true }) {
        SCOPED_TRACE(quits ? "the program quits" : "the window only closes");
        TestProgramFolder folder { TestProgramFolder::allShipped() };
        folder.write(Settings::fileName(), "[General]\nKeyringWaitSeconds=1\nBrowserWaitSeconds=20\n");
        ScriptedMessages messages;
        Sites sites;
        addArticleAndDirectories(sites, { QStringLiteral("One"), QStringLiteral("Two") });

        frmMDIMain main;
        if (quits)
            QObject::connect(&main, &frmMDIMain::unloaded, qApp, &QCoreApplication::quit);
        // The user closes the main window while the first directory's page is being filled,
        // just before its submit click: the deepest nesting, where the filling run waits for
        // the page's answers.
        const QPointer<frmSubmitter> submitter = showSubmitterAtHome(main);
        QStringList askedAtTheClose;
        messages.answerYesNo(true); // stop the run and close
        QObject::connect(&submitter->formFilling(), &Autofill::FormFilling::clicking, &main, [&] {
            if (askedAtTheClose.isEmpty()) {
                askedAtTheClose = sites.asked();
                QTest::mouseClick(main.imgClose, Qt::LeftButton);
            }
        });
        whenAutoSubmitShows(&main, { QStringLiteral("One"), QStringLiteral("Two") });

        QTest::mouseClick(submitter->imgAutoSubmit, Qt::LeftButton);

        EXPECT_EQ(askedAtTheClose.size(), 1)
            << "closed at the first directory's page; shown: " << messages.shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sites.asked(), askedAtTheClose) << "no directory was opened after the close";
        EXPECT_FALSE(main.isVisible());
        // Asked first, then told what the run had done.
        ASSERT_GE(messages.shown.size(), 2) << messages.shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(messages.shown[0],
            QStringLiteral("An automatic submission is under way. Do you want to stop it and close Velloric?"));
        EXPECT_EQ(messages.shown[1],
            QStringLiteral(
                "The automatic submission was stopped.\n\nThe article was submitted to 0 of 2 directories.\n\n"
                "Not submitted to \"One\": the run was stopped while its page was under way, so the "
                "article may or may not have reached it.\nNot submitted to \"Two\": the run was stopped "
                "before its turn."));
        if (!quits) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return submitter.isNull(); }, 5000));
        }
        Store::objShared() = Class1();
    }
}

// While a run works through its directories the list takes no click (a double click opened
// another page in the middle of the run, and the directory under way counted failed), the
// selector and the buttons wait, the pointer shows the program busy, and closing the main
// window asks first: No lets the run go on.
TEST(AutoSubmitClose, DuringARunTheWindowWaitsAndClosingAsksFirst)
{
    TestProgramFolder folder { TestProgramFolder::allShipped() };
    folder.write(Settings::fileName(), "[General]\nKeyringWaitSeconds=1\nBrowserWaitSeconds=20\n");
    ScriptedMessages messages;
    Sites sites;
    addArticleAndDirectories(sites, { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") });

    frmMDIMain main;
    const QPointer<frmSubmitter> submitter = showSubmitterAtHome(main);
    struct During {
        bool seen = false;
        bool listEnabled = true;
        bool selectorEnabled = true;
        bool autoSubmitEnabled = true;
        bool busyPointer = false;
    } during;
    messages.answerYesNo(false); // the run goes on
    QObject::connect(&submitter->formFilling(), &Autofill::FormFilling::clicking, &main, [&] {
        if (std::exchange(during.seen, true))
            return;
        during.listEnabled = submitter->ListView1->isEnabled();
        during.selectorEnabled = submitter->Combo1->isEnabled();
        during.autoSubmitEnabled = submitter->imgAutoSubmit->isEnabled();
        during.busyPointer
            = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        // The user double-clicks Three's row, then closes the main window and says No.
        QAbstractItemModel* rows = submitter->ListView1->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->index(row, 2).data().toString() == QLatin1String("Three")) {
                const QPoint at = submitter->ListView1->visualRect(rows->index(row, 2)).center();
                QTest::mouseDClick(submitter->ListView1->viewport(), Qt::LeftButton, {}, at);
            }
        }
        QTest::mouseClick(main.imgClose, Qt::LeftButton);
    });
    whenAutoSubmitShows(&main, { QStringLiteral("One"), QStringLiteral("Two") });

    QTest::mouseClick(submitter->imgAutoSubmit, Qt::LeftButton);

    ASSERT_TRUE(during.seen);
    EXPECT_FALSE(during.listEnabled);
    EXPECT_FALSE(during.selectorEnabled);
    EXPECT_FALSE(during.autoSubmitEnabled);
    EXPECT_TRUE(during.busyPointer);
    EXPECT_EQ(sites.asked(), (QStringList { QStringLiteral("One"), QStringLiteral("Two") }))
        << "the double click opened nothing";
    EXPECT_TRUE(main.isVisible()) << "No keeps the program open";
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.first(),
        QStringLiteral("An automatic submission is under way. Do you want to stop it and close Velloric?"));
    EXPECT_TRUE(messages.unexpected.isEmpty()) << messages.unexpected.join(QLatin1Char('\n')).toStdString();
    // The run over, the window takes input again and the pointer is the usual one.
    EXPECT_TRUE(submitter->ListView1->isEnabled());
    EXPECT_TRUE(submitter->imgAutoSubmit->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 5000));
    Store::objShared() = Class1();
}

} // namespace
