/*
 * Checks that Store::runStoredQuery calls made while a Store::LocalBatch is alive run on the
 * batch's one extra connection and inside its Db::Transaction. Their writes are visible inside the
 * batch and are undone when the transaction ends without commit. They are kept after commit, and
 * the extra connection disappears when the batch ends.
 */
#include "StoreFixture.h"

#include "store/StoredQuery.h"

#include <QSqlDatabase>

namespace {

using LocalBatchTest = StoreTest;

// Reads through Store::runLocalStatement, so inside a batch it is expected to see the batch's
// uncommitted writes.
QVariant favourite(qint64 id)
{
    return Store::runLocalStatement(QStringLiteral("select bitFav as v from tDirectory where intDirId = ?"), { id })
        .rows.first()
        .value(QStringLiteral("v"));
}

TEST_F(LocalBatchTest, StoreCallsShareTheBatchAndItsTransaction)
{
    addDirectory({ 1, QStringLiteral("One") });
    addDirectory({ 2, QStringLiteral("Two") });
    // The count of named Qt SQL connections before the batch; the batch must add exactly one and
    // then remove it.
    const int connectionsBefore = QSqlDatabase::connectionNames().size();
    {
        Store::LocalBatch batch;
        Db::Transaction transaction(batch.session());
        // The values bind in order, bitFav first and then the directory id, matching the 2 values
        // proc_addFav takes.
        Store::runStoredQuery(QStringLiteral("proc_addFav"), { true, 1 });
        Store::runStoredQuery(QStringLiteral("proc_addFav"), { true, 2 });
        // The calls run on the batch's one connection, so they see its uncommitted writes.
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), connectionsBefore + 1);
        EXPECT_EQ(favourite(1).toInt(), 1);
        // An unknown stored query name throws DbError; the rollback checked below still takes
        // effect after the throw.
        EXPECT_THROW(Store::runStoredQuery(QStringLiteral("proc_missing")), DbError);
        // Going without commit: both writes are undone.
    }
    // Leaving the scope destroys the batch and drops its connection.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connectionsBefore);
    EXPECT_EQ(favourite(1).toInt(), 0);
    EXPECT_EQ(favourite(2).toInt(), 0);

    {
        Store::LocalBatch batch;
        Db::Transaction transaction(batch.session());
        Store::runStoredQuery(QStringLiteral("proc_addFav"), { true, 2 });
        // Only the commit keeps the write; without it the write would be undone as in the first
        // block.
        transaction.commit();
    }
    EXPECT_EQ(favourite(2).toInt(), 1);
}

} // namespace
