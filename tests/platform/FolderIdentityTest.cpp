// A program folder's identity: made once and kept in the folder, its own for a copy of the
// folder in every order of copying and moving, kept by a folder that was moved, one for two
// programs that start at once; whatever else lies at the id file's name, or at its lock's, is
// put aside and told, never followed, waited on or overwritten.

#include "platform/FolderIdentity.h"
#include "platform/ErrorLog.h"
#include "platform/Failure.h"
#include "platform/Messages.h"
#include "tests/support/FolderCopies.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedSeams.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StoppedHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString idIn(const QString& folder)
{
    const ScopedEnvironment home("VELLORIC_HOME", folder.toLocal8Bit());
    return FolderIdentity::id();
}

QString idFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("Velloric.id"));
}

QString errorLog(const QString& folder)
{
    QFile log(QDir(folder).filePath(ErrorLog::fileName()));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

TEST(FolderIdentityTest, AFolderKeepsItsIdACopyGetsItsOwnAndAMovedOneKeepsIt)
{
    QTemporaryDir root;
    const QString original = root.filePath(QStringLiteral("original"));
    ASSERT_TRUE(QDir().mkpath(original));
    const QString id = idIn(original);
    EXPECT_FALSE(QUuid::fromString(id).isNull()) << id.toStdString();
    EXPECT_EQ(idIn(original), id);
    EXPECT_EQ(QFile::permissions(original + QStringLiteral("/Velloric.id")) & (QFile::ReadGroup | QFile::ReadOther),
        QFile::Permissions());

    // A second folder made as a copy of the first, its id file with it.
    const QString copy = root.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(copy));
    ASSERT_TRUE(QFile::copy(original + QStringLiteral("/Velloric.id"), copy + QStringLiteral("/Velloric.id")));
    const QString copyId = idIn(copy);
    EXPECT_NE(copyId, id);
    EXPECT_EQ(idIn(copy), copyId);
    EXPECT_EQ(idIn(original), id);

    const QString moved = root.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(original, moved));
    EXPECT_EQ(idIn(moved), id);
}

// The folder A, which has its id, is copied to C and moved to D (renamed as a backup) in every
// order, each worked from first: D, the folder that was moved, keeps A's id, C gets its own.
TEST(FolderIdentityTest, ACopyGetsItsOwnIdInEveryOrderOfCopyAndMove)
{
    QList<CopyAndMove> cases = copyAndMoveOrders();
    cases.append({ "copy worked from before the original moves",
        [](const QString& a, const QString& c, const QString& d) {
            return copyFolder(a, c) && !idIn(c).isEmpty() && QDir().rename(a, d);
        },
        false });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CopyAndMovePlaces at;
        ASSERT_TRUE(QDir().mkpath(at.a));
        const QString id = idIn(at.a);
        ASSERT_TRUE(c.make(at.a, at.copy, at.moved));
        const QString firstId = idIn(c.copyFirst ? at.copy : at.moved);
        const QString secondId = idIn(c.copyFirst ? at.moved : at.copy);
        const QString copyId = c.copyFirst ? firstId : secondId;
        EXPECT_EQ(c.copyFirst ? secondId : firstId, id) << "the moved folder keeps its id";
        EXPECT_NE(copyId, id);
        EXPECT_FALSE(QUuid::fromString(copyId).isNull());
        EXPECT_EQ(idIn(at.copy), copyId);
        EXPECT_EQ(idIn(at.moved), id);
    }
}

// A copy put back where the original was: a backup restored in place keeps the folder's id;
// one copied back while the original lives on elsewhere leaves the two folders one id each.
TEST(FolderIdentityTest, AFolderPutBackInPlaceKeepsItsIdButNeverSharesIt)
{
    QTemporaryDir root;
    const QString a = root.filePath(QStringLiteral("A"));
    const QString backup = root.filePath(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(a));
    const QString id = idIn(a);
    ASSERT_TRUE(copyFolder(a, backup));
    ASSERT_TRUE(QDir(a).removeRecursively());
    ASSERT_TRUE(QDir().rename(backup, a));
    EXPECT_EQ(idIn(a), id) << "restored from its backup";

    const QString moved = root.filePath(QStringLiteral("D"));
    ASSERT_TRUE(QDir().rename(a, moved));
    ASSERT_TRUE(copyFolder(moved, a));
    EXPECT_NE(idIn(a), idIn(moved));
    EXPECT_EQ(idIn(a), idIn(a));
}

// What a program would show, recorded.
class RecordedMessages final : public Messages::Presenter {
public:
    QStringList shown;
    void showOk(const QString& text) override { shown.append(text); }
    bool askYesNo(const QString&) override { return false; }
    int askYesNoCancel(const QString&) override { return Messages::Cancel; }

private:
    Installed<Messages::Presenter> m_installed { Messages::setPresenter, this };
};

