/*
 * Starts the main program: picks a display platform, builds the application object, then hands it
 * to Main.
 */
#include "shell/Main.h"
#include "platform/DisplayPlatform.h"
#include "platform/ProgramApplication.h"

int main(int argc, char* argv[])
{
    chooseDisplayPlatform();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // wanted by the embedded browser
    ProgramApplication app(argc, argv);
    return Main(app);
}
