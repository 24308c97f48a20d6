#include "app/ApplBind.h"
#include "dict/DictMetr.h"
#include "forms/FontWarm.h"
#include "forms/frmMain_MDI.h"
#include "model/ApplGlob.h"
#include "start/ApplInit.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char **argv)
{
    // The menus stay in the main window, where start-up hides and shows them, even on a desktop
    // that would take a window's menu bar into a bar of its own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The dictionary, the larger data file, is read while the application object connects to the
    // display; start-up takes it at its own step.
    const QString sBin = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (!sBin.isEmpty())
        DictWarmStart(ApplDataFldr(sBin) + QStringLiteral("/DictMetr.dat"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplName);
    ApplBind();
    const bool bMain = Main();
    DictWarmWait();
    FontWarmWait();
    ImgWarmWait();
    if (!bMain)
        return 1;
    // Closing the main window ends the run; it may already be gone if the user closed it early.
    if (!MainWndwLoaded())
        return 0;
    return app.exec();
}
