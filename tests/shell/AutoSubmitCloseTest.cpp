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
#include <QMutex>
#include <QPointer>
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
        sql(QStringLiteral("insert into tArticle (strArtTitle, strArtBody, strCategory) values (?, ?, ?)"),
            { QStringLiteral("Gardening"), QStringLiteral("Dig, then plant."), QStringLiteral("Health") });
        for (const QString& name : { QStringLiteral("One"), QStringLiteral("Two") })
            sql(QStringLiteral("insert into tDirectory (strArtDir, strDirURL, bitAutoSubmit) values (?, ?, 1)"),
                { name, sites.url(name) });

        frmMDIMain main;
        if (quits)
            QObject::connect(&main, &frmMDIMain::unloaded, qApp, &QCoreApplication::quit);
        main.Form_Load();
        main.show();
        main.showSubmitter(false);
        const QPointer<frmSubmitter> submitter = main.submitter;
        submitter->formFilling().setPauseLimitMs(50);
        // The user closes the main window while the first directory's page is being filled,
        // just before its submit click: the deepest nesting, where the filling run waits for
        // the page's answers.
        ASSERT_TRUE(submitter->browser().waitWhileBusy(30000)) << "the home page";
        QStringList askedAtTheClose;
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
        if (!quits) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return submitter.isNull(); }, 5000));
        }
        Store::objShared() = Class1();
    }
}

} // namespace
