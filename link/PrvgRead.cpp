/*
 * Reads the proving blocks over Modbus and decodes each through its field table, with PrvgRule
 * taking the rows that name a routine. The readers share one path: Read runs a transaction and
 * decodes the image into the record once it has succeeded. Some decoding leans on data read
 * earlier: accumulators and factors on the setups in PrvgData.Msup, pulses on Pcfg.Pass and
 * PrvrTypeOnln, the number of runs on Stat.RunsDone. Status, setup and configuration therefore
 * have to be read before the results that depend on them.
 */
#include "link/PrvgRead.h"

#include "link/CnfgCdec.h"
#include "link/MbusUtil.h"
#include "link/XferTran.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MbusCtrl.h"
#include "regmap/RegMap.h"

#include <algorithm>

namespace {

// The routines the proving tables' rule rows name (RegMap.h), on a register image.
struct PrvgRule {
    void operator()(const RegFld<PrvgInstRec> &, PrvgInstRec &r, RegWordsC w, int i) const
    {
        // The whole word is kept and then split: the low three bits are the phase, bits 8 to 11
        // the flags. 0x0503 gives phase 3 with Redy and RedyRetn set, Seal and SealRetn clear.
        r.Stag = uint32_t(RegWordGetU(w, i));
        r.StagPhas = int16_t(r.Stag & 7);
        r.Redy = (r.Stag >> 8) & 1;
        r.Seal = (r.Stag >> 9) & 1;
        r.RedyRetn = (r.Stag >> 10) & 1;
        r.SealRetn = (r.Stag >> 11) & 1;
    }
    void operator()(const RegFld<PrvgMsupRec> &f, PrvgMsupRec &r, RegWordsC w, int i) const
    {
        switch (f.eRule) {
        case RegRule::PrvgMetr: {
            // One word holds both numbers, the meter in the low byte and the stream in the high
            // one: 0x0203 is meter 3, stream 2. Reading it unsigned keeps the shifted stream
            // number from going negative.
            const int32_t n = RegWordGetU(w, i);
            r.MetrNmbr = int16_t(n & 0xFF);
            r.StrmNmbr = int16_t(n >> 8);
            break;
        }
        case RegRule::MetrClss:
            MetrClasGet(r.Clss, w, i);
            // The copy holds the two flags as numbers, -1 for true and 0 for false.
            r.ClssCopy = {r.Clss.UnitSyst, r.Clss.DnsUnit, int16_t(r.Clss.IntgFlag ? -1 : 0),
                          int16_t(r.Clss.LiqdPuls ? -1 : 0)};
            break;
        // Depends on Clss.Devc of the same record, so the class row has to be decoded before this
        // one.
        case RegRule::UnitPrvg: UnitCnfgGetPrvg(r.Unit, SiteImage.MdlTIndx, r.Clss.Devc, w, i); break;
        case RegRule::Dvid: DvidGet(r.Dvid, w, i); break;
        default: break;
        }
    }
    void operator()(const RegFld<PrvgAcptRec> &f, PrvgAcptRec &r, RegWordsC w, int i) const
    {
        if (f.eRule == RegRule::Dttm) {
            // The row's index picks the target, 0 to 2 in the order listed; the raw value and its
            // text come from the same two words.
            int32_t *const aRaw[] = {&r.Dttm1, &r.Dttm2, &r.AcptDttm};
            QString *const aText[] = {&r.Dttm1Text, &r.Dttm2Text, &r.AcptDttmText};
            *aRaw[f.nIndx] = RegLongGet(w, i);
            *aText[f.nIndx] = RegDttmText(w, i);
        } else if (f.eRule == RegRule::Acum) {
            // Bit 0 of the line meter's setup decides how each two-word accumulator is decoded, so
            // Msup[0] must be up to date before this block is read.
            const bool bSplt = PrvgData.Msup[0].Opts & 1;
            for (size_t k = 0; k < r.Acum.size(); ++k)
                r.Acum[k] = RegAcumGet(w, i + 2 * int(k), bSplt);
        }
    }
    void operator()(const RegFld<PrvgPcfgRec> &f, PrvgPcfgRec &r, RegWordsC w, int i) const
    {
        if (f.eRule == RegRule::PrvrClss)
            PrvrClssGet(r, w, i);
        else if (f.eRule == RegRule::Vszu)
            PrvrVszuGet(r, w, i);
    }
    // These two do nothing; they are here because Read hands the same PrvgRule to the decoder for
    // each record type.
    void operator()(const RegFld<PrvgGlblRec> &, PrvgGlblRec &, RegWordsC, int) const {}
    void operator()(const RegFld<PrvgStatRec> &, PrvgStatRec &, RegWordsC, int) const {}
    void operator()(const RegFld<PrvgRunRec> &f, PrvgRunRec &r, RegWordsC w, int i) const
    {
        if (f.eRule == RegRule::PrvgFctr) {
            // Bit 4 of the master meter's setup orders the master's factors, of the line meter's
            // the line meter's.
            const bool bOrdr = (PrvgData.Msup[f.nIndx < PrvgCalcMetrKfac ? 1 : 0].Opts >> 4) & 1;
            const float a = RegFlotGet(w, i), b = RegFlotGet(w, i + 2);
            // One row fills four places around its index: with index 6 the pair as read goes to
            // Calc[4] and Calc[5], and the same pair in the chosen order to Calc[6] and Calc[7].
            // The index must therefore be at least 2.
            r.Calc[size_t(f.nIndx - 2)] = a;
            r.Calc[size_t(f.nIndx - 1)] = b;
            r.Calc[size_t(f.nIndx)] = bOrdr ? a : b;
            r.Calc[size_t(f.nIndx + 1)] = bOrdr ? b : a;
        } else if (f.eRule == RegRule::PrvgPuls) {
            // The block holds eleven pulse values: more passes than ten are not in it.
            const int n = PrvrTypeOnln == 4 ? 1 : std::clamp<int>(PrvgData.Pcfg.Pass, 0, PrvgPassMax);
            // The bound is inclusive, so n passes take n + 1 values: 5 passes read Puls[0] to
            // Puls[5] at word offsets 0 to 10. Values past n keep what an earlier read left.
            for (int k = 0; k <= n; ++k)
                r.Puls[size_t(k)] = RegFlotGet(w, i + 2 * k);
        }
    }
};

// Reads block b from nAddr (its own address unless given) into the record through its table.
template <class Rec>
bool Read(QWidget *frmForm, MbusCtrl *pOcx, RegTabl<Rec> t, Rec &r, int8_t b, const QString &sStat, int32_t nAddr = 0)
{
    // The instruction block is read as holding registers (function 3), the others as input
    // registers (function 4). An address of 0 stands for the block's own.
    MbusTranSet(pOcx, b == PrvgBlokInst ? 3 : 4, nAddr ? nAddr : PrvgBlokInfo[b].nAddr, PrvgBlokInfo[b].nSize);
    // A failed transaction returns before the decoding, so the record keeps its former contents.
    if (XferRun(frmForm, pOcx, sStat) != 0)
        return false;
    RegDcod(t, r, MbusImag(pOcx), RegCtx{.nBlok = b}, PrvgRule{});
    return true;
}

} // namespace

