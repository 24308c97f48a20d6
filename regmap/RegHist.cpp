/*
 * Turns a captured audit scan into display text and works out the register addresses of the
 * archive files. One row table ties members of the scan to a read group, a word and a codec. A
 * lookup by slot number and a lookup by a member's address both end in RowText, which answers with
 * empty text until the scan's Read mask shows that the row's group has arrived. Raw inputs are
 * worded through the online record of the meter selected at that moment, so their text depends on
 * CurrMetr as well as on the scan. The archive addresses are plain arithmetic on meter and file
 * number and share no state with the scan.
 */
#include "regmap/RegHist.h"

#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/PinpText.h"
#include "model/RkivTabl.h"
#include "platform/NumText.h"
#include "regmap/RegBlk.h"

#include <algorithm>

namespace AudtScanMap {
using Rec = AudtScan;
using C = RegCdec;
using R = RegRule;
// These values serve twice: as the group a row belongs to and as the bit number RowText tests in
// Read. AudtGrupCmpt is 8, so the mask needs at least nine bits, and reordering the enum moves the
// bits too.
constexpr int8_t GA = AudtGrupAcum, GI = AudtGrupInpt, GC = AudtGrupCalc, GL = AudtGrupLiqd, GP = AudtGrupPuls,
                 GM = AudtGrupCmpt;
// Position is meaning here: five raw inputs, five scaled ones and 24 components take slots 0 to
// 33, the empty row holds slot 34, and ScanPerd is therefore slot 35. Removing the empty row would
// shift the slots after it. Words are counted from the start of the scan's block, not of the
// group: ScanPerd at 162 is word 62 of group 4, which starts at 100. Accumulator i has its
// totalizer at 440 + 4 * i and its residue two words later, so i = 5 gives 460 and 462.
const RegFld<Rec> aFld[] = {
    {.pMmbr = REG_ELEM(PinpRaw[0]), .nBlok = GI, .nWord = 0, .eCdec = C::Long, .eRule = R::Iscl, .nIndx = 0},
    {.pMmbr = REG_ELEM(PinpRaw[1]), .nBlok = GI, .nWord = 2, .eCdec = C::Long, .eRule = R::Iscl, .nIndx = 1},
    {.pMmbr = REG_ELEM(PinpRaw[2]), .nBlok = GI, .nWord = 4, .eCdec = C::Long, .eRule = R::Iscl, .nIndx = 2},
    {.pMmbr = REG_ELEM(PinpRaw[3]), .nBlok = GI, .nWord = 6, .eCdec = C::Long, .eRule = R::Iscl, .nIndx = 3},
    {.pMmbr = REG_ELEM(PinpRaw[4]), .nBlok = GI, .nWord = 8, .eCdec = C::Long, .eRule = R::Iscl, .nIndx = 4},
    {.pMmbr = REG_ELEM(PinpScal[0]), .nBlok = GI, .nWord = 20, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(PinpScal[1]), .nBlok = GI, .nWord = 22, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(PinpScal[2]), .nBlok = GI, .nWord = 24, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(PinpScal[3]), .nBlok = GI, .nWord = 26, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(PinpScal[4]), .nBlok = GI, .nWord = 28, .eCdec = C::Flot},

    {.pMmbr = REG_ELEM(Cmpt[0]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[1]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[2]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[3]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[4]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[5]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[6]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[7]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[8]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[9]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[10]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[11]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[12]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[13]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[14]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[15]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[16]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[17]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[18]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[19]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[20]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[21]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[22]), .nBlok = GM, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Cmpt[23]), .nBlok = GM, .eCdec = C::Flot},
    {}, // reserved

