// A program folder copied to a new place while the original is renamed as a backup, through
// the store and the test's own keyring: each folder keeps logins of its own, and the copy
// says that its logins must be entered again.

#include "StoreFixture.h"

#include "store/Passwords.h"
#include "tests/support/FolderCopies.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScopedSeams.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using FolderCopyTest = StoreTest;

const Store::DirectoryId directory(40000);

void savePassword(const QString& password)
{
    Store::DirectoryLogin editor;
    editor.intDirId = directory;
    editor.strUName = QStringLiteral("me");
    editor.strPwd = password;
    ASSERT_TRUE(Class1().Edit_DirInfo(editor));
}

// The password the folder's directory is opened with; "" when its login cannot be read.
QString passwordIn(const QString& folder)
{
    const ScopedEnvironment home("VELLORIC_HOME", folder.toLocal8Bit());
    try {
        return Class1().GetDirURL(directory, true).login.value().strPwd;
    } catch (const std::exception&) {
        return {};
    }
}

// `cp -a A C; mv A D` and `mv A D; cp -a D C`, each worked from first: a password saved in the
// copy C never replaces the one of D, and D keeps the one A had.
TEST_F(FolderCopyTest, ASaveInACopyLeavesThePasswordOfTheMovedOriginal)
{
    const QList<CopyAndMove> cases = copyAndMoveOrders();
    addDirectory(
        { directory.value(), QStringLiteral("D"), QStringLiteral("http://d.example/add"), {}, {}, {}, {}, true });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CopyAndMovePlaces at;
        ASSERT_TRUE(copyFolder(folder.path(), at.a));
        {
            const ScopedEnvironment home("VELLORIC_HOME", at.a.toLocal8Bit());
            savePassword(QStringLiteral("original"));
        }
        ASSERT_EQ(passwordIn(at.a), QStringLiteral("original"));
        ASSERT_TRUE(c.make(at.a, at.copy, at.moved));

        if (!c.copyFirst) {
            EXPECT_EQ(passwordIn(at.moved), QStringLiteral("original"));
        }
        {
            const ScopedEnvironment home("VELLORIC_HOME", at.copy.toLocal8Bit());
            savePassword(QStringLiteral("the copy's"));
        }
        EXPECT_EQ(passwordIn(at.copy), QStringLiteral("the copy's"));
        EXPECT_EQ(passwordIn(at.moved), QStringLiteral("original")) << "the copy's save replaced it";
    }
}

// The copy's first read of a login stored before the copy says that this folder's logins must
// be entered again, and which folder it was copied from, where it said that the keyring was
// locked or not running; the dialogs say the same. The moved original reads its password,
// and its texts say nothing of a copy.
TEST_F(FolderCopyTest, ACopySaysItsLoginsMustBeEnteredAgain)
{
    addDirectory(
        { directory.value(), QStringLiteral("D"), QStringLiteral("http://d.example/add"), {}, {}, {}, {}, true });
    for (const auto& c : copyAndMoveOrders()) {
        SCOPED_TRACE(c.name);
        const CopyAndMovePlaces at;
        ASSERT_TRUE(copyFolder(folder.path(), at.a));
        {
            const ScopedEnvironment home("VELLORIC_HOME", at.a.toLocal8Bit());
            savePassword(QStringLiteral("original"));
        }
        ASSERT_TRUE(c.make(at.a, at.copy, at.moved));

        for (const bool copyNow : { c.copyFirst, !c.copyFirst }) {
            const ScopedEnvironment home("VELLORIC_HOME", (copyNow ? at.copy : at.moved).toLocal8Bit());
            if (!copyNow) {
                EXPECT_EQ(Class1().GetDirURL(directory, true).login.value().strPwd, QStringLiteral("original"));
                EXPECT_FALSE(Store::unreadPasswordText().contains(QLatin1String("copy")));
                continue;
            }
            try {
                Class1().GetDirURL(directory, true);
                ADD_FAILURE() << "the copy read the original's password";
            } catch (const Store::PasswordGone& gone) {
                EXPECT_TRUE(gone.text().contains(QLatin1String("This folder's logins must be entered again")))
                    << gone.what();
                const QString original = QDir(at.root.path()).canonicalPath() + QStringLiteral("/A");
                EXPECT_TRUE(gone.text().contains(QStringLiteral("a copy of \"%1\"").arg(original))) << gone.what();
                EXPECT_FALSE(gone.text().contains(QLatin1String("locked"))) << gone.what();
                EXPECT_EQ(Store::unreadPasswordText(), gone.text()) << "the dialogs say the same";
            }
        }
    }
}

} // namespace
