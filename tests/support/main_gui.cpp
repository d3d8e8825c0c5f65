#include "platform/ProgramApplication.h"

#include <gtest/gtest.h>

// The GUI tests run under the programs' own application class, so a failure that leaves an
// event handler meets the error boundary it meets in the programs.
int main(int argc, char** argv)
{
    ProgramApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
