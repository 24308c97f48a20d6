// The screen tests run on a screen of their own: a virtual X server of 1366 x 768 and a small window
// manager, started here before the application and stopped after it, whatever display the caller
// has (or has not). Both die with this process even when it is killed.
#include "model/ApplGlob.h"
#include "tests/screen/ScreenEnv.h"
#include "tests/support/SeamRec.h"
#include "tests/support/XvfbRun.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The window manager runs its start-up command once it manages the screen.
bool WndwMgrStrt(pid_t &nPid, const std::string &sLog, const std::string &sDir)
{
    const std::string sMark = sDir + "/wm-ready";
    unlink(sMark.c_str());
    const std::string sCmd = "touch " + sMark;
    nPid = ChldStrt(sLog, [&] {
        execlp("openbox", "openbox", "--sm-disable", "--startup", sCmd.c_str(), static_cast<char *>(nullptr));
    });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        if (access(sMark.c_str(), F_OK) == 0)
            return true;
        if (waitpid(nPid, nullptr, WNOHANG) == nPid) {
            nPid = 0;
            return false;
        }
        usleep(20000);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    const std::string sDir = ScreenShotDir().toStdString();
    QDir().mkpath(QString::fromStdString(sDir));
    pid_t nXvfb = 0, nWm = 0;
    const std::string sDisp = XvfbStrt(nXvfb, sDir + "/xvfb.log", ScreenGeom);
    if (sDisp.empty()) {
        std::fprintf(stderr, "The virtual X server did not start (see %s/xvfb.log).\n", sDir.c_str());
        ChldStop(nXvfb);
        return 1;
    }
    setenv("DISPLAY", sDisp.c_str(), 1);
    if (qEnvironmentVariableIsSet("QMX_SCREEN_TRACE"))
        std::fprintf(stderr, "display %s\n", sDisp.c_str());
    if (!WndwMgrStrt(nWm, sDir + "/openbox.log", sDir)) {
        std::fprintf(stderr, "The window manager did not start (see %s/openbox.log).\n", sDir.c_str());
        ChldStop(nWm);
        ChldStop(nXvfb);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Sizes as the user's desktop gives them: no scaling, the platform's own fonts and style.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    int nRslt = 1;
    {
        QApplication app(argc, argv);
        // Message boxes take the program's name for their title, as the program names itself.
        QApplication::setApplicationName(ApplName);
        QStandardPaths::setTestModeEnabled(true);
        SeamDfltInstall();
        nRslt = RUN_ALL_TESTS();
    }
    ChldStop(nWm);
    ChldStop(nXvfb);
    return nRslt;
}