    {.pMmbr = &Rec::ScanPerd, .nBlok = GC, .nWord = 162, .eCdec = C::Flot},
    {.pMmbr = &Rec::CurrPuls, .nBlok = GP, .nWord = 342, .eCdec = C::Long},
    {.pMmbr = &Rec::PulsIncr, .nBlok = GP, .nWord = 344, .eCdec = C::Long},
    {.pMmbr = &Rec::PulsFreq, .nBlok = GP, .nWord = 346, .eCdec = C::Flot},
    {.pMmbr = &Rec::ThrmCoef, .nBlok = GL, .nWord = 222, .eCdec = C::Flot},
    {.pMmbr = &Rec::Ctpl, .nBlok = GL, .nWord = 224, .eCdec = C::Flot},
    {.pMmbr = &Rec::OilMass, .nBlok = GL, .nWord = 226, .eCdec = C::Flot},
    {.pMmbr = &Rec::WtrDens, .nBlok = GL, .nWord = 228, .eCdec = C::Flot},
    {.pMmbr = &Rec::WtrCorrUser, .nBlok = GL, .nWord = 230, .eCdec = C::Flot},
    {.pMmbr = &Rec::WtrCorrApi, .nBlok = GL, .nWord = 232, .eCdec = C::Flot},
    {.pMmbr = &Rec::WtrSaln, .nBlok = GL, .nWord = 234, .eCdec = C::Flot},
    {.pMmbr = &Rec::VaprPres, .nBlok = GL, .nWord = 238, .eCdec = C::Flot},
    {.pMmbr = &Rec::DensApi, .nBlok = GL, .nWord = 240, .eCdec = C::Flot},
    {.pMmbr = &Rec::RefDens, .nBlok = GL, .nWord = 248, .eCdec = C::Flot},
    {.pMmbr = &Rec::VaprPresGaug, .nBlok = GL, .nWord = 250, .eCdec = C::Flot},
    {.pMmbr = &Rec::Ctl, .nBlok = GL, .nWord = 252, .eCdec = C::Flot},
    {.pMmbr = &Rec::Cpl, .nBlok = GL, .nWord = 254, .eCdec = C::Flot},
    {.pMmbr = &Rec::Csw, .nBlok = GL, .nWord = 256, .eCdec = C::Flot},
    {.pMmbr = &Rec::RelDens, .nBlok = GC, .nWord = 130, .eCdec = C::Flot},
    {.pMmbr = &Rec::Fpv, .nBlok = GC, .nWord = 140, .eCdec = C::Flot},
    {.pMmbr = &Rec::FlowZ, .nBlok = GC, .nWord = 132, .eCdec = C::Flot},
    {.pMmbr = &Rec::RefZ, .nBlok = GC, .nWord = 124, .eCdec = C::Flot},
    {.pMmbr = &Rec::TempFctr, .nBlok = GC, .nWord = 194, .eCdec = C::Flot},
    {.pMmbr = &Rec::PresFctr, .nBlok = GC, .nWord = 196, .eCdec = C::Flot},
    {.pMmbr = &Rec::OrfcDmtr, .nBlok = GC, .nWord = 168, .eCdec = C::Flot},
    {.pMmbr = &Rec::TubeDmtr, .nBlok = GC, .nWord = 170, .eCdec = C::Flot},
    {.pMmbr = &Rec::Ev, .nBlok = GC, .nWord = 180, .eCdec = C::Flot},
    {.pMmbr = &Rec::PresExtn, .nBlok = GC, .nWord = 164, .eCdec = C::Flot},
    {.pMmbr = &Rec::Cd, .nBlok = GC, .nWord = 184, .eCdec = C::Flot},
    {.pMmbr = &Rec::Yfac, .nBlok = GC, .nWord = 182, .eCdec = C::Flot},
    {.pMmbr = &Rec::CmpsFctr, .nBlok = GC, .nWord = 186, .eCdec = C::Flot},
    {.pMmbr = &Rec::Cprm, .nBlok = GC, .nWord = 198, .eCdec = C::Flot},
    {.pMmbr = &Rec::MassFlow, .nBlok = GC, .nWord = 178, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(ErrCode[0]), .nBlok = GC, .nWord = 102, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(ErrCode[1]), .nBlok = GC, .nWord = 103, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(ErrCode[2]), .nBlok = GC, .nWord = 104, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(ErrCode[3]), .nBlok = GC, .nWord = 105, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(ErrCode[4]), .nBlok = GC, .nWord = 106, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(ErrCode[5]), .nBlok = GC, .nWord = 107, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(ErrCode[6]), .nBlok = GC, .nWord = 108, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(ErrCode[7]), .nBlok = GC, .nWord = 109, .eCdec = C::Word},
    {.pMmbr = &Rec::Kfac, .nBlok = GP, .nWord = 348, .eCdec = C::Flot},
    {.pMmbr = &Rec::MetrFctr, .nBlok = GP, .nWord = 350, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(AcumTotl[0]), .nBlok = GA, .nWord = 440, .eCdec = C::Rule, .eRule = R::Acum, .nSize = 2},
    {.pMmbr = REG_ELEM(AcumTotl[1]), .nBlok = GA, .nWord = 444, .eCdec = C::Rule, .eRule = R::Acum, .nSize = 2},
    {.pMmbr = REG_ELEM(AcumTotl[2]), .nBlok = GA, .nWord = 448, .eCdec = C::Rule, .eRule = R::Acum, .nSize = 2},
    {.pMmbr = REG_ELEM(AcumTotl[3]), .nBlok = GA, .nWord = 452, .eCdec = C::Rule, .eRule = R::Acum, .nSize = 2},
    {.pMmbr = REG_ELEM(AcumTotl[4]), .nBlok = GA, .nWord = 456, .eCdec = C::Rule, .eRule = R::Acum, .nSize = 2},
    {.pMmbr = REG_ELEM(AcumTotl[5]), .nBlok = GA, .nWord = 460, .eCdec = C::Rule, .eRule = R::Acum, .nSize = 2},
    {.pMmbr = REG_ELEM(AcumResd[0]), .nBlok = GA, .nWord = 442, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(AcumResd[1]), .nBlok = GA, .nWord = 446, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(AcumResd[2]), .nBlok = GA, .nWord = 450, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(AcumResd[3]), .nBlok = GA, .nWord = 454, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(AcumResd[4]), .nBlok = GA, .nWord = 458, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(AcumResd[5]), .nBlok = GA, .nWord = 462, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Incr[0]), .nBlok = GP, .nWord = 376, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Incr[1]), .nBlok = GP, .nWord = 378, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Incr[2]), .nBlok = GP, .nWord = 380, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Incr[3]), .nBlok = GP, .nWord = 382, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Incr[4]), .nBlok = GP, .nWord = 384, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Incr[5]), .nBlok = GP, .nWord = 386, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rate[0]), .nBlok = GP, .nWord = 388, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rate[1]), .nBlok = GP, .nWord = 390, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rate[2]), .nBlok = GP, .nWord = 392, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rate[3]), .nBlok = GP, .nWord = 394, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rate[4]), .nBlok = GP, .nWord = 396, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rate[5]), .nBlok = GP, .nWord = 398, .eCdec = C::Flot},

    {.nBlok = AudtGrupAnlz, .nWord = 400, .eCdec = C::Rule, .eRule = R::SlotAnlz, .nIndx = 0, .nSize = 24},
    {.nBlok = AudtGrupAnlzHigh, .nWord = 400, .eCdec = C::Rule, .eRule = R::SlotAnlz, .nIndx = 1, .nSize = 30},
    {.nBlok = AudtGrupAnlzExtn, .nWord = 50, .eCdec = C::Rule, .eRule = R::SlotAnlz, .nIndx = 1, .nSize = 18},
};
// The 3 stands for the analysis rows at the end, which have no slot. The check catches a row added
// or lost, but not two rows exchanged, so compare the order by hand after an edit.
static_assert(std::size(aFld) == AudtSlotCount + 3);

