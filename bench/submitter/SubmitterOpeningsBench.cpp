// How long the submitter keeps a new user waiting, clicked in the real main window over a copy
// of the shipped program folder that holds 58 directories with their categories, as a first
// catalogue update leaves it:
// - the first opening of the submitter, from the click to its window painted, to its browser
//   (the engine started) painted and to its start page loaded (one run: the browser engine
//   starts once per process, so this runs first); `unmarked_ms` covers the wait up to the
//   browser, the events then run while the page loads;
// - the opening of Search Directory, Auto Submit and Account Info (its keyring answering at
//   once, then locked with nobody to unlock it: run under tests/support/with-keyring.sh for
//   that one), each from its click to the dialog painted, closed again between runs.
// It runs offscreen unless told the platform. On an X display the X server's own pointer clicks,
// and the cursor it shows is watched through each wait: `unmarked_ms` is the longest stretch of
// a wait without the busy cursor (the worst run):
//   sh tests/support/with-keyring.sh xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb
//       build/bench/submitter/submitter_openings_bench
// (one command line).
// Target: every opening under 300 ms, or the busy cursor while it lasts (`unmarked_ms` under
// 300).

#include "autofill/window/frmAutoSubmit.h"
#include "bench/submitter/CursorWatch.h"
#include "bench/submitter/ProgramFolderCopy.h"
#include "dialogs/AccInfo.h"
#include "dialogs/frmSearch.h"
#include "platform/Db.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "platform/WebBrowser.h"
#include "shell/frmMDIMain.h"
#include "store/Connections.h"
#include "store/Passwords.h"
#include "submitter/frmSubmitter.h"
#include "tests/submitter/ScreenPointer.h"
#include "tests/support/LockedKeyring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The program folder of a new user: 58 directories with their categories, as a first catalogue
// update leaves them, and two articles.
class NewUserFolder {
public:
    NewUserFolder()
    {
        Db::Session session(Store::OpenLocalConnection());
        session.run(QStringLiteral(
            "with recursive n(id) as (select 1 union all select id + 1 from n where id < 58) "
            "insert into tDirectory (intDirId, strArtDir, strDirURL, intGooglePR, strAlexaRank, dtAddedOn, bitHtml, "
            "bitLogin, bitAutoSubmit, bitFav) "
            "select id, 'Directory ' || id, 'http://127.0.0.1:9/d' || id, id % 11, id * 997, '2024-05-15', id % 2, "
            "id % 3 = 0, id % 2 = 0, id % 13 = 0 from n"));
        session.run(QStringLiteral(
            "with recursive n(id) as (select 1 union all select id + 1 from n where id < 232) "
            "insert into tDirCategory (intId, intDirId, strCatName) select id, id % 58 + 1, 'Category ' || id from n"));
        session.run(QStringLiteral("insert into tArticle (intArtId, strArtTitle, strArtBody) values "
                                   "(1, 'First', 'Body'), (2, 'Second', 'Body')"));
    }

    // A keyring that does not answer keeps the account dialog waiting at most this long.
    void setKeyringWait(int seconds)
    {
        QFile settings(m_folder.filePath(Settings::fileName()));
        if (settings.open(QIODevice::Append))
            settings.write(QStringLiteral("\n[General]\nKeyringWaitSeconds=%1\n").arg(seconds).toUtf8());
    }

private:
    ProgramFolderCopy m_folder;
};

// The clicks of a user: the X server's pointer on an X display, else Qt's own mouse events; and
// on an X display, the cursor the user sees meanwhile.
class User {
public:
    User()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            m_pointer.emplace();
            m_cursor.emplace();
        }
    }

    bool watchesCursor() const { return m_cursor && m_cursor->available(); }

    // The busy cursor as the X server shows it over `window`, a shown window of the program:
    // every picture it shows for a second (a cursor theme's may turn).
    void learnBusyCursor(QWidget& window)
    {
        if (!watchesCursor())
            return;
        const QPoint centre = window.mapToGlobal(window.rect().center());
        m_cursor->moveTo(centre.x(), centre.y());
        QApplication::processEvents();
        const unsigned long plain = m_cursor->shown();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitWhile(
            [&] {
                if (const unsigned long shown = m_cursor->shown(); shown != plain)
                    m_busy.insert(shown);
                return true;
            },
            1000);
        QApplication::restoreOverrideCursor();
        QApplication::processEvents();
    }

    void click(QWidget* button)
    {
        if (watchesCursor())
            m_cursor->start();
        if (m_pointer && m_pointer->available())
            m_pointer->click(button->mapToGlobal(button->rect().center()));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }

    // After a click: the longest stretch of its first `waitMs` milliseconds without the busy
    // cursor; -1 where the cursor is not watched.
    qint64 unmarkedMs(qint64 waitMs) { return watchesCursor() ? m_cursor->stop(m_busy, waitMs) : -1; }

private:
    std::optional<ScreenPointer> m_pointer;
    std::optional<CursorWatch> m_cursor;
    QSet<unsigned long> m_busy;
};

// The moment the first widget that `belongs` paints, in milliseconds from `start()`; `painted`
// (if given) then runs once the events of that paint are handled.
class FirstPaint final : public QObject {
public:
    FirstPaint(std::function<bool(QWidget*)> belongs, std::function<void(QWidget*)> painted = {})
        : m_belongs(std::move(belongs))
        , m_painted(std::move(painted))
    {
        qApp->installEventFilter(this);
    }

