#include "MetrXfer.h"

#include "AnlzXfer.h"
#include "CnfgCdec.h"
#include "IsclTabl.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "MsysInfo.h"
#include "PlcgTabl.h"
#include "RegBlk.h"
#include "StrmData.h"
#include "XferText.h"
#include "XferTran.h"

#include <algorithm>

namespace {

bool MetrOk(int16_t m) { return m >= 1 && m <= MetrMax; }

uint32_t Firm() { return SiteImage.FirmCode; }
bool Znl() { return MdlTCurr.PlcI; }
bool RkivGate() { return SiteImage.FirmCode >= 0x0100 || SiteImage.FirmRvsn >= 1; }
int16_t Strs() { return std::clamp<int16_t>(MdlTCurr.Strs, 1, StrmMax); }

QString GrupText(const QString &sVerb, int16_t m, const QString &sGrup)
{
    return sVerb + QStringLiteral(" meter ") + QString::number(m) + u' ' + sGrup;
}

QString StrmText(const QString &sVerb, int16_t m, int16_t s)
{
    QString t = sVerb + QStringLiteral(" meter ") + QString::number(m) + QStringLiteral(" stream");
    if (MdlTCurr.Strs > 1)
        t += u' ' + QString::number(s);
    return t + QStringLiteral(" config");
}

// The fields group 1 shares between the project and the module image.
template <typename Rec>
void Grup1Dcod(Rec &r, MbusCtrl *pOcx)
{
    r.Tag = XferText(MbusStrgGet(pOcx, 10, 16));
    MetrClasGet(r.Clss, pOcx, 18);
    r.RefTemp = MbusFlotGet(pOcx, 20);
    r.RefPres = MbusFlotGet(pOcx, 22);
    r.CalcOpts = MbusWordGetU(pOcx, 25);
    r.CtrlOpts = MbusWordGetU(pOcx, 27);
    for (int i = 0; i < MetrIsclCount; ++i)
        PvinScalGet(r.Iscl[i], pOcx, int16_t(30 + 10 * i));
}

// Group 2 words 0-19 as both keep them; the upload's type is the project's, the poll's the module's.
template <typename Rec>
void Grup2Dcod(Rec &r, int16_t t, MbusCtrl *pOcx)
{
    r.CmptSlct = CmptMask(MbusLongGet(pOcx, 0));
    const bool bSlot = Firm() >= 0x0206;
    ZpSaUnpk(r.SlotPrcs, r.StrmSlot, bSlot ? MbusWordGetU(pOcx, 3) : 0, bSlot);
    for (int i = 0; i < 4; ++i)
        r.RaslSlct[i] = MbusWordGet(pOcx, int16_t(6 + i));
    UnitCnfgGet(r.Unit, t, r.Clss.Devc, pOcx, 10);
}

bool Grup3Read(MetrCnfgRec &c, int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    const int16_t nOfst = Znl() ? 260 : 271;
    const int16_t d = Znl() ? 11 : 0;
    if (XferRead(frmForm, pOcx, MetrAddr(m) + nOfst, Znl() ? 40 : 29,
                 GrupText(QStringLiteral("Reading"), m, QStringLiteral("config group 3"))) != 0)
        return false;
    if (Znl())
        for (int16_t i = 0; i < MetrPlcBlokCount; ++i)
            if (PlcAMetrSize(i) > 0)
                c.PlcAddr[i] = PlcA4xFromOfst(MbusWordGetU(pOcx, i));
    c.DmtrType = MbusWordGet(pOcx, d);
    for (int i = 0; i < int(c.DmtrParm.size()); ++i)
        c.DmtrParm[i] = MbusFlotGet(pOcx, int16_t(d + 1 + 2 * i));
    return true;
}

void StrmDcod(StrmCnfg &r, bool bLinr, MbusCtrl *pOcx)
{
    r.Opts = MbusWordGetU(pOcx, 0);
    r.CvalWord = MbusWordGet(pOcx, 1);
    float *const aFlot[] = {&r.DfltRd, &r.Visc, &r.IsxExp, &r.DfltFpv, &r.DfltKfac, &r.DfltEngy, &r.DfltDens, &r.DfltVapr};
    for (int i = 0; i < 8; ++i)
        *aFlot[i] = MbusFlotGet(pOcx, int16_t(4 + 2 * i));
    if (Firm() >= 0x0203)
        r.WtrDens = MbusFlotGet(pOcx, 20);
    r.DfltCtl = MbusFlotGet(pOcx, 22);
    r.DfltCpl = MbusFlotGet(pOcx, 24);
    if (Firm() >= 0x0203)
        r.Shrk = MbusFlotGet(pOcx, 26);
    if (Firm() >= 0x0205)
        r.Alfa = MbusFlotGet(pOcx, 28);
    if (bLinr)
        CrvgPairGet(r.Crvg, pOcx, 30);
}

// The water density the module is given: the stream's own for the emulsion groups, else the
// measurement system's reference value of the module's generation.
float WtrDensPut(const MetrCnfgRec &c, const StrmCnfg &r)
{
    if (c.Clss.PrdGrup == 4 || c.Clss.PrdGrup == 6)
        return r.WtrDens;
    const MsysInfoRec &u = MsysInfo[c.Clss.UnitSyst == 1 ? 1 : 0];
    return Firm() >= 0x0203 ? u.WtrDens : u.WtrDensOld;
}

bool Writ(QWidget *frmForm, MbusCtrl *pOcx, const QString &sStat)
{
    return XferRun(frmForm, pOcx, sStat) == 0;
}

} // namespace

