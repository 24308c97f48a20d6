/*
 * Sets defaults for streams, analysis slots and archives, moves analyses between slot and packed
 * form, and checks linearization curves. The stream and slot resets write into the shared
 * MetrCnfg, while the other routines work on the records passed to them. Stream and archive
 * defaults also read the current module type, so it must be selected first.
 */
#include "project/StrmData.h"

#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/RkivTabl.h"
#include "regmap/RegHist.h"
#include "regmap/RegMap.h"

#include <cmath>
#include <limits>

static bool MetrStrmOk(int m, int s)
{
    return m >= 1 && m <= MetrMax && s >= 1 && s <= StrmMax;
}

void StrmDflt(int m, int s)
{
    if (!MetrStrmOk(m, s))
        return;
    const MetrCnfgRec &metr = MetrCnfg[m - 1];
    StrmCnfg &strm = MetrCnfg[m - 1].Strm[s - 1];
    strm = StrmCnfg{};
    strm.Vald = true;
    strm.Opts = (s == 1 && MdlTCurr.Strs > 1) ? 0x8000 : 0;
    RegDfltSet(StrmFlds(), strm, RegCtx{.pMetr = &metr});
    strm.Crvg = CrvgCnfg{};
    // CrvgChek returns 1 for a curve whose factors are all zero; the factor at point 1 prevents
    // that.
    strm.Crvg[0].Fctr = 1.0f;
    strm.PrdDesc.clear();
}

void AnlzSlotRset(int m, int k)
{
    if (!MetrStrmOk(m, k))
        return;
    MetrCnfg[m - 1].Anlz[k - 1] = AnlzSlot{};
}

