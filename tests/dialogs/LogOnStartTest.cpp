// The log-on start of Trevalle, per program folder: copies of the program folder, each started
// from its own folder, and an installed copy, each storing a schedule; each autostart entry
// then starts the Trevalle of its copy on its own folder.

#include "LogOnStart.h"

#include "platform/Wait.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LogOnStartTest : public testing::Test {
protected:
    // A copy of the programs in `executableFolder`, with the database beside them (a build's
    // program folder) or in <prefix>/share/velloric (an installed copy).
    void install(const QString& executableFolder, const QString& shippedFolder)
    {
        ASSERT_TRUE(QDir().mkpath(executableFolder) && QDir().mkpath(shippedFolder));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LOG_ON_START_PROGRAM), executableFolder + QStringLiteral("/Velloric")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TREVALLE_EXECUTABLE), executableFolder + QStringLiteral("/Trevalle")));
        ASSERT_TRUE(QFile::copy(QDir(TestProgramFolder::shippedSource()).filePath(QStringLiteral("Brenholt.mdb")),
            shippedFolder + QStringLiteral("/Brenholt.mdb")));
    }

    // The desktop session's environment, none of it naming a program folder.
    QProcessEnvironment session() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "VELLORIC_HOME", "QT_QPA_PLATFORM", "DISPLAY" })
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        return environment;
    }

    // Velloric in `executableFolder` stores a schedule, started with `home` as VELLORIC_HOME.
    void storeSchedule(const QString& executableFolder, const QString& home)
    {
        QProcessEnvironment environment = session();
        if (!home.isEmpty())
            environment.insert(QStringLiteral("VELLORIC_HOME"), home);
        QProcess velloric;
        velloric.setProcessEnvironment(environment);
        velloric.start(QDir(executableFolder).filePath(QStringLiteral("Velloric")), {});
        ASSERT_TRUE(velloric.waitForFinished(30000));
        ASSERT_EQ(velloric.exitCode(), 0);
        EXPECT_TRUE(velloric.readAllStandardError().contains("Your submission has been scheduled successfully."));
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    QTemporaryDir root;
};

TEST_F(LogOnStartTest, EachProgramFolderHasAnEntryThatStartsItsTrevalleOnIt)
{
    const QString first = path(QStringLiteral("first"));
    const QString second = path(QStringLiteral("second"));
    const QString installed = path(QStringLiteral("usr/lib/velloric"));
    const QString userFolder = path(QStringLiteral("data/Velloric"));
    install(first, first);
    install(second, second);
    install(installed, path(QStringLiteral("usr/share/velloric")));
    ASSERT_TRUE(QDir().mkpath(userFolder));
    ASSERT_TRUE(QFile::link(first, path(QStringLiteral("link"))));

    const struct {
        const char* name;
        QString executableFolder;
        QString home;
    } starts[] = {
        { "the first copy", first, {} },
        { "the second copy", second, {} },
        { "the first copy, its folder named through a link", first, path(QStringLiteral("link")) },
        { "the installed copy", installed, {} },
        { "the installed copy, its user folder named", installed, userFolder },
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        storeSchedule(start.executableFolder, start.home);
    }

    const QDir autostart(path(QStringLiteral("config/autostart")));
    const QStringList entries = autostart.entryList(QDir::Files);
    EXPECT_EQ(entries.size(), 3) << entries.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Korvath.desktop"))) << "the installed copy's one entry per user";
    const struct {
        const char* name;
        QString trevalle;
        QString folder;
    } expected[] = {
        { "the first copy", first + QStringLiteral("/Trevalle"), first },
        { "the second copy", second + QStringLiteral("/Trevalle"), second },
        { "the installed copy", installed + QStringLiteral("/Trevalle"), userFolder },
    };
    for (const auto& copy : expected) {
        SCOPED_TRACE(copy.name);
        QStringList command;
        for (const QString& entry : entries) {
            QFile file(autostart.filePath(entry));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QStringList words = execWords(file.readAll());
            if (!words.isEmpty() && words.last() == copy.trevalle)
                command = words;
        }
        ASSERT_FALSE(command.isEmpty()) << "no entry starts this copy's Trevalle";

        // As log-on runs it.
        QProcess trevalle;
        trevalle.setProcessEnvironment(session());
        trevalle.setProcessChannelMode(QProcess::ForwardedChannels);
        trevalle.start(command.first(), command.mid(1));
        ASSERT_TRUE(trevalle.waitForStarted(10000));
        EXPECT_TRUE(
            waitWhile([&] { return !heldByTrevalle(copy.folder) && trevalle.state() == QProcess::Running; }, 30000));
        EXPECT_TRUE(heldByTrevalle(copy.folder)) << "Trevalle does not work on its copy's folder";
        trevalle.kill();
        trevalle.waitForFinished(10000);
    }
}

} // namespace