bool MetrUpld(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m))
        return false;
    MetrCnfgRec &c = MetrCnfg[m - 1];
    const int32_t a = MetrAddr(m);
    const QString sRead = QStringLiteral("Reading");

    if (XferRead(frmForm, pOcx, a, 80, GrupText(sRead, m, QStringLiteral("config group 1"))) != 0)
        return false;
    Grup1Dcod(c, pOcx);
    const bool bLinr = c.Clss.Devc == 1;

    if (XferRead(frmForm, pOcx, a + 130, 48, GrupText(sRead, m, QStringLiteral("config group 2"))) != 0)
        return false;
    Grup2Dcod(c, MdlTCurr.MdlTIndx, pOcx);
    c.NormTolr = MbusWordGet(pOcx, 2);
    c.PulsRovr = MbusLongGet(pOcx, 4);
    for (int i = 0; i < 3; ++i)
        c.AcumRovr[i] = MbusLongGet(pOcx, int16_t(20 + 2 * i));
    float *const aFlot[] = {&c.OrfcTemp, &c.OrfcDiam, &c.OrfcCoef, &c.TubeTemp, &c.TubeDiam,
                            &c.TubeCoef, &c.FlowThrs, &c.AlrmThrs, &c.VconCoef};
    for (int i = 0; i < 9; ++i)
        *aFlot[i] = MbusFlotGet(pOcx, int16_t(30 + 2 * i));

    if (Firm() >= 0x0207) {
        if (XferRead(frmForm, pOcx, a + 200, 60, GrupText(sRead, m, QStringLiteral("config group V"))) != 0)
            return false;
        DvidGet(c.Dvid, pOcx, 0);
        c.NomKfac = XferText(MbusStrgGet(pOcx, 30, 10));
        for (int16_t s = 1; s <= Strs(); ++s)
            c.Strm[s - 1].PrdDesc = XferText(MbusStrgGet(pOcx, int16_t(40 + 5 * (s - 1)), 10));
    }

    if (!Grup3Read(c, m, frmForm, pOcx))
        return false;

    if (RkivGate()) {
        if (!RkivCnfgRead(m, 0, c.Rkiv[0], frmForm, pOcx) || !RkivCnfgRead(m, 1, c.Rkiv[1], frmForm, pOcx))
            return false;
        if (XferRead(frmForm, pOcx, a + 305, 35, GrupText(sRead, m, QStringLiteral("config group 4"))) != 0)
            return false;
        for (int i = 0; i < int(c.BprtAz.size()); ++i)
            c.BprtAz[i] = DictRefGet(pOcx, int16_t(i), c.SlotPrcs);
        for (int i = 0; i < int(c.BprtPv.size()); ++i)
            c.BprtPv[i] = DictRefGet(pOcx, int16_t(24 + i), c.SlotPrcs);
    }

    for (int16_t s = 1; s <= Strs(); ++s) {
        StrmCnfg &r = c.Strm[s - 1];
        if (XferRead(frmForm, pOcx, StrmAddr(m, s), bLinr ? 50 : 30, StrmText(sRead, m, s)) != 0)
            return false;
        StrmDcod(r, bLinr, pOcx);
        if (!(c.CtrlOpts & 0x400)) {
            // The slot assignment came from the module; a slot outside 1..4 names no analysis.
            const int16_t k = c.StrmSlot[s - 1];
            if (k >= 1 && k <= 4) {
                AnlzPakd pak;
                AnlzPack(pak, c.Anlz[k - 1], c.CmptSlct, c.SlotPrcs[k - 1]);
                if (!AnlzRead(pak, m, k, frmForm, pOcx))
                    return false;
                AnlzUnpk(pak, c.Anlz[k - 1]);
            }
        }
        r.Vald = true;
    }
    c.Vald = true;
    return true;
}

