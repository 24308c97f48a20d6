/*
 * Fills the site record and its ports with defaults. Identity, slave address and options come from
 * the current module type, so that must be selected before SiteDflt runs. The barometric unit and
 * pressure follow from the options.
 */
#include "project/PjctOper.h"

#include "model/ApplGlob.h"
#include "model/EntrNmbr.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PinpText.h"
#include "model/RptText.h"
#include "platform/LumoUtl.h"
#include "regmap/RegMap.h"

void BrPsDflt()
{
    SiteCnfg.BaroUnit = BrPsUnit(SiteCnfg.Opts);
    SiteCnfg.BaroPres = MsysInfo[SiteCnfg.BaroUnit].BrPsStd;
}

void SiteIdntSet()
{
    SiteCnfg.MdlTIndx = MdlTCurr.MdlTIndx;
    SiteCnfg.ProdCod1 = MdlTCurr.Code1;
    SiteCnfg.ProdCod2 = MdlTCurr.Code2;
    SiteCnfg.FirmCode = MdlTCurr.FirmVrsn;
    SiteCnfg.FirmRvsn = 0;
    SiteCnfg.FirmText = VrsnRvsnText(SiteCnfg.FirmCode, 0);
    SiteCnfg.SrlNmbr = 0;
}

void PortDfltComm(PortCnfg &port)
{
    port.Baud = 5;
    port.Prty = 0;
    port.Dbts = 0;
    port.Sbts = 0;
    port.Mode = 0;
}

void PortDflt(PortCnfg &port)
{
    // Replaces the whole port record, whereas PortDfltComm on its own leaves the fields it does
    // not name untouched.
    port = PortCnfg{};
    PortDfltComm(port);
}

void SiteDflt()
{
    SiteCnfgRec &site = SiteCnfg;
    site.Vald = false;
    SiteIdntSet();
    site.ChngTime = LumoDttmSys();
    site.ChngTimeText = DttmText(site.ChngTime);
    site.PlcAddr.fill(0);
    site.SlavPrim = MdlTCurr.SlvAddr;
    for (PortCnfg &port : site.Port)
        PortDflt(port);

    const int32_t v = MdlTCurr.FirmVrsn;
    site.Opts = 0x0002;             // event log unlocked
    if (v >= 0x0205)
        site.Opts |= 0x0020;        // out-of-range input keeps its last good value
    // Firmware 0x206 ends with 0x1022, or 0x3022 when AnBp is set; 0x207 ends with 0x0022 and
    // 0x204 with 0x0002.
    if (v >= 0x0205 && v < 0x0207) {
        site.Opts |= 0x1000;        // analyses packed in the module
        if (MdlTCurr.AnBp)
            site.Opts |= 0x2000;    // ... and over the backplane
    }

    RegDfltSet(SiteFlds<SiteCnfgRec>(), site, RegCtx{});
    site.TagPfix.clear();
    // Must follow the last change to Opts, from which the unit is taken.
    BrPsDflt();
    site.PjctName = QStringLiteral("QMX");
    site.SiteName = QStringLiteral("QMX Flow Station");
}
