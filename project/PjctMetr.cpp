/*
 * Puts one meter back to its defaults but keeps its classification, which selects the
 * system-of-units row, engineering units, archive layout and backplane list. The classification
 * must therefore be settled before the call, as PjctRset does. A meter number outside the range
 * changes nothing.
 */
#include "project/PjctOper.h"

#include "model/IsclTabl.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "project/StrmData.h"
#include "regmap/RegMap.h"

void MetrDflt(int m)
{
    if (m < 1 || m > MetrMax)
        return;
    MetrCnfgRec &metr = MetrCnfg[m - 1];
    const MsysInfoRec &row = MsysRow(metr.Clss.UnitSyst);
    const bool bLiqd = metr.Clss.PrdGrup != 0;

    metr.Vald = false;
    metr.Tag = QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0'));
    DvidClr(metr.Dvid);
    metr.NomKfac.clear();
    metr.PlcAddr.fill(0);

    IsclDflt(metr.Iscl[0], row.TempRefr, false);
    for (int i = 1; i <= 3; ++i)
        IsclDflt(metr.Iscl[i], 0.0f, false);
    IsclDflt(metr.Iscl[4], 0.0f, true);

    RegDfltSet(MetrFlds(), metr, RegCtx{});
    ZpSaUnpk(metr.SlotPrcs, metr.StrmSlot, 0, false);

    UnitDflt(metr.Unit, SiteCnfg.MdlTIndx, metr.Clss);
    DmtrDflt(0, metr.DmtrParm);

    for (int b = 0; b < 2; ++b) {
        RkivDflt(b, metr.Rkiv[b], metr.Clss);
        RkivStatDflt(b, metr.RkivStat[b]);
    }

    metr.BprtAz.fill(-1);
    if (bLiqd)
        metr.BprtPv = {1601, 858, 859, 1892, 1893, 862, 863, 866, 867, 850, 851};
    else
        metr.BprtPv = {1601, 858, 859, 1892, 1893, 1894, 1895, 1640, 1641, 1698, 1699};

    // StrmDflt passes this meter's record to the register defaults, so the meter's own fields are
    // filled in before its streams.
    for (int s = 1; s <= StrmMax; ++s)
        StrmDflt(m, s);
    for (int k = 1; k <= 4; ++k)
        AnlzSlotRset(m, k);
}
