/*
 * Three programs add history lines to the one database file at once. Two child processes of
 * STORE_WRITER each get a tag and a line count, while this process adds its own lines tagged
 * "here" and reads the history after each one. Once both children end normally with code 0, each
 * tag must have exactly the expected number of rows, in the order it wrote them.
 */
#include "StoreFixture.h"

#include <QProcess>

namespace {

using SharedFileTest = StoreTest;

// Velloric and Trevalle write the one file at the same time; neither loses a line.
TEST_F(SharedFileTest, TwoProgramsWritingTheFileLoseNothing)
{
    // Each writer gets this count as an argument, so all three tags must end up with the same row
    // total.
    constexpr int lines = 150;
    QList<QProcess*> writers;
    for (const QString& tag : { QStringLiteral("first"), QStringLiteral("second") }) {
        auto* process = new QProcess;
        // ForwardedErrorChannel passes the child's stderr to the test's own, so a writer's error
        // shows in the test log.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(STORE_WRITER), { tag, QString::number(lines) });
        ASSERT_TRUE(process->waitForStarted()) << process->errorString().toStdString();
        writers.append(process);
    }
    Class1 here;
    for (int i = 0; i < lines; ++i) {
        here.AddHistory({ QStringLiteral("here"), QString::number(i), {}, {} });
        // The result is ignored: the call only puts reads between this process's writes.
        here.GetHistory(); // reading while the others write
    }
    for (QProcess* process : writers) {
        // Waits up to 60000 ms; the process is deleted only after the wait, so it is never
        // destroyed while running.
        EXPECT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
        delete process;
    }

    // Ordering by intId checks each writer's own order as well as its count: for tag "first", row
    // i must hold the text of i.
    for (const QString& tag : { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("here") }) {
        const Db::Result rows
            = sql(QStringLiteral("select strDirectory from tHistory where strArticleName = ? order by intId"), { tag });
        ASSERT_EQ(rows.rows.size(), lines) << tag.toStdString();
        for (int i = 0; i < lines; ++i)
            EXPECT_EQ(rows.rows[i].text(QStringLiteral("strDirectory")), QString::number(i));
    }
}

} // namespace
