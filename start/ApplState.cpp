// The program's start-up state, for a fresh start inside one run (the tests' fixtures).
#include "forms/FormSlct.h"
#include "model/ApplGlob.h"
#include "start/ApplInit.h"

#include "editors/frmEnum.h"
#include "editors/frmLogf.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"
#include "model/ApplNtfy.h"
#include "model/HistStor.h"
#include "model/IsclTabl.h"
#include "model/LinkSesn.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/OnlnData.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "model/PrntJob.h"
#include "model/RmapTabl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>


void ApplStateReset()
{
    LinkSesnClr();
    // The history stores; the archive table's generation only ever rises.
    const uint32_t nGnrt = RkivStor.Gnrt;
    RkivStor = RkivStorRec{};
    RkivStor.Gnrt = nGnrt;
    AudtStor = AudtStorRec{};

    // Windows first: a closing window lowers its locks and may still touch the records.
    TrakTerm();
    if (frmMain_MDI *pMain = MainWndwLoaded()) {
        pMain->MdiArea()->closeAllSubWindows();
        delete pMain;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Nobody listens any more, and no area's command is bound.
    ApplNtfy()->disconnect();
    MainCmd = MainCmdRec();
    BanrHook = nullptr;
    PjctWndwList = nullptr;
    SaveGard = false;
    FormBind();

    BusyCnt = 0;
    BusyShow();
    for (int16_t &c : MenuLockCntr)
        c = 0;
    CurrMetr = 1;
    CurrStrm = 1;
    FocusFail = false;
    TrakCncl = false;

    // The project.
    SiteCnfg = SiteCnfgRec{};
    for (MetrCnfgRec &m : MetrCnfg)
        m = MetrCnfgRec{};
    PrvrCnfg = PrvrCnfgRec{};
    RmapCler();
    RmapBlokMap = {};
    PjctPath.clear();
    PjctDspl.clear();
    PjctChngFlag = false;
    LoadIncm = false;
    UpldIncm = false;
    MdlTCurr = MdlTCurrRec{};
    EnumWork = EnumDefn{};
    IsclItem.clear();
    IsclOwnr = false;
    PlcgParm = PlcgParmRec{};
    LogfForm = nullptr;
    LogfText.clear();
    LogfCsv.clear();
    LogfDone = false;

    // The link and what the module reported.
    PortLocl = PortLoclRec{};
    PswdParm = PswdParmRec{};
    MdulIdnt = MdulIdntRec{};
    SiteImage = SiteImageRec{};
    for (MetrOnlnRec &m : MetrOnln)
        m = MetrOnlnRec{};
    PrvrOnln = PrvrOnlnRec{};
    PrvrTypeOnln = 0;
    OnlnDataClr();
    AcmaStrm = 0;
    PrvgInst = PrvgInstRec{};
    PrvgDataClr();

    // A print job left running is abandoned.
    if (PrntJob.Sink)
        PrntJob.Sink->KillDoc();
    PrntJob = PrntJobRec{};
    PrntMakr = PrntMakrRec{};
}