    void start() { m_clock.start(); }
    qint64 ms() const { return m_ms; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (m_ms >= 0 || event->type() != QEvent::Paint || !widget || !m_belongs(widget))
            return false;
        m_ms = m_clock.elapsed();
        if (m_painted)
            QTimer::singleShot(0, widget->window(), [this, widget] { m_painted(widget); });
        return false;
    }

private:
    std::function<bool(QWidget*)> m_belongs;
    std::function<void(QWidget*)> m_painted;
    QElapsedTimer m_clock;
    qint64 m_ms = -1;
};

// The main window with the submitter opened once; made by the first benchmark that needs it.
struct Program {
    Program()
    {
        folder.setKeyringWait(1);
        main.Form_Load();
        main.show();
        waitWhile([this] { return !main.windowHandle() || !main.windowHandle()->isExposed(); }, 10000);
        user.learnBusyCursor(main);

        frmSubmitter& submitter = *main.submitter;
        FirstPaint painted([&](QWidget* widget) { return widget == &submitter || submitter.isAncestorOf(widget); });
        FirstPaint browserPainted([&](QWidget* widget) {
            return submitter.WebBrowser1
                && (widget == submitter.WebBrowser1 || submitter.WebBrowser1->isAncestorOf(widget));
        });
        QElapsedTimer opening;
        opening.start();
        painted.start();
        browserPainted.start();
        user.click(main.imgSubmitArticles);
        waitWhile([&] { return browserPainted.ms() < 0; }, 30000);
        firstOpeningPainted = painted.ms();
        firstOpeningBrowserPainted = browserPainted.ms();
        firstOpeningUnmarked = user.unmarkedMs(firstOpeningBrowserPainted);
        waitWhile([&] { return submitter.browserLocation().isEmpty() || submitter.browser().Busy(); }, 30000);
        firstOpeningLoaded = opening.elapsed();
    }
    ~Program() { main.close(); }

    NewUserFolder folder;
    frmMDIMain main;
    User user;
    qint64 firstOpeningPainted = 0;
    qint64 firstOpeningBrowserPainted = 0;
    qint64 firstOpeningUnmarked = 0;
    qint64 firstOpeningLoaded = 0;
};

std::unique_ptr<Program> shared;

Program& program()
{
    if (!shared)
        shared = std::make_unique<Program>();
    return *shared;
}

void BM_FirstOpeningOfTheSubmitter(benchmark::State& state)
{
    for (auto _ : state)
        program();
    state.counters["painted_ms"] = double(program().firstOpeningPainted);
    state.counters["browser_ms"] = double(program().firstOpeningBrowserPainted);
    state.counters["start_page_ms"] = double(program().firstOpeningLoaded);
    state.counters["unmarked_ms"] = double(program().firstOpeningUnmarked);
}
BENCHMARK(BM_FirstOpeningOfTheSubmitter)->Iterations(1)->Unit(benchmark::kMillisecond);

// A click on `button` that opens a window of type `Window` (modal or not): the time until it is
// painted, after which `close` closes it.
template <class Window>
void timeOpening(benchmark::State& state, PictureButton* button, const std::function<void(Window&)>& close)
{
    User& user = program().user;
    qint64 unmarked = -1;
    for (auto _ : state) {
        bool closed = false;
        FirstPaint painted([](QWidget* widget) { return qobject_cast<Window*>(widget->window()) != nullptr; },
            [&](QWidget* widget) {
                close(*qobject_cast<Window*>(widget->window()));
                closed = true;
            });
        painted.start();
        user.click(button);
        waitWhile([&] { return !closed; }, 30000);
        state.SetIterationTime(double(painted.ms()) / 1000);
        unmarked = std::max(unmarked, user.unmarkedMs(painted.ms()));
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["unmarked_ms"] = double(unmarked);
}

void BM_OpenAutoSubmit(benchmark::State& state)
{
    timeOpening<frmAutoSubmit>(
        state, program().main.submitter->imgAutoSubmit, [](frmAutoSubmit& dialog) { dialog.reject(); });
}
BENCHMARK(BM_OpenAutoSubmit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenSearch(benchmark::State& state)
{
    timeOpening<frmSearch>(
        state, program().main.submitter->imgSearch, [](frmSearch& search) { emit search.Image2->clicked(); });
}
BENCHMARK(BM_OpenSearch)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenAccountInfo(benchmark::State& state)
{
    timeOpening<AccInfo>(
        state, program().main.submitter->imgAccInfo, [](AccInfo& account) { emit account.imgCancel->clicked(); });
}
BENCHMARK(BM_OpenAccountInfo)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The account dialog once the keyring that holds the account's password is locked and nobody
// answers its prompt: the dialog waits for the keyring (a second here) before it opens. Needs a
// keyring of its own: run the bench under tests/support/with-keyring.sh.
void BM_OpenAccountInfoWithALockedKeyring(benchmark::State& state)
{
    Program& opened = program();
    static LockedKeyring keyring;
    static const QString locked = [] {
        try {
            SecretStore::store({ Store::accountPasswordKey(), {}, {} }, QStringLiteral("account-secret"));
        } catch (const std::exception& failure) {
            return QStringLiteral("no keyring to lock (run under tests/support/with-keyring.sh): ")
                + QString::fromUtf8(failure.what());
        }
        Db::Session(Store::OpenLocalConnection())
            .run(QStringLiteral("update tAccount set bitHasAcc = 1, strPwdKey = ?"), { Store::accountPasswordKey() });
        return keyring.lock();
    }();
    if (!locked.isEmpty()) {
        state.SkipWithError(locked.toStdString().c_str());
        return;
    }
    timeOpening<AccInfo>(
        state, opened.main.submitter->imgAccInfo, [](AccInfo& account) { emit account.imgCancel->clicked(); });
}
BENCHMARK(BM_OpenAccountInfoWithALockedKeyring)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    shared.reset();
    benchmark::Shutdown();
    return 0;
}
