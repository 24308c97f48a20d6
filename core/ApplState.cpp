// The program's start-up state, for a fresh start inside one run (the tests' fixtures).
#include "ApplGlob.h"

#include "ApplNtfy.h"
#include "EntryUtil.h"
#include "FormUtil.h"
#include "HistStor.h"
#include "IsclTabl.h"
#include "LinkSesn.h"
#include "LinkState.h"
#include "MdlType.h"
#include "OnlnData.h"
#include "PjctData.h"
#include "PlcgTabl.h"
#include "PrntJob.h"
#include "RmapTabl.h"
#include "frmEnum.h"
#include "frmLogf.h"
#include "frmMain_MDI.h"
#include "frmTrak.h"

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