// Temperature reads sign-extended; the flowing density's input holds a float where a
// densitometer of a liquid meter delivers it.
QString AudtRawText(int32_t n, int nInpt)
{
    // CurrMetr counts from 1 and the array from 0. The clamp comes before the subtraction, so a
    // value of 0 reads entry 0 and one above MetrMax reads entry MetrMax - 1.
    const MetrOnlnRec &o = MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, MetrMax) - 1)];
    const bool bFlot = nInpt == 3 && o.DmtrType != 0 && o.Clss.PrdGrup != 0;
    // The raw format comes from the meter's current scaling, not from the scan. nInpt indexes Iscl
    // directly, so a row with rule Iscl has to carry a valid input number; the table uses 0 to 4.
    return PinpRawText(n, o.Iscl[size_t(nInpt)].RawFmat, nInpt == 0, bFlot, MdlTCurr.Sg16);
}

// Picks the wording by the member's C++ type first and by the row's rule second, so one routine
// serves the whole table without a formatter per row.
QString RowText(const AudtScan &s, const RegFld<Rec> &f)
{
    // A clear bit means the member holds nothing read yet, and empty text keeps that apart from a
    // real zero. Fpv, for example, belongs to group value 5 and needs bit 0x20.
    if (!(s.Read & (1u << f.nBlok)))
        return QString();
    // The lambda is compiled for every alternative the variant can hold, so the branches must be
    // if constexpr: the monostate case, a row without a member, has no value to refer to.
    return std::visit([&](auto p) -> QString {
        if constexpr (std::is_same_v<decltype(p), std::monostate>) {
            return QString();
        } else {
            // Taken by reference to the member inside s; RegRef lets a plain member pointer and an
            // array element be handled alike.
            const auto &v = RegRef(p, s);
            using T = std::remove_cvref_t<decltype(v)>;
            // Floats and strings are settled before the rule is looked at, so rule Iscl has an
            // effect on integer members only. PinpRaw goes to AudtRawText, while ErrCode falls
            // through to a plain decimal number.
            if constexpr (std::is_same_v<T, float>)
                return SnglText(v, Appl.DcmlSymb);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if (f.eRule == R::Iscl)
                return AudtRawText(int32_t(v), f.nIndx);
            else
                return QString::number(v);
        }
    }, f.pMmbr);
}
} // namespace AudtScanMap