bool MetrPoll(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m))
        return false;
    MetrOnlnRec &o = MetrOnln[m - 1];
    const int32_t a = MetrAddr(m);
    const QString sPoll = QStringLiteral("Polling");

    if (XferRead(frmForm, pOcx, a, 80, GrupText(sPoll, m, QStringLiteral("config group 1"))) != 0)
        return false;
    if (MdlTCurr.Strs > 1) {
        const int32_t w = MbusWordGetU(pOcx, 1);
        o.ActvStrm = int16_t((w & 255) + 1);
        o.StrmBits = int16_t(w >> 8);
    } else {
        o.ActvStrm = 1;
        o.StrmBits = 1;
    }
    o.CalbWord = uint32_t(MbusWordGetU(pOcx, 9));
    Grup1Dcod(o, pOcx);

    if (XferRead(frmForm, pOcx, a + 130, 20, GrupText(sPoll, m, QStringLiteral("config group 2"))) != 0)
        return false;
    Grup2Dcod(o, SiteImage.MdlTIndx, pOcx);

    if (XferRead(frmForm, pOcx, a + 271, 1, GrupText(sPoll, m, QStringLiteral("config group 3"))) != 0)
        return false;
    o.DmtrType = MbusWordGet(pOcx, 0);

    if (XferRead(frmForm, pOcx, a + 304, 1, GrupText(sPoll, m, QStringLiteral("config group 4"))) != 0)
        return false;
    o.CkAlWord = uint32_t(MbusWordGetU(pOcx, 0));

    if (RkivGate())
        for (int16_t b = 0; b < 2; ++b)
            if (!RkivCnfgRead(m, b, o.Rkiv[b], frmForm, pOcx) || !RkivHedrRead(m, b, o.RkivStat[b], frmForm, pOcx))
                return false;

    for (int16_t s = 1; s <= Strs(); ++s) {
        if (XferRead(frmForm, pOcx, StrmAddr(m, s), 2, StrmText(sPoll, m, s)) != 0)
            return false;
        o.Strm[s - 1].Opts = MbusWordGetU(pOcx, 0);
        o.Strm[s - 1].CvalWord = MbusWordGet(pOcx, 1);
        o.Strm[s - 1].PollFlag = -1;
    }
    o.PollFlag = -1;
    return true;
}

