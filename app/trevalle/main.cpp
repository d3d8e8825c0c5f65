#include "platform/DisplayPlatform.h"
#include "platform/ProgramApplication.h"

// The companion program: for now it only starts and ends.
int main(int argc, char* argv[])
{
    chooseDisplayPlatform();
    ProgramApplication app(argc, argv);
    return 0;
}
