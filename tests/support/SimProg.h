#pragma once
// The simulated link with the program on its other side, for whole-project transfers driven
// through the main window's menus: the program loaded as it starts, the serial control bound to
// the connection manager, what going on line reads, and a module of the project's type on COM3.
#include "link/MetrXfer.h"
#include "link/PrvrXfer.h"
#include "link/SiteXfer.h"
#include "model/ApplGlob.h"
#include "model/PjctData.h"
#include "project/PjctOper.h"
#include "start/ApplInit.h"
#include "tests/support/ProgLoad.h"
#include "tests/support/SimLink.h"

#include <QAction>
#include <QCoreApplication>

class SimProg : public SimLink {
public:
    // Loads the program, opens the main window (unless bMain is false) and binds a serial control
    // to the manager.
    bool Init(bool bMain = true)
    {
        ApplStateReset();
        if (!ProgLoad(bMain))
            return false;
        PjctNew(0);
        CommReset();
        Bind();
        // Going on line reads what the transfers read; the program binds the same routines.
        LinkSesn.Poll.SiteRead = SiteRead;
        LinkSesn.Poll.MetrPoll = MetrPoll;
        LinkSesn.Poll.PrvrPoll = PrvrPoll;
        return true;
    }

    // Back to the start-up state (a test fixture checks what was left first).
    void Term()
    {
        ApplStateReset();
        ocx.reset();
        sim.Stop();
        QCoreApplication::processEvents();
    }

    // A module of type t on COM3, blank but for its identity, and the link set up to reach it
    // (level 1, as the local port settings window leaves it).
    bool Start(int16_t t, ModSim::Mode eMode = ModSim::Rtu, SimPrvrWrit ePrvr = SimPrvrWrit::Take)
    {
        if (t < 1 || !SimLink::Start(eMode, 1))
            return false;
        Mdul(t, true, ePrvr);
        Link();
        return true;
    }

    // The link at level 1 to the module's current address.
    void Link()
    {
        CommCnctRlse(0);
        PortLocl.CnctLvl = CnctLvlPort;
        PortLink(ocx.get(), sim.Slav());
    }

    // Clicks a menu item of the main window; false when it is missing or disabled.
    bool Click(const char *pName)
    {
        frmMain_MDI *w = MainWndw();
        w->MenuRfsh();
        QAction *a = w->findChild<QAction *>(QLatin1String(pName));
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
};