// Whatever lies at the id file's name that is no id file of the folder's own (a link to
// another folder's, a pipe, a folder, an empty or damaged file) is kept aside, untouched,
// and the user is told once that the folder's stored logins can no longer be found; the
// folder gets an id of its own, and another folder's id file stays as it was.
TEST(FolderIdentityTest, AnythingButAnIdFileAtItsNameIsPutAsideAndToldOnce)
{
    QTemporaryDir root;
    const QString other = root.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString otherId = idIn(other);
    QFile otherFile(idFile(other));
    ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
    const QByteArray otherText = otherFile.readAll();
    otherFile.close();

    const struct {
        const char* name;
        std::function<bool(const QString& path)> make;
    } cases[] = {
        { "a link to another folder's id file", [&](auto path) { return QFile::link(idFile(other), path); } },
        { "a pipe", [](auto path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; } },
        { "a folder", [](auto path) { return QDir().mkdir(path); } },
        { "an empty file", [](auto path) { return QFile(path).open(QIODevice::WriteOnly); } },
        { "a damaged file",
            [](auto path) {
                QFile file(path);
                return file.open(QIODevice::WriteOnly) && file.write("\x01\x02 not an id\n") > 0;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = idFile(folder.path());
        ASSERT_TRUE(c.make(path));
        const bool wasLink = QFileInfo(path).isSymLink();
        const bool wasFolder = QFileInfo(path).isDir();
        RecordedMessages messages;

        const QString id = idIn(folder.path());
        EXPECT_FALSE(QUuid::fromString(id).isNull());
        EXPECT_NE(id, otherId);
        EXPECT_EQ(idIn(folder.path()), id);
        EXPECT_EQ(idIn(other), otherId);

        const QString aside = path + QStringLiteral(".damaged");
        const QFileInfo kept(aside);
        EXPECT_TRUE(kept.exists() || kept.isSymLink()) << "kept aside";
        EXPECT_EQ(kept.isSymLink(), wasLink);
        EXPECT_EQ(kept.isDir(), wasFolder);
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        ASSERT_EQ(messages.shown.size(), 1) << messages.shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages.shown.first().contains(
            QStringLiteral("the logins stored for this folder before can no longer be found")));
        EXPECT_TRUE(messages.shown.first().contains(aside));
        EXPECT_EQ(errorLog(folder.path()).count(QStringLiteral("can no longer be found")), 1);
    }
    ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(otherFile.readAll(), otherText) << "another folder's id file is never written through a link";
}

// On a full disk the id file is never left empty. The id of a file of the release before (no
// folder's place in it) or of a moved folder stays the folder's id, its file whole, and the
// file is brought up to date once there is room. A fresh folder gets no id that was not
// written, which the next use would replace.
TEST(FolderIdentityTest, OnAFullDiskTheIdStaysWhatItWasAndNoUnwrittenIdIsHandedOut)
{
    const QString earlierId = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    const struct {
        const char* name;
        std::function<QString(const QString& folder)> idText; // "" for none
    } cases[] = {
        { "a file of the release before", [&](auto folder) { return earlierId + u'\n' + folder + u'\n'; } },
        { "a moved folder's", [&](auto folder) { return earlierId + u'\n' + folder + QStringLiteral("-before\n"); } },
        { "none yet", [](auto) { return QString(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmallDisk disk;
        REQUIRE_SMALL_DISK(disk);
        const QString folder = QFileInfo(disk.path()).canonicalFilePath() + QStringLiteral("/folder");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray text = c.idText(folder).toUtf8();
        QFile file(idFile(folder));
        if (!text.isEmpty()) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush());
        }
        file.close();
        RecordedMessages messages;

        disk.fill();
        if (text.isEmpty()) {
            EXPECT_THROW(idIn(folder), Failure);
            EXPECT_THROW(idIn(folder), Failure);
            EXPECT_FALSE(QFile::exists(idFile(folder)));
        } else {
            EXPECT_EQ(idIn(folder), earlierId);
            EXPECT_EQ(idIn(folder), earlierId);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), text);
            file.close();
        }
        disk.free();
        const QString id = idIn(folder);
        if (!text.isEmpty()) {
            EXPECT_EQ(id, earlierId);
        }
        EXPECT_EQ(idIn(folder), id);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().split('\n').value(1), folder.toUtf8()) << "brought up to date";
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    }
}

// A second thing put aside later does not replace the first.
TEST(FolderIdentityTest, WhatWasPutAsideBeforeIsKept)
{
    QTemporaryDir folder;
    const QString path = idFile(folder.path());
    RecordedMessages messages;
    for (const char* text : { "first", "second" }) {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(text);
        damaged.close();
        idIn(folder.path());
    }
    for (const auto& [name, text] : { std::pair { ".damaged", "first" }, { ".damaged-2", "second" } }) {
        QFile aside(path + QLatin1String(name));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(aside.readAll(), QByteArray(text));
    }
    EXPECT_EQ(messages.shown.size(), 2);
}

