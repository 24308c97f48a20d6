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
    // The serial control and the connection manager's commands.
    CommCnctBind();
    if (!Main())
        return 1;
    // Closing the main window ends the run; it may already be gone if the user closed it early.
    if (!MainWndwLoaded())
        return 0;
    return app.exec();
}
