// What Velloric does once the schedule window stored a schedule, as a program of its own: a test
// copies it into a program folder and starts it from there, as a copy of Velloric is started.

#include "dialogs/CompanionStart.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Dialogs::RegisterSchedulerAtLogon();
    return 0;
}
