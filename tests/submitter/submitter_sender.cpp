// Velloric's submitter window on the program folder VELLORIC_HOME names, with the database wait
// Velloric installs: opens one directory, fills and sends the form of its page as an automatic
// run does, and records the success. It writes "waiting" to its output once the wait's note
// shows, and runs until it is ended: for the test that ends Velloric during that wait.
//   submitter_sender <directory id> <the directory's address>

#include "autofill/FormFilling.h"
#include "platform/DatabaseWaitNote.h"
#include "platform/ProgramApplication.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"
#include "submitter/DirectoryListModel.h"
#include "submitter/frmSubmitter.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    ProgramApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    DatabaseWaitNote::install();
    frmSubmitter window;
    window.Form_Load();
    window.selectOnly(window.directoryModel().rowOf(Store::DirectoryId(args.at(1).toLongLong())));
    window.ListView1_DblClick();
    const auto busy = [&] { return window.browser().Busy() || window.formFilling().isBusy(); };
    if (!waitWhile([&] { return window.browserLocation() != args.at(2); }, 30000) || !waitWhile(busy, 30000)) {
        std::fprintf(stderr, "submitter_sender: the page did not load\n");
        return 1;
    }
    // The page's own run of the form filling, which its load asks for, is over too.
    waitWhile([] { return true; }, 300);
    waitWhile(busy, 30000);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->objectName() == QLatin1String("DatabaseWaitNote") && shown->isVisible()) {
                std::fputs("waiting\n", stdout);
                std::fflush(stdout);
                poll.stop();
            }
        }
    });
    poll.start(10);
    window.boolAuto = true;
    window.imgFill_Click();
    return app.exec();
}