bool MetrDnld(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m))
        return false;
    const MetrCnfgRec &c = MetrCnfg[m - 1];
    const int32_t a = MetrAddr(m);
    const QString sWrit = QStringLiteral("Writing");

    // A meter the project disables is stopped before its configuration changes under it.
    if (!(c.CtrlOpts & 0x8000)) {
        XferWritInit(pOcx, a + 27, 1);
        MbusWordPutU(pOcx, 0, c.CtrlOpts);
        if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("control options"))))
            return false;
    }

    XferWritInit(pOcx, a + 10, 10);
    MbusStrgPut(pOcx, 0, c.Tag, 16);
    MbusWordPut(pOcx, 8, c.Clss.ClssWord);
    MbusWordPut(pOcx, 9, c.Clss.PrdGrup);
    if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 1A"))))
        return false;

    XferWritInit(pOcx, a + 20, 60);
    MbusFlotPut(pOcx, 0, c.RefTemp);
    MbusFlotPut(pOcx, 2, c.RefPres);
    MbusWordPutU(pOcx, 5, c.CalcOpts);
    MbusWordPutU(pOcx, 7, c.CtrlOpts);
    for (int i = 0; i < MetrIsclCount; ++i)
        PvinScalPut(c.Iscl[i], pOcx, int16_t(10 + 10 * i));
    if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 1B"))))
        return false;

    XferWritInit(pOcx, a + 130, 48);
    MbusLongPut(pOcx, 0, CmptMask(c.CmptSlct));
    MbusWordPut(pOcx, 2, c.NormTolr);
    if (Firm() >= 0x0206)
        MbusWordPutU(pOcx, 3, ZpSaPack(c.SlotPrcs, c.StrmSlot));
    MbusLongPut(pOcx, 4, c.PulsRovr);
    for (int i = 0; i < 4; ++i)
        MbusWordPut(pOcx, int16_t(6 + i), c.RaslSlct[i]);
    UnitCnfgPut(c.Unit, pOcx);
    for (int i = 0; i < 3; ++i)
        MbusLongPut(pOcx, int16_t(20 + 2 * i), c.AcumRovr[i]);
    const float aFlot[] = {c.OrfcTemp, c.OrfcDiam, c.OrfcCoef, c.TubeTemp, c.TubeDiam,
                           c.TubeCoef, c.FlowThrs, c.AlrmThrs, c.VconCoef};
    for (int i = 0; i < 9; ++i)
        MbusFlotPut(pOcx, int16_t(30 + 2 * i), aFlot[i]);
    if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 2"))))
        return false;

    if (Firm() >= 0x0207) {
        XferWritInit(pOcx, a + 200, 60);
        DvidPut(c.Dvid, pOcx, 0);
        MbusStrgPut(pOcx, 30, c.NomKfac, 10);
        for (int16_t s = 1; s <= Strs(); ++s)
            MbusStrgPut(pOcx, int16_t(40 + 5 * (s - 1)), c.Strm[s - 1].PrdDesc, 10);
        if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group V"))))
            return false;
    }

    const int16_t d = Znl() ? 11 : 0;
    XferWritInit(pOcx, a + (Znl() ? 260 : 271), Znl() ? 40 : 29);
    if (Znl())
        for (int16_t i = 0; i < MetrPlcBlokCount; ++i)
            if (PlcAMetrSize(i) > 0)
                MbusWordPutU(pOcx, i, std::clamp(PlcAOfstFrom4x(c.PlcAddr[i]), 0, 65535));
    MbusWordPut(pOcx, d, c.DmtrType);
    for (int i = 0; i < int(c.DmtrParm.size()); ++i)
        MbusFlotPut(pOcx, int16_t(d + 1 + 2 * i), c.DmtrParm[i]);
    if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 3"))))
        return false;

    if (RkivGate()) {
        if (!RkivCnfgWrit(m, 0, c.Rkiv[0], frmForm, pOcx) || !RkivCnfgWrit(m, 1, c.Rkiv[1], frmForm, pOcx))
            return false;
        XferWritInit(pOcx, a + 305, 35);
        for (int i = 0; i < int(c.BprtAz.size()); ++i)
            DictRefPut(pOcx, int16_t(i), c.BprtAz[i], c.SlotPrcs);
        for (int i = 0; i < int(c.BprtPv.size()); ++i)
            DictRefPut(pOcx, int16_t(24 + i), c.BprtPv[i], c.SlotPrcs);
        if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 4"))))
            return false;
    }

    const int16_t nQnty = Firm() >= 0x0205 ? 30 : Firm() >= 0x0203 ? 28 : 26;
    for (int16_t s = 1; s <= Strs(); ++s) {
        const StrmCnfg &r = c.Strm[s - 1];
        XferWritInit(pOcx, StrmAddr(m, s), nQnty);
        MbusWordPutU(pOcx, 0, r.Opts);
        const float aStrm[] = {r.DfltRd, r.Visc, r.IsxExp, r.DfltFpv, r.DfltKfac, r.DfltEngy, r.DfltDens, r.DfltVapr};
        for (int i = 0; i < 8; ++i)
            MbusFlotPut(pOcx, int16_t(4 + 2 * i), aStrm[i]);
        MbusFlotPut(pOcx, 20, WtrDensPut(c, r));
        MbusFlotPut(pOcx, 22, r.DfltCtl);
        MbusFlotPut(pOcx, 24, r.DfltCpl);
        if (Firm() >= 0x0203)
            MbusFlotPut(pOcx, 26, r.Shrk);
        if (Firm() >= 0x0205)
            MbusFlotPut(pOcx, 28, r.Alfa);
        if (!Writ(frmForm, pOcx, StrmText(sWrit, m, s)))
            return false;
    }
    return true;
}
