#include "tests/support/ApplTest.h"
#include "start/ApplInit.h"

#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>

void ApplStateLeft()
{
    // The windows close as the user would close them, lowering what they hold.
    TrakTerm();
    if (frmMain_MDI *pMain = MainWndwLoaded()) {
        pMain->MdiArea()->closeAllSubWindows();
        delete pMain;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(BusyCnt, 0) << "the test left the program busy";
    for (int i = 0; i < MenuLockCount; ++i)
        EXPECT_EQ(MenuLockCntr[i], 0) << "the test left menu lock " << i << " raised";
    ApplStateReset();
}
