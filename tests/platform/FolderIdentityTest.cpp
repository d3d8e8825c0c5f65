// A program folder's identity: made once and kept in the folder, its own for a copy of the
// folder, kept by a folder that was moved.

#include "platform/FolderIdentity.h"
#include "tests/support/ScopedSeams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QString idIn(const QString& folder)
{
    const ScopedEnvironment home("VELLORIC_HOME", folder.toLocal8Bit());
    return FolderIdentity::id();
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

} // namespace