// The table handed out is longer than the slots: it includes the empty row and the three analysis
// rows. Code that counts slots has to stop at AudtSlotCount, as operator[] does.
RegTabl<AudtScan> AudtScanFlds() { return AudtScanMap::aFld; }

QString AudtScan::operator[](size_t nSlot) const
{
    // The bound is the slot count, not the table's length, so the analysis rows past the slots and
    // larger numbers give empty text. The reserved slot 34 passes the bound and ends empty in
    // RowText.
    return nSlot < size_t(AudtSlotCount) ? AudtScanMap::RowText(*this, AudtScanMap::aFld[nSlot]) : QString();
}

// Identifies the value by its address, not by its content, so two members that hold the same
// number are still told apart. A copy of a member has another address and finds no row.
QString AudtTextAt(const AudtScan &s, const void *pValu)
{
    // Walks the rows in order and stops at the first whose member lies at pValu. Rows without a
    // member cannot match, so a null pValu finds nothing.
    for (const RegFld<AudtScan> &f : AudtScanFlds()) {
        const bool bHit = std::visit([&](auto p) {
            if constexpr (std::is_same_v<decltype(p), std::monostate>)
                return false;
            else
                return static_cast<const void *>(&RegRef(p, s)) == pValu;
        }, f.pMmbr);
        if (bHit)
            return AudtScanMap::RowText(s, f);
    }
    return QString();
}

RkivAddrRec RkivFileAddr(int16_t m, int16_t nFile)
{
    // Only 1 selects the hourly file; any other number falls back to the daily one.
    const int f = nFile == 1 ? 1 : 0;
    RkivAddrRec a;
    // From the meter's own address this is 1900 for the daily record and 1950 for the hourly one.
    a.Curr = MetrAddr(m) + RkivCurrOfst + RkivFileStrd * f;
    // The two age registers are neighbours, 300 and 301, so the file number is added as it is,
    // without the stride of 50.
    a.Age = MetrAddr(m) + RkivAgeOfst + f;
    // The hourly records start where the daily area ends, so the step is the size of file 0's area
    // and not a fixed stride.
    a.Locl = RkivLoclAddr(m) + RkivLoclArea(0) * f;
    a.Wndw = RkivWndwAddr(m) + RkivFileStrd * f;
    return a;
}
