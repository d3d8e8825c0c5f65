#include "platform/DisplayPlatform.h"

#include <QApplication>

// The companion program: for now it only starts and ends.
int main(int argc, char *argv[])
{
    chooseDisplayPlatform();
    QApplication app(argc, argv);
    return 0;
}
