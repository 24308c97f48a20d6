/*
 * Puts one meter's configuration record back to its defaults. These follow the class already held
 * in the record: its unit system picks the row of base conditions, and its product group chooses
 * between the liquid and the gas values. The class is read here but not assigned, so a caller must
 * set it before calling MetrDflt.
 */
#include "PjctData.h"

#include "IsclTabl.h"
#include "MetrClss.h"
#include "MsysInfo.h"
#include "StrmData.h"

void MetrDflt(int m)
{
    if (m < 1 || m > MetrMax)
        return;
    MetrCnfgRec &metr = MetrCnfg[m - 1];
    const MsysInfoRec &row = MsysInfo[metr.Clss.UnitSyst == 1 ? 1 : 0];
    const bool bLiqd = metr.Clss.PrdGrup != 0;

    metr.Vald = false;
    // The number is padded to two digits, so meter 3 gets the tag M03.
    metr.Tag = QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0'));
    DvidClr(metr.Dvid);
    metr.NomKfac.clear();
    metr.PlcAddr.fill(0);

    IsclDflt(metr.Iscl[0], row.TempRefr, false);
    for (int i = 1; i <= 3; ++i)
        IsclDflt(metr.Iscl[i], 0.0f, false);
    IsclDflt(metr.Iscl[4], 0.0f, true);

    metr.CmptSlct = 0;
    metr.NormTolr = 0;

    metr.OrfcTemp = row.OrfcTemp;
    metr.TubeTemp = row.OrfcTemp;
    metr.OrfcDiam = 0.0f;
    metr.TubeDiam = 0.0f;
    metr.OrfcCoef = row.OrfcCoef;
    metr.TubeCoef = row.TubeCoef;
    metr.RefTemp = row.TempRefr;
    metr.RefPres = bLiqd ? row.PresRefrLiqd : row.PresRefrGas;

    metr.FlowThrs = 0.0f;
    metr.AlrmThrs = 0.0f;
    metr.VconCoef = 0.0f;
    metr.CalcOpts = bLiqd ? 0x0D00 : 0;   // density, temperature and pressure correction
    // This adds to the product's bits: a liquid meter ends with 0x0D01, or with 0x0D00 when Devc
    // is 1.
    if (metr.Clss.Devc != 1)
        metr.CalcOpts |= 0x0001;          // downstream static pressure
    metr.CtrlOpts = 0;

    ZpSaUnpk(metr.SlotPrcs, metr.StrmSlot, 0, false);

    metr.PulsRovr = 16777216;
    UnitDflt(metr.Unit, SiteCnfg.MdlTIndx, metr.Clss);
    metr.AcumRovr = {100000000, 100000000, 100000000};
    metr.RaslSlct = {3, 4, 5, 1};
    metr.DmtrType = 0;
    DmtrDflt(0, metr.DmtrParm);

    for (int b = 0; b < 2; ++b) {
        RkivDflt(b, metr.Rkiv[b], metr.Clss);
        RkivStatDflt(b, metr.RkivStat[b]);
    }

    metr.BprtAz.fill(-1);
    // The two lists agree in their first five entries and differ in the last six.
    if (bLiqd)
        metr.BprtPv = {1601, 858, 859, 1892, 1893, 862, 863, 866, 867, 850, 851};
    else
        metr.BprtPv = {1601, 858, 859, 1892, 1893, 1894, 1895, 1640, 1641, 1698, 1699};

    for (int s = 1; s <= StrmMax; ++s)
        StrmDflt(m, s);
    for (int k = 1; k <= 4; ++k)
        AnlzSlotRset(m, k);
}
