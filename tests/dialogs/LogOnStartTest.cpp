// The log-on start of Trevalle, per program folder: copies of the program folder, each started
// from its own folder, and an installed copy, each storing a schedule; each autostart entry
// then starts the Trevalle of its copy on its own folder, whatever its path holds. A path that
// no entry can carry gets none, and the user is told.

#include "LogOnStart.h"

#include "platform/Wait.h"
#include "tests/support/ByteNamedFolder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary root, and the session's config and data folders point under it.
// Autostart entries are therefore written to root/config/autostart.
class LogOnStartTest : public testing::Test {
protected:
    // A copy of the programs in `executableFolder`, with the database beside them (a build's
    // program folder) or in <prefix>/share/velloric (an installed copy).
    void install(const QString& executableFolder, const QString& shippedFolder)
    {
        // The two programs come from build-time paths, and the shipped database is copied into
        // `shippedFolder`. That is the same folder for a build's copy and a separate share folder
        // for an installed one.
        ASSERT_TRUE(QDir().mkpath(executableFolder) && QDir().mkpath(shippedFolder));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LOG_ON_START_PROGRAM), executableFolder + QStringLiteral("/Velloric")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TREVALLE_EXECUTABLE), executableFolder + QStringLiteral("/Trevalle")));
        ASSERT_TRUE(QFile::copy(QDir(TestProgramFolder::shippedSource()).filePath(QStringLiteral("Brenholt.mdb")),
            shippedFolder + QStringLiteral("/Brenholt.mdb")));
    }

    // The desktop session's environment, none of it naming a program folder.
    QProcessEnvironment session() const
    {
        // The home variable, the Qt platform and the display are removed, so neither program
        // inherits a folder or a screen from the test run.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "VELLORIC_HOME", "QT_QPA_PLATFORM", "DISPLAY" })
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        return environment;
    }

    // Velloric in `executableFolder` stores a schedule, started with `home` as VELLORIC_HOME, and
    // says `told`.
    void storeSchedule(const QString& executableFolder, const QByteArray& home, const QByteArray& told)
    {
        // An empty `home` runs the program with no home variable at all. `home` is a QByteArray so
        // that byte-named paths can be handed to the program.
        const QString program = QDir(executableFolder).filePath(QStringLiteral("Velloric"));
        const QStringList command
            = home.isEmpty() ? QStringList { program } : withRawVariable("VELLORIC_HOME", home, program);
        QProcess velloric;
        velloric.setProcessEnvironment(session());
        velloric.start(command.first(), command.mid(1));
        // Refusals also exit with 0; the outcome is read only from what the program writes to
        // standard error.
        ASSERT_TRUE(velloric.waitForFinished(30000));
        ASSERT_EQ(velloric.exitCode(), 0);
        const QByteArray said = velloric.readAllStandardError();
        EXPECT_TRUE(said.contains(told)) << said.toStdString();
        // When a refusal is expected, the success text must be absent too, so both messages can
        // never appear together.
        if (told != scheduled) {
            EXPECT_FALSE(said.contains(scheduled)) << said.toStdString();
        }
    }

    static inline const QByteArray scheduled = "Your submission has been scheduled successfully.";

    QString path(const QString& relative) const { return root.filePath(relative); }

    QTemporaryDir root;
};

