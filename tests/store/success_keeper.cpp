// A second program keeping successes on the same program folder while another program holds
// its database: records `count` successes of article `article` at the directories from
// `first` on, in the folder VELLORIC_HOME names. Used by the kept successes' test.
//   success_keeper <article> <first> <count>

#include "platform/Db.h"
#include "store/SuccessRecords.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    Db::setLocalWait(0);
    Store::SuccessRecords records(Store::SuccessRecords::programFolderFile());
    try {
        for (qint64 directory = args.at(2).toLongLong(); directory < args.at(2).toLongLong() + args.at(3).toInt();
             ++directory) {
            const Store::SuccessRecord success {
                { QStringLiteral("Alpha"), QStringLiteral("http://keeper.test/%1").arg(directory),
                    QStringLiteral("12/15/26 9:00 AM"), QStringLiteral("Successfully Posted.") },
                Store::ArticleId(args.at(1).toLongLong()), Store::DirectoryId(directory), QDate(2026, 12, 15), true
            };
            if (records.record(success)) {
                std::fprintf(stderr, "success_keeper: the database was not held\n");
                return 1;
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "success_keeper: %s\n", failure.what());
        return 1;
    }
    return 0;
}