// What lies at the name of the id's lock, "Velloric.id.lock", in a folder that has its id: a
// lock file its holder left behind is taken over; anything else (a link, dangling or to
// another folder's file, a pipe, a folder with what it holds, another user's file) is kept
// aside untouched, and the error log says where. None holds the id up, at this call or later.
TEST(FolderIdentityTest, WhateverLiesAtTheLocksNameHoldsTheIdUpNever)
{
    QTemporaryDir root;
    const QString otherFile = root.filePath(QStringLiteral("other.lock"));
    {
        QFile other(otherFile);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly) && other.write("another's") > 0);
    }
    const auto fileWith = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    const struct {
        const char* name;
        std::function<bool(const QString& path)> make;
        bool putAside;
        bool rootOnly = false; // only root can give a file to another user
    } cases[] = {
        { "a lock file left behind", [&](auto path) { return fileWith(path, "4242\n"); }, false },
        { "a dangling link", [&](auto path) { return QFile::link(root.filePath(QStringLiteral("gone")), path); },
            true },
        { "a link to another folder's file", [&](auto path) { return QFile::link(otherFile, path); }, true },
        { "a pipe", [](auto path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, true },
        { "a folder with a file in it",
            [&](auto path) { return QDir().mkdir(path) && fileWith(path + QStringLiteral("/kept"), "kept"); }, true },
        { "another user's file",
            [&](auto path) {
                return fileWith(path, "theirs") && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
            },
            true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && ::geteuid() != 0)
            continue;
        QTemporaryDir folder;
        const QString id = idIn(folder.path());
        const QString lock = QDir(folder.path()).filePath(QStringLiteral("Velloric.id.lock"));
        QFile::remove(lock);
        ASSERT_TRUE(c.make(lock));
        const bool wasLink = QFileInfo(lock).isSymLink();
        const bool wasFolder = QFileInfo(lock).isDir();

        QString read;
        EXPECT_NO_THROW(read = idIn(folder.path()));
        EXPECT_EQ(read, id);
        EXPECT_EQ(idIn(folder.path()), id);

        EXPECT_TRUE(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
        const QFileInfo aside(lock + QStringLiteral(".damaged"));
        EXPECT_EQ(aside.exists() || aside.isSymLink(), c.putAside);
        EXPECT_EQ(errorLog(folder.path()).count(QStringLiteral("not a lock file of this user's; it was put aside as")),
            c.putAside ? 1 : 0)
            << errorLog(folder.path()).toStdString();
        if (c.putAside) {
            EXPECT_EQ(aside.isSymLink(), wasLink);
            EXPECT_EQ(aside.isDir(), wasFolder);
            EXPECT_TRUE(errorLog(folder.path()).contains(aside.filePath()));
        }
        if (wasFolder) {
            QFile kept(aside.filePath() + QStringLiteral("/kept"));
            EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "kept");
        }
    }
    QFile other(otherFile);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("another's")) << "never written through a link";
}

// A program stopped (a signal STOP, a debugger) while it holds the id's lock: the id is not
// waited for, and the failure names the stopped process, which keyring work then tells.
TEST(FolderIdentityTest, AStoppedHolderOfTheLockIsNamedAtOnce)
{
    QTemporaryDir folder;
    idIn(folder.path());
    const StoppedHolder holder(QDir(folder.path()).filePath(QStringLiteral("Velloric.id.lock")));
    ASSERT_TRUE(holder.stopped());
    try {
        idIn(folder.path());
        ADD_FAILURE() << "read while another process holds the lock";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.text().contains(QStringLiteral("process %1, which is stopped").arg(holder.pid())))
            << failure.text().toStdString();
    }
}

// Programs that start at once in a fresh folder make one id between them, and all use it.
TEST(FolderIdentityTest, ProgramsStartingAtOnceInAFreshFolderShareOneId)
{
    QTemporaryDir folder;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    QList<int> answers;
    QList<pid_t> programs;
    for (int n = 0; n < 8; ++n) {
        int answer[2];
        ASSERT_EQ(::pipe(answer), 0);
        const pid_t program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            ::close(start[1]);
            char go;
            while (::read(start[0], &go, 1) > 0) { } // all start when the test closes the pipe
            QByteArray id;
            try {
                id = idIn(folder.path()).toUtf8();
            } catch (...) {
            }
            ::_exit(::write(answer[1], id.constData(), id.size()) == id.size() ? 0 : 1);
        }
        ::close(answer[1]);
        answers.append(answer[0]);
        programs.append(program);
    }
    ::close(start[0]);
    ::close(start[1]);
    QStringList ids;
    for (const int answer : std::as_const(answers)) {
        QByteArray id(64, '\0');
        const ssize_t length = ::read(answer, id.data(), id.size());
        id.truncate(qMax<ssize_t>(length, 0));
        ids.append(QString::fromUtf8(id));
        ::close(answer);
    }
    for (const pid_t program : std::as_const(programs))
        ::waitpid(program, nullptr, 0);
    ids.removeDuplicates();
    ASSERT_EQ(ids.size(), 1) << ids.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(ids.first(), idIn(folder.path()));
}

} // namespace
