/*
 * Fills two of the main window's command slots and ties its wait pointer to the LinkAsks signal.
 */
#include "app/CommCmnd.h"

#include "forms/frmMain_MDI.h"
#include "link/CommCnct.h"
#include "model/ApplNtfy.h"

void CommCmndBind()
{
    MainCmd.CommPort = CommPortShow;
    MainCmd.CommDscn = CommDscn;
    // Bound once however often start-up (or a test) binds.
    static QMetaObject::Connection cAsks;
    // Does nothing on the first call; later it drops the previous connection.
    QObject::disconnect(cAsks);
    cAsks = QObject::connect(ApplNtfy(), &ApplNtfyObj::LinkAsks, ApplNtfy(), [](bool bOn) {
        frmMain_MDI *pMain = MainWndwLoaded();
        if (!pMain)
            return;
        if (bOn)
            pMain->setCursor(Qt::WaitCursor);
        else
            pMain->unsetCursor();
    });
}
