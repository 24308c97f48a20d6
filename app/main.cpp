#include "ApplBind.h"
#include "ApplGlob.h"
#include "CommCnct.h"
#include "frmMain_MDI.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplName);
    ApplBind();
    // Each window area registers the makers of its windows (FormMakerSet) here, before start-up,
    // so that the main window's menus open them without core knowing the areas.
    // The serial control and the connection manager's commands.
    CommCnctBind();
    if (!Main())
        return 1;
    // Closing the main window ends the run; it may already be gone if the user closed it early.
    if (!MainWndwLoaded())
        return 0;
    return app.exec();
}