bool PrvgInstRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    return Read(frmForm, pOcx, PrvgInstFlds(), PrvgInst, PrvgBlokInst, QStringLiteral("Monitoring prover status"));
}

bool PrvgStatRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    return Read(frmForm, pOcx, PrvgStatFlds(), PrvgData.Stat, PrvgBlokStat, QStringLiteral("Fetching prove status"));
}

bool PrvgMsupRead(QWidget *frmForm, MbusCtrl *pOcx, PrvgMsupRec &rec, int16_t k)
{
    return Read(frmForm, pOcx, PrvgMsupFlds(), rec, PrvgBlokMsup, QStringLiteral("Fetching prove setup and acceptance"),
                PrvgBlokInfo[PrvgBlokMsup].nAddr + PrvgMsupStrd * k);
}

bool PrvgAcptRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    PrvgDataRec &d = PrvgData;
    // The order matters: the accumulators in the acceptance block are decoded by an option bit
    // from Msup[0], and the chain ends at the first failure.
    return PrvgMsupRead(frmForm, pOcx, d.Msup[0], 0) && PrvgMsupRead(frmForm, pOcx, d.Msup[1], 1)
        && Read(frmForm, pOcx, PrvgAcptFlds(), d.Acpt, PrvgBlokAcpt, QStringLiteral("Fetching prove setup and acceptance"))
        && Read(frmForm, pOcx, PrvgPcfgFlds(), d.Pcfg, PrvgBlokPcfg, QStringLiteral("Fetching prover configuration"));
}

bool PrvgRsltRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!Read(frmForm, pOcx, PrvgGlblFlds(), PrvgData.Glbl, PrvgBlokGlbl, QStringLiteral("Fetching prove global calculations")))
        return false;

    // The records hold eight runs: a module that counts more has only those read.
    const int nRuns = std::clamp<int>(PrvgData.Stat.RunsDone, 0, PrvgRunMax);
    // With RunsDone at 3 this reads records 1, 2 and 3; record 0, which holds the prove as a
    // whole, follows after the loop.
    for (int16_t r = 1; r <= nRuns; ++r)
        if (!PrvgRunRead(frmForm, pOcx, r, QStringLiteral("run %1").arg(r)))
            return false;
    return PrvgRunRead(frmForm, pOcx, 0, QStringLiteral("prove"));
}

bool PrvgRunRead(QWidget *frmForm, MbusCtrl *pOcx, int16_t r, const QString &sName)
{
    // Checked before r is used as an index into Run and as a factor in the register address.
    if (r < 0 || r > PrvgRunMax)
        return false;
    PrvgRunRec &run = PrvgData.Run[size_t(r)];
    // A run's blocks lie PrvgRunStrd registers apart, so run r is found at the block's base plus r
    // strides; r = 0 is the base itself.
    const auto Blok = [&](int8_t b, const QString &sWhat) {
        return Read(frmForm, pOcx, PrvgRunFlds(), run, b, sWhat + sName, PrvgBlokInfo[b].nAddr + PrvgRunStrd * r);
    };
    return Blok(PrvgBlokCalc, QStringLiteral("Fetching calculations for "))
        && Blok(PrvgBlokRdng, QStringLiteral("Fetching readings for "));
}
