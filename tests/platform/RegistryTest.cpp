/*
 * Tests Registry::SetRegistryValue, which turns a value under the Run key into an autostart
 * desktop entry under XDG_CONFIG_HOME. The fixture points that variable at a temporary folder;
 * entry reads a written file and programOf recovers the program from its Exec= line by undoing
 * both escaping layers. Together they check that a program path survives the round trip, and that
 * key names are matched without case, bad names, values and types are refused, a second write
 * replaces the first and an unwritable folder gives an error.
 */
#include "platform/Registry.h"

#include "tests/support/ScopedSeams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A private XDG_CONFIG_HOME for one test.
class RegistryTest : public testing::Test {
protected:
    QString entry(const QString& name) const
    {
        QFile file(QDir(m_config.path()).filePath(QStringLiteral("autostart/") + name + QStringLiteral(".desktop")));
        // An empty string means no entry file was written.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The program an Exec= line starts, undoing the string escapes and then the quoting.
    static QString programOf(const QString& entryText)
    {
        QString exec;
        // If several Exec= lines appear, the last one is used.
        for (const QString& line : entryText.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Exec=")))
                exec = line.mid(5);
        }
        QString unescaped;
        // First layer: a backslash is dropped and the character after it kept; a trailing lone
        // backslash stays.
        for (qsizetype i = 0; i < exec.size(); ++i) {
            if (exec.at(i) == QLatin1Char('\\') && i + 1 < exec.size())
                ++i;
            unescaped += exec.at(i);
        }
        // A program not wrapped in quotes yields a marker that matches no real path.
        if (!unescaped.startsWith(QLatin1Char('"')) || !unescaped.endsWith(QLatin1Char('"')))
            return QStringLiteral("<unquoted>");
        QString program;
        // Second layer, inside the quotes: a backslash keeps the next character literally and "%%"
        // becomes one percent sign, so "100%%" reads back as "100%".
        for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
            if (unescaped.at(i) == QLatin1Char('\\'))
                ++i;
            else if (unescaped.at(i) == QLatin1Char('%'))
                ++i; // "%%" is one percent sign
            program += unescaped.at(i);
        }
        return program;
    }

    QTemporaryDir m_config;
    // Declared after m_config, so the temporary folder exists when its path is put into the
    // environment.
    ScopedEnvironment m_configHome { "XDG_CONFIG_HOME", m_config.path().toUtf8() };
};

TEST_F(RegistryTest, RunValueBecomesAQuotedAutostartEntry)
{
    // Spaces, quotes, a dollar sign, backticks, a backslash and a percent sign must all come back
    // unchanged from the Exec= line.
    const QString programs[] = {
        QStringLiteral("/opt/velloric/Trevalle"),
        QStringLiteral("/home/a b/My Programs/Trevalle"),
        QStringLiteral("/tmp/odd \"name\" $HOME `id` back\\slash 100%/Trevalle"),
    };
    for (const QString& program : programs) {
        EXPECT_EQ(Registry::SetRegistryValue(Registry::RootKey::LocalMachine, Registry::kRunKey,
                      QStringLiteral("Korvath"), program, Registry::REG_SZ),
            0);
        const QString text = entry(QStringLiteral("Korvath"));
        EXPECT_TRUE(text.startsWith(QLatin1String("[Desktop Entry]\n"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QLatin1String("\nType=Application\n")));
        // The Name= line is taken from the last component of the program's path.
        EXPECT_TRUE(text.contains(QLatin1String("\nName=Trevalle\n"))) << "the user sees the program's name";
        EXPECT_EQ(programOf(text), program) << qPrintable(text);
    }
}

TEST_F(RegistryTest, KeyNamesAreCaseBlindAndOtherKeysDoNotExist)
{
    // A lowercased Run key under the current user's root is still accepted.
    EXPECT_EQ(Registry::SetRegistryValue(Registry::RootKey::CurrentUser, Registry::kRunKey.toLower(),
                  QStringLiteral("Korvath"), QStringLiteral("/x"), Registry::REG_SZ),
        0);
    EXPECT_NE(Registry::SetRegistryValue(Registry::RootKey::LocalMachine, QStringLiteral("Software\\Velloric\\Missing"),
                  QStringLiteral("Other"), QStringLiteral("/x"), Registry::REG_SZ),
        0);
    EXPECT_EQ(entry(QStringLiteral("Other")), QString());
    // Only the accepted write made a file; the refused key left nothing.
    EXPECT_EQ(QDir(m_config.path() + QStringLiteral("/autostart")).entryList(QDir::Files),
        QStringList { QStringLiteral("Korvath.desktop") });
}

TEST_F(RegistryTest, RefusesValuesThatWouldWriteLinesOrPathsOfTheirOwn)
{
    // Each row must be refused: a newline, a tab or a DEL in the value, a name with a path in it
    // or an empty name, a non-numeric DWORD, or the unknown type 3.
    const struct {
        QString name;
        QVariant value;
        int type;
    } cases[] = {
        { QStringLiteral("Korvath"), QStringLiteral("/x\nExec=/bin/evil"), Registry::REG_SZ },
        { QStringLiteral("Korvath"), QStringLiteral("/a\tb/Trevalle"), Registry::REG_SZ },
        { QStringLiteral("Korvath"), QStringLiteral("/a") + QChar(0x7f) + QStringLiteral("b/Trevalle"),
            Registry::REG_SZ },
        { QStringLiteral("../escape"), QStringLiteral("/x"), Registry::REG_SZ },
        { QStringLiteral(""), QStringLiteral("/x"), Registry::REG_SZ },
        { QStringLiteral("Korvath"), QStringLiteral("not a number"), Registry::REG_DWORD },
        { QStringLiteral("Korvath"), QStringLiteral("/x"), 3 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            Registry::SetRegistryValue(Registry::RootKey::LocalMachine, Registry::kRunKey, c.name, c.value, c.type),
            Registry::InvalidParameter)
            << qPrintable(c.name);
    }
    // Refused writes leave no entry, neither under the given name nor anywhere a path in the name
    // could reach.
    EXPECT_FALSE(QDir(m_config.path()).exists(QStringLiteral("autostart/Korvath.desktop")));
    EXPECT_FALSE(QFile::exists(QDir(m_config.path()).filePath(QStringLiteral("escape.desktop"))));
}

TEST_F(RegistryTest, SecondWriteReplacesTheFirst)
{
    for (const char* program : { "/first/Trevalle", "/second/Trevalle" }) {
        EXPECT_EQ(Registry::SetRegistryValue(Registry::RootKey::LocalMachine, Registry::kRunKey,
                      QStringLiteral("Korvath"), QString::fromLatin1(program), Registry::REG_SZ),
            0);
    }
    EXPECT_EQ(programOf(entry(QStringLiteral("Korvath"))), QStringLiteral("/second/Trevalle"));
    // The second write replaces the file rather than adding a second Exec= line.
    EXPECT_EQ(entry(QStringLiteral("Korvath")).count(QLatin1String("Exec=")), 1);
}

TEST_F(RegistryTest, UnwritableFolderGivesANonzeroStatus)
{
    // "autostart" taken by a file: no folder can be made there.
    QFile blocker(QDir(m_config.path()).filePath(QStringLiteral("autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Creating the folder fails, which must give a nonzero status rather than success.
    EXPECT_NE(Registry::SetRegistryValue(Registry::RootKey::LocalMachine, Registry::kRunKey, QStringLiteral("Korvath"),
                  QStringLiteral("/x"), Registry::REG_SZ),
        0);
}

} // namespace
