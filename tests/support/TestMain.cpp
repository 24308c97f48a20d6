// One QApplication for the whole test binary. The offscreen platform is chosen here as well as
// in CTest's environment, because test discovery may run the binary without that environment.
#include "SeamRec.h"

#include <QApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The user's own folders (documents, configuration) are never a test's to write.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleMock(&argc, argv);
    SeamDfltInstall();
    return RUN_ALL_TESTS();
}
