/*
 * Derives a meter's classification from its packed word and product group, and fills the default
 * records that depend on it. ClassDcod has to run before the unit defaults, which read the Devc
 * and UnitSyst it sets.
 */
#include "model/MetrClss.h"

#include "model/UnitUtil.h"

// Product-group bits of the applicability mask, groups 0..8; they are not in group order.
static constexpr int32_t PrdGrupAplc[9] = {0x1, 0x2, 0x4, 0x8, 0x80, 0x10, 0x100, 0x20, 0x40};

void ClassDcod(MetrClss &clss)
{
    const int w = clss.ClssWord;
    // Relative density wins when both density bits are set.
    const bool bLinr = w & 0x01, bUs = w & 0x02, bRd = w & 0x04, bApi = w & 0x08, bIntg = w & 0x10;
    clss.UnitSyst = bUs ? 1 : 0;
    clss.DnsUnit = bRd ? 1 : (bApi ? 2 : 0);
    clss.IntgFlag = bIntg || !bLinr;
    clss.LiqdPuls = clss.PrdGrup != 0 && bLinr && !bIntg;
    clss.Devc = bLinr ? 1 : 0;
    clss.PrmInpt = bIntg ? 1 : 0;

    // Each choice adds one bit to the mask; a group outside 0..8 adds none. Word 0 with group 0
    // gives 0x11110001.
    int32_t nMask = (clss.PrdGrup >= 0 && clss.PrdGrup <= 8) ? PrdGrupAplc[clss.PrdGrup] : 0;
    nMask |= bLinr ? 0x20000 : 0x10000;
    nMask |= bIntg ? 0x200000 : 0x100000;
    nMask |= bUs ? 0x2000000 : 0x1000000;
    nMask |= clss.DnsUnit == 1 ? 0x20000000 : (clss.DnsUnit == 2 ? 0x40000000 : 0x10000000);
    clss.AplcMask = nMask;
    clss.CmptSupp = clss.PrdGrup == 0 ? 0x1FFFFF : 0;
}

void ClassRset(MetrClss &clss)
{
    clss.ClssWord = 0;
    clss.PrdGrup = 0;
    // The derived fields would otherwise still describe the old word.
    ClassDcod(clss);
}

void IsclDflt(IsclRec &rec, float nValu, bool bScal)
{
    rec.ZeroScal = nValu;
    rec.FullScal = nValu;
    rec.Dflt = nValu;
    rec.RawFmat = bScal ? 0 : -1;
}

void DvidClr(DvidBlok &blok)
{
    blok = DvidBlok{};
}

void UnitPrmDflt(UnitCnfg &unit, const MetrClss &clss)
{
    if (clss.Devc == 1) {
        unit.PrmQnty = 2;
        unit.PrmPerd = 0;
    } else {
        unit.PrmQnty = 0;
        unit.PrmPerd = 2;
        unit.UnitCode[0] = clss.UnitSyst == 0 ? 3 : 10;
    }
}

void UnitDflt(UnitCnfg &unit, int nMdlT, const MetrClss &clss)
{
    UnitPrmDflt(unit, clss);
    const int16_t b = clss.UnitSyst == 1 ? 10 : 3;
    // This also covers linear meters, whose slot 0 UnitPrmDflt leaves alone. The loop then fills
    // slots 1..9 in threes.
    unit.UnitCode[0] = b;
    for (int q = 0; q < 3; ++q) {
        unit.UnitCode[1 + 3 * q] = 2;  // per hour
        unit.UnitCode[2 + 3 * q] = b;
        unit.UnitCode[3 + 3 * q] = b;
    }
    UnitTextRfsh(unit, int16_t(nMdlT), clss.Devc);
}

void DmtrDflt(int nType, std::array<float, DmtrParmCount> &parm)
{
    parm.fill(0.0f);
    if (nType == 0)
        return;
    // Type 0 keeps all parameters zero.
    parm[0] = 20.0f;
    parm[1] = nType == 3 ? 14.696f : 1.0f;
}
