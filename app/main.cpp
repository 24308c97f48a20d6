#include "ApplBind.h"
#include "ApplGlob.h"
#include "FontWarm.h"
#include "frmMain_MDI.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ImgWarmStart();
    QApplication::setApplicationName(ApplName);
    ApplBind();
    const bool bMain = Main();
    FontWarmWait();
    ImgWarmWait();
    if (!bMain)
        return 1;
    // Closing the main window ends the run; it may already be gone if the user closed it early.
    if (!MainWndwLoaded())
        return 0;
    return app.exec();
}
