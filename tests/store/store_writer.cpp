// A second program on the same database file: writes `count` history lines tagged `tag`
// into the Brenholt.mdb of VELLORIC_HOME. Used by the shared-file test.
//   store_writer <tag> <count>

#include "platform/Db.h"
#include "store/Class1.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    Class1 writer;
    try {
        for (int i = 0; i < args.at(2).toInt(); ++i) {
            writer.AddHistory({ args.at(1), QString::number(i), {}, {} });
        }
    } catch (const DbError& error) {
        std::fprintf(stderr, "store_writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
