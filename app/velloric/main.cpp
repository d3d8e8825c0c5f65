#include "platform/DisplayPlatform.h"
#include "shell/Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    chooseDisplayPlatform();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // wanted by the embedded browser
    QApplication app(argc, argv);
    return Main(app);
}