TEST_F(LogOnStartTest, EachProgramFolderHasAnEntryThatStartsItsTrevalleOnIt)
{
    const QString first = path(QStringLiteral("first"));
    const QString second = path(QStringLiteral("second"));
    const QString withEquals = path(QStringLiteral("a=b/copy"));
    const QString namedWithEquals = path(QStringLiteral("home=named"));
    const QString withTab = path(QStringLiteral("a\tb/copy"));
    const QString withLineBreak = path(QStringLiteral("a\nb/copy"));
    // Reached through links: a folder named with a byte that is not UTF-8 has no other name.
    const QString notUtf8 = path(QStringLiteral("not-utf8"));
    const QString notUtf8Home = path(QStringLiteral("not-utf8-home"));
    const QString notUtf8HomeLink = path(QStringLiteral("not-utf8-home-link"));
    const QString installed = path(QStringLiteral("usr/lib/velloric"));
    const QString userFolder = path(QStringLiteral("data/Velloric"));
    // Build copies keep the programs and the database in the same folder; their paths hold "=", a
    // tab or a line break.
    for (const QString& copy : { first, second, withEquals, withTab, withLineBreak })
        install(copy, copy);
    // The installed copy keeps its programs under usr/lib and its database under usr/share.
    install(installed, path(QStringLiteral("usr/share/velloric")));
    ASSERT_TRUE(QDir().mkpath(userFolder));
    ASSERT_TRUE(QDir().mkpath(namedWithEquals));
    ASSERT_TRUE(QFile::link(first, path(QStringLiteral("link"))));
    install(path(QStringLiteral("plain/copy")), path(QStringLiteral("plain/copy")));
    // The folder at plain/copy is reached through `byteNamed`, and linkAs gives it the readable
    // name `notUtf8`.
    const ByteNamedFolder byteNamed(path(QStringLiteral("plain/copy")));
    ASSERT_TRUE(!byteNamed.path().isEmpty() && byteNamed.linkAs(notUtf8));
    ASSERT_TRUE(QDir().mkpath(notUtf8Home));
    const ByteNamedFolder byteNamedHome(notUtf8Home);
    ASSERT_TRUE(!byteNamedHome.path().isEmpty() && byteNamedHome.linkAs(notUtf8HomeLink));

    const QByteArray cannotStart = "Trevalle cannot be started at log-on";
    const auto bytes = [](const QString& folder) { return QFile::encodeName(folder); };
    // Each start gives the executable folder, the home bytes (empty means none) and the text it
    // must print. A start told it cannot start leaves no entry, so only six are expected.
    const struct {
        const char* name;
        QString executableFolder;
        QByteArray home;
        QByteArray told;
    } starts[] = {
        { "the first copy", first, {}, scheduled },
        { "the second copy", second, {}, scheduled },
        { "the first copy, its folder named through a link", first, bytes(path(QStringLiteral("link"))), scheduled },
        { "a copy whose path holds \"=\"", withEquals, {}, scheduled },
        { "the first copy on a named folder whose path holds \"=\"", first, bytes(namedWithEquals), scheduled },
        { "a copy whose path holds a tab", withTab, {}, cannotStart },
        { "a copy whose path holds a line break", withLineBreak, {}, cannotStart },
        { "a copy whose path holds a byte that is not UTF-8", notUtf8, {}, cannotStart },
        { "the first copy on a named folder whose path is not UTF-8", first, byteNamedHome.path(), cannotStart },
        { "the first copy on a named link to a folder whose path is not UTF-8", first, bytes(notUtf8HomeLink),
            scheduled },
        { "the installed copy", installed, {}, scheduled },
        { "the installed copy, its user folder named", installed, bytes(userFolder), scheduled },
    };
    // SCOPED_TRACE labels any failure inside storeSchedule with the start that caused it.
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        storeSchedule(start.executableFolder, start.home, start.told);
    }

    const QDir autostart(path(QStringLiteral("config/autostart")));
    const QStringList entries = autostart.entryList(QDir::Files);
    EXPECT_TRUE(entries.contains(QStringLiteral("Korvath.desktop"))) << "the installed copy's one entry per user";
    // Which Trevalle runs on which folder, as "program -> folder".
    const QStringList expected {
        first + QStringLiteral("/Trevalle -> ") + first,
        second + QStringLiteral("/Trevalle -> ") + second,
        withEquals + QStringLiteral("/Trevalle -> ") + withEquals,
        first + QStringLiteral("/Trevalle -> ") + namedWithEquals,
        first + QStringLiteral("/Trevalle -> ") + notUtf8HomeLink,
        installed + QStringLiteral("/Trevalle -> ") + userFolder,
    };
    // Only the folder part of each expected line, to look for a held lock.
    QStringList folders;
    for (const QString& start : expected)
        folders.append(start.section(QStringLiteral(" -> "), 1));

    // Each entry as log-on runs it.
    QStringList started;
    // Each entry is run the way log-on would run it: its Exec= words in the session's environment,
    // with the output forwarded.
    for (const QString& entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        QFile file(autostart.filePath(entry));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList command = execWords(file.readAll());
        ASSERT_FALSE(command.isEmpty());
        QProcess trevalle;
        trevalle.setProcessEnvironment(session());
        trevalle.setProcessChannelMode(QProcess::ForwardedChannels);
        trevalle.start(command.first(), command.mid(1));
        ASSERT_TRUE(trevalle.waitForStarted(10000));
        QString held;
        // Scans every expected folder for a held lock; when more than one is held, the last one
        // found is kept.
        const auto holding = [&] {
            for (const QString& folder : folders) {
                if (heldByTrevalle(folder))
                    held = folder;
            }
            return !held.isEmpty();
        };
        // Waits up to 30 seconds until some folder is locked, or until the started program exits.
        EXPECT_TRUE(waitWhile([&] { return !holding() && trevalle.state() == QProcess::Running; }, 30000));
        // /proc/<pid>/exe gives the binary that actually runs, so links in the command cannot hide
        // which copy started.
        const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(trevalle.processId())).symLinkTarget();
        started.append(program + QStringLiteral(" -> ") + held);
        // Each program is stopped before the next entry runs, so its lock cannot be mistaken for
        // the next program's.
        trevalle.kill();
        trevalle.waitForFinished(10000);
    }
    // The directory listing's order need not match the expected order, so both lists are sorted.
    // An equal result also proves that no refused path got an entry.
    started.sort();
    QStringList wanted = expected;
    wanted.sort();
    EXPECT_EQ(started, wanted);
}

} // namespace
