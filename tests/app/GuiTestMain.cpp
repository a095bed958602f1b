#include <QStandardPaths>

#include <gtest/gtest.h>

#include "VovApplication.h"

// The GUI tests share one application object, as the program does.
int main(int argc, char* argv[])
{
    // Also when CTest lists the tests: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever a test forgets to hand its own settings, the user's stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    vov::VovApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
