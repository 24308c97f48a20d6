/*
 * Applies edits of class and units to a meter's record and judges its diameters. Both kinds of
 * edit take one path: refuse an invalid or unchanged value, store it, rebuild what derives from
 * it, then call MetrOnlnCopy. The diameter check only reads the record, setting it against limits
 * from the module type and the meter's unit system.
 */
#include "meter/MetrFld.h"
#include "project/PjctOper.h"

#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/UnitUtil.h"
#include "platform/NumText.h"

#include <cmath>

namespace {

bool MetrOk(int16_t m)
{
    return m >= 1 && m <= MetrMax;
}

void BitPut(int16_t &w, int16_t nBit, bool bSet)
{
    w = bSet ? int16_t(w | nBit) : int16_t(w & ~nBit);
}

const MsysInfoRec &Msys(int16_t m)
{
    return MsysInfo[size_t(MetrCnfg[m - 1].Clss.UnitSyst == 1 ? 1 : 0)];
}

} // namespace

bool ClssChng(int16_t m, ClssKind eKind, int16_t nValu)
{
    if (!MetrOk(m))
        return false;
    MetrCnfgRec &c = MetrCnfg[m - 1];
    // Bit 15 enables the meter. A new class resets the meter to defaults, so it must be disabled
    // first.
    if (c.CtrlOpts & 0x8000)
        return false;
    MetrClss &k = c.Clss;
    int16_t &w = k.ClssWord;
    switch (eKind) {
    case ClssPrdG:
        if (nValu == k.PrdGrup)
            return false;
        k.PrdGrup = nValu;
        // Gas has no density unit of its own choosing.
        if (nValu == 0)
            BitPut(w, 0x0C, false);
        break;
    case ClssDvce:
        if (nValu == k.Devc)
            return false;
        BitPut(w, 0x01, nValu == 1);
        break;
    case ClssMsys:
        if (nValu == k.UnitSyst)
            return false;
        BitPut(w, 0x02, nValu == 1);
        break;
    case ClssDnsU:
        if (nValu == k.DnsUnit)
            return false;
        // The density unit uses two bits: neither for 0, 0x04 for 1 and 0x08 for 2. Going from 1
        // to 2 turns a word of 0x05 into 0x09.
        BitPut(w, 0x04, nValu == 1);
        BitPut(w, 0x08, nValu == 2);
        break;
    case ClssPrmI:
        if (nValu == k.PrmInpt)
            return false;
        BitPut(w, 0x10, nValu == 1);
        break;
    }
    // Apart from the product group, a choice has so far changed bits of the class word alone.
    // Decoding brings the separate fields into line before the defaults are set.
    ClassDcod(k);
    MetrDflt(m);
    MetrOnlnCopy(m);
    return true;
}

float RfncRond(float x, float nFctr)
{
    // 60.25 with a factor of 10 gives 602.5, which rounds to the even 602 and returns 60.2.
    const float p = x * nFctr;
    return float(std::nearbyint(p)) / nFctr;
}

int16_t UnitCodeGet(int16_t m, int nSlot)
{
    if (!MetrOk(m))
        return 0;
    const UnitCnfg &u = MetrCnfg[m - 1].Unit;
    if (nSlot == UnitSlotQnty)
        return u.PrmQnty;
    if (nSlot == UnitSlotPerd)
        return u.PrmPerd;
    return nSlot >= 0 && nSlot < 10 ? u.UnitCode[size_t(nSlot)] : int16_t(0);
}

bool UnitChng(int16_t m, int nSlot, int16_t nCode)
{
    // The slot range is tested before the stored code is fetched, since UnitCodeGet answers 0 for
    // an unknown slot.
    if (!MetrOk(m) || nSlot < UnitSlotQnty || nSlot > 9 || nCode == UnitCodeGet(m, nSlot))
        return false;
    MetrCnfgRec &c = MetrCnfg[m - 1];
    UnitCnfg &u = c.Unit;
    if (nSlot == UnitSlotQnty) {
        u.PrmQnty = nCode;
        // A unit of the old quantity means nothing in the new one.
        u.UnitCode[0] = c.Clss.UnitSyst == 1 ? 10 : 3;
    } else if (nSlot == UnitSlotPerd) {
        u.PrmPerd = nCode;
    } else {
        u.UnitCode[size_t(nSlot)] = nCode;
    }
    UnitTextRfsh(u, MdlTCurr.MdlTIndx, c.Clss.Devc);
    MetrOnlnCopy(m);
    return true;
}

float DfmeOrfcMin(int16_t m)
{
    return MetrOk(m) ? Msys(m).LngtInch * 0.45f * MdlTCurr.DiamScal : 0.0f;
}

float DfmeTubeMin(int16_t m)
{
    return MetrOk(m) ? Msys(m).LngtInch * 2.0f * MdlTCurr.DiamScal : 0.0f;
}

float BetaLmt(float a, float b, bool bCone)
{
    // The root falls as b grows, so a cone's upper limit comes from the smaller beta, and DfmeChek
    // passes the pair swapped. Betas of 0.28 and 0.6 give a range of 0.8 to 0.96.
    return bCone ? std::sqrt(1.0f - b * b) : a;
}

DfmeProb DfmeChek(int16_t m)
{
    DfmeProb r;
    if (!MetrOk(m))
        return r;
    const MetrCnfgRec &c = MetrCnfg[m - 1];
    const MsysInfoRec &y = Msys(m);
    const float d = c.OrfcDiam, D = c.TubeDiam;
    const bool bCone = c.CalcOpts & 0x10;
    const float nLo = BetaLmt(MdlTCurr.BetaMin, MdlTCurr.BetaMax, bCone);
    const float nHi = BetaLmt(MdlTCurr.BetaMax, MdlTCurr.BetaMin, bCone);
    const float nTube = DfmeTubeMin(m);
    const QString sDiam = QStringLiteral("diameters");
    // The first problem found is the one reported, so zero diameters are caught before the ratio
    // tests. Those multiply by D instead of dividing: with a lower limit of 0.3 and D = 4, an
    // orifice of 1 is refused because 1.2 > 1.
    if (d == 0.0f)
        r = {QStringLiteral("Diameters of zero"), QStringLiteral("them"), 0};
    else if (D == 0.0f)
        r = {QStringLiteral("Diameters of zero"), QStringLiteral("them"), 1};
    else if (!(D > d))
        r = {QStringLiteral("Orifice not narrower than meter tube"), sDiam, 0};
    else if (float(nLo * D) > d)
        r = {QStringLiteral("A \"beta\" ratio less than ") + SnglText(nLo, Appl.DcmlSymb), sDiam, 0};
    else if (float(nHi * D) < d)
        r = {QStringLiteral("A \"beta\" ratio greater than ") + SnglText(nHi, Appl.DcmlSymb), sDiam, 0};
    else if (nTube > D)
        r = {QStringLiteral("Meter tube narrower than ") + SnglText(nTube, Appl.DcmlSymb) + QStringLiteral(" ")
                 + y.LngtUnit,
             QStringLiteral("diameter"), 1};
    return r;
}
