#include "app/ApplBind.h"
#include "forms/frmMain_MDI.h"
#include "model/ApplGlob.h"
#include "start/ApplInit.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The menus stay in the main window, where start-up hides and shows them, even on a desktop
    // that would take a window's menu bar into a bar of its own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplName);
    ApplBind();
    if (!Main())
        return 1;
    // Closing the main window ends the run; it may already be gone if the user closed it early.
    if (!MainWndwLoaded())
        return 0;
    return app.exec();
}
