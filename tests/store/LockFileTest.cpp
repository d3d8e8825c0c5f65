// The program folder's lock files, as the programs take them: what lies at a lock's name and is
// no lock file (a second name of another file, a file its owner made read-only) is put aside,
// never written, and programs that start in the same moment while something else lies there
// never both hold the lock.

#include "StoreFixture.h"

#include "platform/ErrorLog.h"
#include "platform/FolderIdentity.h"
#include "platform/FolderLock.h"
#include "platform/ProgramFolder.h"
#include "store/SuccessRecords.h"
#include "tests/support/HeldDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using LockFileTest = StoreTest;

// Each lock, and the work of the programs that takes it.
const struct {
    const char* name;
    std::function<void()> use;
} locks[] = {
    { "Velloric.id.lock", [] { FolderIdentity::id(); } },
    { "KeptSuccesses.json.lock",
        [] {
            // A success kept while another program holds the database.
            const HeldDatabase held(Store::OpenLocalConnection());
            const Db::NoLocalWait noWait;
            Store::SuccessRecords(Store::SuccessRecords::programFolderFile())
                .record({ { QStringLiteral("Alpha"), QStringLiteral("http://site.test/thanks"),
                              QStringLiteral("12/15/26 9:00 AM"), QStringLiteral("Successfully Posted.") },
                    Store::ArticleId(1), Store::DirectoryId(1), QDate(2026, 12, 15), true });
        } },
    { "Trevalle.lock",
        [] { EXPECT_TRUE(FolderLock::take(ProgramFolder::path(), QStringLiteral("Trevalle.lock")) != nullptr); } },
};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TEST_F(LockFileTest, ASecondNameOfAnotherFileOrAReadOnlyFileAtALocksNameIsPutAsideNeverWritten)
{
    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    const struct {
        const char* name;
        std::function<bool(const QString& lock)> make;
        QByteArray content; // of the file that lay at the lock's name, which stays
    } cases[] = {
        { "a second name of another file",
            [&](const QString& lock) {
                folder.write(QStringLiteral("notes.txt"), "the user's notes\n");
                return ::link(QFile::encodeName(notes).constData(), QFile::encodeName(lock).constData()) == 0;
            },
            "the user's notes\n" },
        { "a file its owner may not write (restored from a read-only medium)",
            [](const QString& lock) {
                QFile file(lock);
                return file.open(QIODevice::WriteOnly) && file.write("4242\n") == 5
                    && file.setPermissions(QFile::ReadOwner);
            },
            "4242\n" },
    };
    for (const auto& lockCase : locks) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lockCase.name) + ": " + c.name);
            const QString lock = folder.filePath(QString::fromLatin1(lockCase.name));
            const QString aside = lock + QStringLiteral(".damaged");
            ASSERT_TRUE(c.make(lock));

            lockCase.use();

            EXPECT_EQ(contentOf(aside), c.content) << "put aside as it was";
            if (QFile::exists(notes)) {
                EXPECT_EQ(contentOf(notes), c.content) << "the other file is untouched";
            }
            struct stat info { };
            ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_nlink == 1 && (info.st_mode & S_IWUSR)) << "a lock file anew";
            EXPECT_TRUE(QString::fromUtf8(folder.read(ErrorLog::fileName())).contains(aside));

            for (const QString& made : { lock, aside, notes })
                QFile::remove(made);
        }
    }
}

// Starts `programs` processes at once, each taking the lock `name` of the program folder as work
// that holds it briefly does; each holds what it took until all have answered. How many held it.
int holdersAmong(int programs, const QString& name)
{
    int start[2];
    int end[2];
    if (::pipe(start) != 0 || ::pipe(end) != 0)
        return -1;
    QList<int> answers;
    QList<pid_t> started;
    for (int n = 0; n < programs; ++n) {
        int answer[2];
        if (::pipe(answer) != 0)
            break;
        const pid_t program = ::fork();
        if (program == 0) {
            ::close(start[1]);
            ::close(end[1]);
            ::close(answer[0]);
            char byte = 0;
            while (::read(start[0], &byte, 1) > 0) { } // all start when the test closes the pipe
            std::unique_ptr<FolderLock> lock;
            try {
                lock = FolderLock::takeNow(ProgramFolder::path(), name);
            } catch (...) {
            }
            const char held = lock ? '1' : '0';
            const bool told = ::write(answer[1], &held, 1) == 1;
            while (::read(end[0], &byte, 1) > 0) { }
            ::_exit(told ? 0 : 1);
        }
        ::close(answer[1]);
        answers.append(answer[0]);
        started.append(program);
    }
    ::close(start[0]);
    ::close(start[1]);
    int holders = 0;
    for (const int answer : std::as_const(answers)) {
        char held = '0';
        if (::read(answer, &held, 1) == 1 && held == '1')
            ++holders;
        ::close(answer);
    }
    ::close(end[0]);
    ::close(end[1]);
    for (const pid_t program : std::as_const(started))
        ::waitpid(program, nullptr, 0);
    return started.size() == programs ? holders : -1;
}

// Programs that start in the same moment while something else lies at a lock's name put it aside
// between them, and one of them holds the lock: never two, as when one put aside the lock file
// another had just made and locked.
TEST_F(LockFileTest, ProgramsStartingAtOnceWithSomethingElseAtALocksNameNeverBothHoldIt)
{
    const QString name = QStringLiteral("KeptSuccesses.json.lock");
    const QString lock = folder.filePath(name);
    folder.write(QStringLiteral("other"), "another file\n");
    const std::function<bool()> makers[] = {
        [&] { return QFile::link(folder.filePath(QStringLiteral("nowhere")), lock); },
        [&] {
            return ::link(QFile::encodeName(folder.filePath(QStringLiteral("other"))).constData(),
                       QFile::encodeName(lock).constData())
                == 0;
        },
    };
    QStringList wrong;
    for (int round = 0; round < 40; ++round) {
        for (const QString& left :
            QDir(folder.path()).entryList({ name + QStringLiteral("*") }, QDir::Files | QDir::System))
            QFile::remove(folder.filePath(left));
        ASSERT_TRUE(makers[round % std::size(makers)]());
        const int holders = holdersAmong(6, name);
        if (holders != 1)
            wrong.append(QStringLiteral("round %1: %2").arg(round).arg(holders));
    }
    EXPECT_TRUE(wrong.isEmpty()) << "holders at once in " << wrong.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("other"))), QByteArray("another file\n"));
}

} // namespace