int32_t FracToInt(float x)
{
    // In double precision, so that the slot and the packed record round a typed value alike.
    const double p = double(x) * 10000.0;
    // NaN is the one value unequal to itself. It would slip through both range tests below, and
    // converting it to an integer is undefined.
    if (!(p == p))
        return 0;
    if (p >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (p <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    // With the default rounding mode 0.03125 gives 312.5 and becomes 312, while 0.09375 gives
    // 937.5 and becomes 938.
    return int32_t(std::nearbyint(p));
}

void AnlzPack(AnlzPakd &pak, const AnlzSlot &slot, int32_t nMask, int16_t nPrcs)
{
    pak = AnlzPakd{};
    pak.Prcs = nPrcs;
    pak.CmptBits = nMask;
    const bool bHigh = nPrcs & 0x2;
    for (int k = 0; k < CmptCount; ++k) {
        // Sums and count cover the selected components only: mask 0x5 takes components 0 and 2, so
        // fractions 9000 and 1000 add 10000 to SumInt and 2 to CmptCnt.
        if (!(nMask & (int32_t(1) << k)))
            continue;
        int32_t c;
        float x;
        // The precision bit decides which slot array is the source; the other form is computed
        // from it, so the slot's second array is not consulted.
        if (bHigh) {
            x = slot.MolFlot[k];
            c = FracToInt(x);
        } else {
            c = slot.MolFrac[k];
            x = float(double(c) / 10000.0);
        }
        pak.FracInt[k] = c;
        pak.FracFlot[k] = x;
        pak.SumInt += c;
        pak.SumFlot += x;
        ++pak.CmptCnt;
    }
}

void AnlzUnpk(const AnlzPakd &pak, AnlzSlot &slot)
{
    for (int k = 0; k < CmptCount; ++k) {
        const bool bTake = pak.CmptBits & (int32_t(1) << k);
        // Components outside the mask are zeroed, so fractions from an earlier analysis cannot
        // remain in the slot.
        slot.MolFrac[k] = bTake ? pak.FracInt[k] : 0;
        slot.MolFlot[k] = bTake ? pak.FracFlot[k] : 0.0f;
    }
}

int16_t CrvgChek(const CrvgCnfg &crvg)
{
    int16_t nRslt = 1;
    for (int k = 1; k <= CrvgPoinCount; ++k) {
        const CrvgPoin &p = crvg[k - 1];
        // A zero factor marks an unused point, which must then have a zero rate. Unused points may
        // lie between used ones: factors 1, 0, 1 at rates 10, 0, 10 return -3, because point 3
        // repeats the rate of point 1.
        if (p.Fctr != 0.0f) {
            nRslt = 0;
            if (p.Fctr < 0.0f)
                return int16_t(k);
            if (p.Rate < 0.0f)
                return int16_t(-k);
            for (int i = 1; i < k; ++i)
                if (crvg[i - 1].Fctr != 0.0f && crvg[i - 1].Rate == p.Rate)
                    return int16_t(-k);
        } else if (p.Rate != 0.0f) {
            return int16_t(-k);
        }
    }
    return nRslt;
}

namespace {
struct RkivWordSet {
    int nWord;
    int nReg;
};
}

static void RkivWordsPut(RkivCnfg &rkiv, std::initializer_list<RkivWordSet> list)
{
    for (const RkivWordSet &w : list)
        rkiv.Word[w.nWord] = int16_t(w.nReg);
}

void RkivDflt(int nFile, RkivCnfg &rkiv, const MetrClss &clss)
{
    if (nFile != 0 && nFile != 1)
        return;
    const int b = nFile;
    rkiv.RcrdType = 3;
    rkiv.Opts = b == 1 ? 0x7 : 0x6;
    // Word positions that the chosen layout does not name keep -1.
    rkiv.Word.fill(-1);
    rkiv.Word[0] = 3;
    rkiv.Word[1] = 0;
    // The daily archive takes registers 890 and 892 here, the hourly one 894 and 896.
    RkivWordsPut(rkiv, {{10, 890 + 4 * b}, {12, 892 + 4 * b}, {14, 1892}, {16, 1520}, {18, 1522}});

    const bool bLiqd = clss.PrdGrup != 0;
    const bool bLinr = clss.ClssWord & 0x01;
    const bool bIntg = clss.ClssWord & 0x10;
    const bool bFrom205 = MdlTCurr.FirmVrsn >= 0x205;
    if (bLiqd && bLinr) {
        RkivWordsPut(rkiv, {{20, 1848}, {22, 1850}, {24, 1526}, {26, 1544}, {27, 1821}});
        if (bIntg && bFrom205)
            RkivWordsPut(rkiv, {{28, 1524}});
        else
            RkivWordsPut(rkiv, {{28, 1826}, {29, 1827}});
    } else if (bLiqd) {
        RkivWordsPut(rkiv, {{20, 1524}, {22, 1526}, {24, 1821}, {25, 1826}, {26, 1827}});
        if (!bIntg || !bFrom205)
            RkivWordsPut(rkiv, {{27, 1790}, {28, 1791}, {29, 1792}});
    } else if (bLinr) {
        RkivWordsPut(rkiv, {{20, 1848}, {22, 1850}, {24, 1765}, {25, 1762}, {26, 1766}, {27, 1770}});
        if (bIntg && bFrom205)
            RkivWordsPut(rkiv, {{28, 1524}});
        else
            RkivWordsPut(rkiv, {{28, 840 + 2 * b}});
    } else {
        RkivWordsPut(rkiv, {{20, 1524}, {22, 1765}, {23, 1762}, {24, 1766}, {25, 1770}});
        if (!bIntg || !bFrom205)
            RkivWordsPut(rkiv, {{26, 1790}, {27, 1791}, {28, 1792}});
    }
}

void RkivStatDflt(int nFile, RkivFileStat &stat)
{
    if (nFile != 0 && nFile != 1)
        return;
    const int b = nFile;
    stat.HedrWord = {3, 30, int16_t(b == 0 ? 35 : 48), 0, 0, 0};
    stat.HedrOfst = int16_t(RkivHedrOfst + RkivFileStrd * b);
    // Zero for the daily file; the hourly file starts after the daily file's local area.
    stat.LoclOfst = int16_t(RkivLoclArea(0) * b);
    stat.CurrOfst = int16_t(RkivCurrOfst + RkivFileStrd * b);
}
