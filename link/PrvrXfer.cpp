#include "PrvrXfer.h"

#include "CnfgCdec.h"
#include "CommCnct.h"
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "PlcgTabl.h"
#include "UnitUtil.h"
#include "XferTran.h"

namespace {

constexpr int32_t PrvrGrupAddr[3] = {65000, 65100, 65200};
constexpr int16_t PrvrGrp2Qnty = 60;
constexpr int16_t PrvrGrp3Qnty = 30;

int16_t Grp1Qnty() { return MdlTCurr.PlcI ? 100 : 96; }

// Registers 0..17 of group 1, shared by the upload and the poll.
template <class Rec> void Grp1Head(Rec &r, MbusCtrl *pOcx)
{
    r.Tag = MbusStrgGet(pOcx, 0, 16).trimmed();
    PrvrClas clas;
    PrvrClasGet(clas, pOcx, 8);
    r.Type = clas.Type;
    r.MstrMetr = clas.MstrMetr;
    r.UnitSyst = clas.UnitSyst;
    r.DnsUnit = clas.DnsUnit;
    r.Opts = MbusWordGetU(pOcx, 11);
    r.RunsTotl = MbusWordGet(pOcx, 12);
    r.RunsSlct = MbusWordGet(pOcx, 13);
    r.RunsMaxm = MbusWordGetU(pOcx, 14);
    r.Pass = MbusWordGet(pOcx, 15);
    r.MinPuls = MbusWordGetU(pOcx, 16);
    r.MaxTime = MbusWordGetU(pOcx, 17);
}

bool Read(QWidget *frmForm, MbusCtrl *pOcx, int g, int16_t nQnty, const QString &sVerb)
{
    return XferRead(frmForm, pOcx, PrvrGrupAddr[g], nQnty, sVerb + QStringLiteral(" prover config group %1").arg(g + 1)) == 0;
}

} // namespace

bool PrvrUpld(QWidget *frmForm, MbusCtrl *pOcx)
{
    PrvrCnfgRec &p = PrvrCnfg;
    const QString sVerb = QStringLiteral("Reading");
    if (!Read(frmForm, pOcx, 0, Grp1Qnty(), sVerb))
        return false;
    Grp1Head(p, pOcx);
    p.SizeUnit = int16_t(MbusWordGetU(pOcx, 18) & 0xFF);
    p.SizeText = UnitSymb(MdlTCurr.MdlTIndx, p.SizeUnit, 2, UnitPerdNone);
    p.PrvrFmat = MbusWordGet(pOcx, 20);
    p.MstrFmat = MbusWordGet(pOcx, 21);
    float *aFlot[10] = {&p.BaseTemp, &p.BasePres, &p.MfPrcs, &p.IntpRato, &p.TubeCoef,
                        &p.SbarCoef, &p.BaseVlum, &p.InsdDiam, &p.WallThck, &p.ElstModl};
    for (int k = 0; k < 10; ++k)
        *aFlot[k] = MbusFlotGet(pOcx, int16_t(24 + 2 * k));
    for (int k = 0; k < VlmtCount; ++k)
        p.Vlmt[size_t(k)] = MbusFlotGet(pOcx, int16_t(48 + 2 * k));
    if (MdlTCurr.PlcI)
        for (int16_t j = 0; j < PrvrPlcBlokCount; ++j)
            if (PlcAPrvrSize(j) > 0)
                p.PlcAddr[size_t(j)] = PlcA4xFromOfst(MbusWordGetU(pOcx, int16_t(96 + j)));

    if (!Read(frmForm, pOcx, 1, PrvrGrp2Qnty, sVerb))
        return false;
    for (int k = 0; k < PrvrIsclCount; ++k)
        PvinScalGet(p.Iscl[size_t(k)], pOcx, int16_t(10 * k));

    if (!Read(frmForm, pOcx, 2, PrvrGrp3Qnty, sVerb))
        return false;
    DvidGet(p.Dvid, pOcx, 0);
    p.Vald = true;
    return true;
}

bool PrvrPoll(QWidget *frmForm, MbusCtrl *pOcx)
{
    const QString sVerb = QStringLiteral("Polling");
    if (!Read(frmForm, pOcx, 0, 20, sVerb))
        return false;
    PrvrOnlnRec &o = PrvrOnln;
    Grp1Head(o, pOcx);
    if (!Read(frmForm, pOcx, 1, PrvrGrp2Qnty, sVerb))
        return false;
    for (int k = 0; k < PrvrIsclCount; ++k)
        PvinScalGet(o.Iscl[size_t(k)], pOcx, int16_t(10 * k));
    o.PollFlag = -1;
    PrvrTypeOnln = o.Type;
    return true;
}

bool PrvrDnld(QWidget *frmForm, MbusCtrl *pOcx)
{
    const PrvrCnfgRec &p = PrvrCnfg;
    for (int g = 0; g < 3; ++g) {
        const int16_t nQnty = g == 0 ? Grp1Qnty() : g == 1 ? PrvrGrp2Qnty : PrvrGrp3Qnty;
        XferWritInit(pOcx, PrvrGrupAddr[g], nQnty);
        if (g == 0) {
            MbusStrgPut(pOcx, 0, p.Tag, 16);
            MbusWordPut(pOcx, 8, int16_t((p.MstrMetr & 0xFF) << 8 | (p.Type & 0xFF)));
            MbusWordPut(pOcx, 9, int16_t((p.DnsUnit & 0xFF) << 8 | (p.UnitSyst & 0xFF)));
            MbusWordPutU(pOcx, 11, p.Opts);
            MbusWordPut(pOcx, 12, p.RunsTotl);
            MbusWordPut(pOcx, 13, p.RunsSlct);
            MbusWordPutU(pOcx, 14, p.RunsMaxm);
            MbusWordPut(pOcx, 15, p.Pass);
            MbusWordPutU(pOcx, 16, p.MinPuls);
            MbusWordPutU(pOcx, 17, p.MaxTime);
            MbusWordPut(pOcx, 18, p.SizeUnit);
            MbusWordPut(pOcx, 20, p.PrvrFmat);
            MbusWordPut(pOcx, 21, p.MstrFmat);
            const float aFlot[10] = {p.BaseTemp, p.BasePres, p.MfPrcs, p.IntpRato, p.TubeCoef,
                                     p.SbarCoef, p.BaseVlum, p.InsdDiam, p.WallThck, p.ElstModl};
            for (int k = 0; k < 10; ++k)
                MbusFlotPut(pOcx, int16_t(24 + 2 * k), aFlot[k]);
            for (int k = 0; k < VlmtCount; ++k)
                MbusFlotPut(pOcx, int16_t(48 + 2 * k), p.Vlmt[size_t(k)]);
            if (MdlTCurr.PlcI)
                for (int16_t j = 0; j < PrvrPlcBlokCount; ++j)
                    if (PlcAPrvrSize(j) > 0)
                        MbusWordPutU(pOcx, int16_t(96 + j), PlcAOfstFrom4x(p.PlcAddr[size_t(j)]));
        } else if (g == 1) {
            for (int k = 0; k < PrvrIsclCount; ++k)
                PvinScalPut(p.Iscl[size_t(k)], pOcx, int16_t(10 * k));
        } else {
            DvidPut(p.Dvid, pOcx, 0);
        }
        LinkSesn.Xcp1Ok = true;
        XferRun(frmForm, pOcx, QStringLiteral("Writing prover config group %1").arg(g + 1));
        // The completion handler clears the flag on success, exception 1 included.
        if (LinkSesn.Xcp1Ok) {
            LinkSesn.Xcp1Ok = false;
            return false;
        }
    }
    return true;
}
