#include "platform/DisplayPlatform.h"
#include "platform/ProgramApplication.h"

// The companion program: for now it only starts and ends.
int main(int argc, char* argv[])
{
    chooseDisplayPlatform();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // wanted by the hidden browser page
    ProgramApplication app(argc, argv);
    return 0;
}
