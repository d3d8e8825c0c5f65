// The real Velloric and Trevalle, each started from a copy of the program folder, on a program
// folder named by VELLORIC_HOME, or as an installed copy whose user folder lies in the data
// folder XDG_DATA_HOME names, where that folder's path holds a byte that is not UTF-8: no file
// can be opened there by name, so each refuses to start, says which folder to rename, and makes
// nothing anywhere, least of all in the working directory, whose own database it must not take
// up. A folder named in other letters of UTF-8 is worked on as any other.

#include "platform/Wait.h"
#include "tests/support/ByteNamedFolder.h"
#include "tests/support/FolderCopies.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class FolderNameTest : public testing::Test {
protected:
    FolderNameTest()
    {
        qunsetenv("VELLORIC_HOME");
        // The user's other folders are the test's own: nothing of the user's is touched.
        for (const char* place : { "runtime", "cache", "config", "data" }) {
            QDir().mkpath(path(QLatin1String(place)));
            QFile::setPermissions(path(QLatin1String(place)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QDir().mkpath(path(QStringLiteral("work")));
        QFile::copy(TestProgramFolder::shippedSource() + QStringLiteral("/Brenholt.mdb"),
            path(QStringLiteral("work/Brenholt.mdb")));
    }
    ~FolderNameTest() override
    {
        program.kill();
        program.waitForFinished(10000);
    }

    QString path(const QString& relative) const { return root.filePath(relative); }

    // Both programs copied into `folder`.
    static bool copyPrograms(const QString& folder)
    {
        return QDir().mkpath(folder)
            && QFile::copy(QStringLiteral(VELLORIC_EXECUTABLE), folder + QStringLiteral("/Velloric"))
            && QFile::copy(QStringLiteral(TREVALLE_EXECUTABLE), folder + QStringLiteral("/Trevalle"));
    }

    // A copy of the build's program folder, both programs in it, at `folder`.
    static bool copyProgramFolder(const QString& folder)
    {
        return copyFolder(TestProgramFolder::shippedSource(), folder) && copyPrograms(folder);
    }

    // An installed copy under `prefix`: the programs in lib/velloric, the shipped files in
    // share/velloric.
    static bool install(const QString& prefix)
    {
        return QDir().mkpath(prefix + QStringLiteral("/share"))
            && copyFolder(TestProgramFolder::shippedSource(), prefix + QStringLiteral("/share/velloric"))
            && copyPrograms(prefix + QStringLiteral("/lib/velloric"));
    }

    // Every file and folder under `folder`, by its path there.
    static QStringList contents(const QString& folder)
    {
        QStringList found;
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (entries.hasNext())
            found.append(QDir(folder).relativeFilePath(entries.next()));
        found.sort();
        return found;
    }

    // Starts `executable` in the working directory "work", in this process's environment.
    void start(const QString& executable)
    {
        program.setWorkingDirectory(path(QStringLiteral("work")));
        program.start(executable, {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    QTemporaryDir root;
    const ScopedEnvironment home { "VELLORIC_HOME", {} }; // unset by the constructor
    const ScopedEnvironment runtime { "XDG_RUNTIME_DIR", QFile::encodeName(path(QStringLiteral("runtime"))) };
    const ScopedEnvironment cache { "XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("cache"))) };
    const ScopedEnvironment config { "XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))) };
    const ScopedEnvironment data { "XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))) };
    // Velloric's boxes close at once and write their text to the standard error.
    const ScopedEnvironment unattended { "VELLORIC_UNATTENDED", "1" };
    QProcess program;
};

TEST_F(FolderNameTest, BothProgramsRefuseAFolderWhosePathIsNotUtf8AndMakeNothing)
{
    ASSERT_TRUE(copyProgramFolder(path(QStringLiteral("plain"))) && copyProgramFolder(path(QStringLiteral("other")))
        && install(path(QStringLiteral("usr"))));
    const QStringList shipped = contents(path(QStringLiteral("plain")));
    const ByteNamedFolder folder(path(QStringLiteral("plain")));
    ASSERT_FALSE(folder.path().isEmpty());
    ASSERT_TRUE(folder.linkAs(path(QStringLiteral("link"))));
    const QStringList working = contents(path(QStringLiteral("work")));
    const QString shown = root.path() + QLatin1Char('/') + ByteNamedFolder::shown;

    // Each program started through a plain name (a link, for the folder itself): it finds its
    // own folder by its bytes.
    const struct {
        const char* name;
        QString program;
        const char* variable; // names the folder, unless the programs run from it
        QByteArray value;
        QString shown;
    } starts[] = {
        { "Velloric run from the folder", path(QStringLiteral("link/Velloric")), nullptr, {}, shown },
        { "Trevalle run from the folder", path(QStringLiteral("link/Trevalle")), nullptr, {}, shown },
        { "Velloric on the folder VELLORIC_HOME names", path(QStringLiteral("other/Velloric")), "VELLORIC_HOME",
            folder.path(), shown },
        { "Trevalle on the folder VELLORIC_HOME names", path(QStringLiteral("other/Trevalle")), "VELLORIC_HOME",
            folder.path(), shown },
        { "an installed Velloric whose user folder lies in it", path(QStringLiteral("usr/lib/velloric/Velloric")),
            "XDG_DATA_HOME", folder.path(), shown + QStringLiteral("/Velloric") },
        { "an installed Trevalle whose user folder lies in it", path(QStringLiteral("usr/lib/velloric/Trevalle")),
            "XDG_DATA_HOME", folder.path(), shown + QStringLiteral("/Velloric") },
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        std::optional<ScopedEnvironment> naming;
        if (start.variable)
            naming.emplace(start.variable, start.value);
        this->start(start.program);
        naming.reset();
        EXPECT_TRUE(this->program.waitForFinished(60000)) << "it runs";
        EXPECT_EQ(this->program.exitCode(), 1);
        const QString said = QString::fromUtf8(this->program.readAllStandardError());
        EXPECT_TRUE(said.contains(QLatin1Char('"') + start.shown + QLatin1Char('"'))
            && said.contains(QStringLiteral("is not UTF-8 text"))
            && said.contains(QStringLiteral("Please rename the folder")))
            << said.toStdString();
        this->program.kill();
        this->program.waitForFinished(10000);
        EXPECT_EQ(contents(path(QStringLiteral("work"))), working) << "the working directory is left as it was";
        EXPECT_EQ(contents(path(QStringLiteral("link/"))), shipped) << "the folder is left as it was";
    }
}

// The same start from a folder named in letters beyond ASCII: Trevalle takes its own folder.
TEST_F(FolderNameTest, AFolderNamedInOtherLettersIsWorkedOn)
{
    const QString folder = path(QStringLiteral("caf\u00e9"));
    ASSERT_TRUE(copyProgramFolder(folder));
    const QStringList working = contents(path(QStringLiteral("work")));
    start(folder + QStringLiteral("/Trevalle"));
    const QByteArray pid = QByteArray::number(program.processId());
    const auto holder = [&] {
        QFile lock(folder + QStringLiteral("/Trevalle.lock"));
        return lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed() : QByteArray();
    };
    EXPECT_TRUE(waitWhile([&] { return program.state() == QProcess::Running && holder() != pid; }, 30000))
        << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_EQ(contents(path(QStringLiteral("work"))), working);
}

} // namespace
